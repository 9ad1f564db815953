#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace forms {

// Waits `ms` on this workstation's steady timer (Clock::steadyMs) while the windows go on working (drawn, their clicks
// answered), telling `say` every tenth of a second how much is left. Ends early, saying false, when `window`
// is closed meanwhile (a try given up); without a window it waits the whole time.
bool waitDrawn(QWidget* window, qint64 ms, const std::function<void(qint64 leftMs)>& say);

// What a password window says while a try waits for the wrong ones before it.
QString checkedIn(qint64 leftMs);

} // namespace forms
