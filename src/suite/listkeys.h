#pragma once

#include <functional>

class QTableView;

// The keys of a list grid beyond what the grid itself answers.
namespace suite {

// Enter (or the keypad's Enter) on a list grid does what a click or double-click on its row does: `chosen`
// runs, inside the error boundary, when the grid stands on a row. The key goes no further, so a dialog's
// default button does not take it as well. Without a current row the key goes on as before.
void chooseOnEnter(QTableView* view, std::function<void()> chosen);

// Puts a list grid on its first row (selected), when it has rows and stands on none: as a list opens or is
// filled again, Enter then acts at once.
void standOnFirstRow(QTableView* view);

} // namespace suite
