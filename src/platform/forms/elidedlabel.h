#pragma once

#include <QLabel>

namespace forms {

// A one-line label of a status bar: it asks the bar for no more room than a few letters, so a long text never
// widens the window that holds it. A text longer than the room shows its start and an ellipsis; the whole
// text is its tool tip.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    // Sets the text and, with it, the tool tip (QLabel::setText, which this hides, would leave the tip).
    void setText(const QString& text);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace forms
