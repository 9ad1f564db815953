#include "startup/framedfocusbutton.h"

#include <QPainter>

void FramedFocusButton::paintEvent(QPaintEvent* event) {
    QPushButton::paintEvent(event);
    if (!hasFocus())
        return;
    // The blue frame, with a white line inside it that keeps it plain on the blink's dark ground too.
    constexpr int kWidth = 3;
    QPainter p(this);
    p.setBrush(Qt::NoBrush);
    const QRectF outer = QRectF(rect()).adjusted(kWidth / 2.0, kWidth / 2.0, -kWidth / 2.0, -kWidth / 2.0);
    p.setPen(QPen(QColor(0x1f, 0x6f, 0xa8), kWidth));
    p.drawRect(outer);
    p.setPen(QPen(Qt::white, 1));
    p.drawRect(outer.adjusted(2, 2, -2, -2));
}
