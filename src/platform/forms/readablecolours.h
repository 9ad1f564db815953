#pragma once

#include <QColor>

class QWidget;

namespace forms {

// Text a reader can make out on its ground: the contrast of two colours as the web's accessibility
// guidelines measure it (1 to 21), and the least a window's text keeps, whatever palette the desktop gives.
double contrast(const QColor& a, const QColor& b);
constexpr double kReadableContrast = 4.5;

// The colour a text is drawn in on `ground`: the one it was designed in where it reads there; else that
// colour moved towards `plain` (the palette's own text colour) as far as reading needs, so that a warning
// stays reddish and a title bluish on a dark desktop; else black or white, whichever reads better.
QColor readableOn(const QColor& ground, const QColor& designed, const QColor& plain);

// Draws a label's (or any widget's) text in its designed colour over the palette's ground, as far as it
// reads there under the palette the desktop gives: the window's colours come from the palette, and the
// design's colour shows where it can be read.
void designedText(QWidget* w, const QColor& designed);

// Paints a box's (or any widget's) ground in its designed colour as far as the palette's text reads on it:
// the designed colour where it does (a light palette), else that colour moved towards the palette's own
// ground. An invalid colour gives the widget the palette's own ground again.
void designedGround(QWidget* w, const QColor& designed);

} // namespace forms
