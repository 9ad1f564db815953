#pragma once

#include <QProxyStyle>

namespace forms {

// The style Qt chose for the application, with two differences. A menu bar's overflow arrow is read from
// Qt's picture files when it is first wanted, not when the bar is made. Qt reads a picture of its own without
// naming its format, and to find the format it loaded every image-format plugin it has: the main window's
// menu bar alone did so while it was being made. The arrow shows only on a bar too narrow for its menus, and
// it looks as Qt's own. And the title of a menu bar that the keyboard stands on (after F10 or a lone Alt) is
// drawn as the title of an open menu: the style drew it as the others, so the user could not see that the
// keyboard had gone to the bar.
class ProgramStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Takes over the style (as QProxyStyle does).
    explicit ProgramStyle(QStyle* style);

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

// Makes the program's style the application's, over the style Qt chose (the platform's, or the one the user
// asked for). Called once the application object is made, before any window.
void useProgramStyle();

} // namespace forms
