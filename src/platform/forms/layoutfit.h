#pragma once

class QWidget;

namespace forms {

// Closes up the rows of a window laid out as many rows of boxes, so that it fits a laptop's screen: every
// layout's vertical spacing becomes `spacing` pixels and every layout's top and bottom margins at most
// `margin`. The columns and the widgets' own sizes stay as designed.
void closeUpRows(QWidget* window, int spacing = 2, int margin = 6);

} // namespace forms
