#pragma once

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <type_traits>

namespace forms {

// Copies what a repaint asks for of a ready picture whose top left corner stands at `at` (in the painted
// widget's coordinates), a rectangle of the repainted region at a time and at most a band of rows at once.
// The painter hands a drawing of more than about a hundred rows (or rows cut by a shaped repaint) to its helper
// threads and waits for them: for a copy, the hand-over costs more than the copying.
template <typename Picture>
void copyRepainted(QPainter& p, const QRegion& repainted, const QPoint& at, const Picture& picture) {
    constexpr int kBand = 64;
    const qreal ratio = picture.devicePixelRatio();
    const QRect area(at, (QSizeF(picture.size()) / ratio).toSize());
    for (const QRect& r : repainted) {
        const QRect part = r & area;
        for (int top = part.top(); top <= part.bottom(); top += kBand) {
            const QRect band(part.left(), top, part.width(), qMin(kBand, part.bottom() + 1 - top));
            const QRectF source(QPointF(band.topLeft() - at) * ratio, QSizeF(band.size()) * ratio);
            if constexpr (std::is_same_v<Picture, QImage>)
                p.drawImage(QPointF(band.topLeft()), picture, source);
            else
                p.drawPixmap(QPointF(band.topLeft()), picture, source);
        }
    }
}

} // namespace forms
