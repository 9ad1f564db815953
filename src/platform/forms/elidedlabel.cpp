/*
 * Paints the label's text cut to its contents width with a trailing ellipsis, and asks for only
 * the width of "Mm…" plus margins. The ignored horizontal policy lets a layout shrink it below its
 * text, and setText keeps the tool tip whole.
 */
#include "platform/forms/elidedlabel.h"

#include <QPainter>
#include <QStyle>

namespace forms {

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
    setSizePolicy(QSizePolicy::Ignored, sizePolicy().verticalPolicy());
}

void ElidedLabel::setText(const QString& text) {
    QLabel::setText(text);
    setToolTip(text);
}

QSize ElidedLabel::minimumSizeHint() const {
    const QMargins m = contentsMargins();
    return {fontMetrics().horizontalAdvance(QStringLiteral("Mm…")) + m.left() + m.right(),
            QLabel::minimumSizeHint().height()};
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect room = contentsRect();
    // Text that fits the contents width comes back unchanged; longer text keeps its start and ends
    // in "…".
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
    style()->drawItemText(&p, room, int(alignment()), palette(), isEnabled(), shown, foregroundRole());
}

} // namespace forms
