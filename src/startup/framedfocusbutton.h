#pragma once

#include <QPushButton>

// A push button whose keyboard focus is a frame three pixels wide of the button bar's blue, lined in white, drawn over
// whatever ground the button has: the main window's Package Request button, whose blink repaints its
// ground, and whose style's one-pixel focus line was lost in the blink.
class FramedFocusButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};
