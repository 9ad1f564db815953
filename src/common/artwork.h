#pragma once

#include <QCursor>
#include <QFont>
#include <QIcon>
#include <QPicture>
#include <QPixmap>

// The program's own pictures, drawn in code so that they scale cleanly: the button-bar icons by their
// resource numbers (1 to 6, 10 and 11, 20 to 25, 30 to 36, 40 and 41), the hand cursor (101), the
// default logo, the splash face and the background of the sites that use one.
namespace artwork {

QIcon icon(int resource);
QPixmap iconPixmap(int resource, int size);
QCursor cursor(int resource);
// The default logo as drawing commands, played where it is shown: no picture of its own to fill first.
QPicture logo(const QSize& size, const QString& hospitalName);
QPixmap splash(const QString& hospitalName, const QString& version);
QPixmap siteBackground(const QSize& size);

// The font, from the one given down to smaller pixel sizes, in which the text fits the width.
QFont fittedFont(QFont font, const QString& text, int width);

// The resource numbers that have a picture.
QList<int> iconResources();

} // namespace artwork
