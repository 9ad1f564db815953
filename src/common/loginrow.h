#pragma once

#include <QVariant>
#include <functional>

// This program's own log-in row (its sequence number), so that the click trail and the closing of the row
// touch it alone: the same user may run the program on another workstation at the same time, with a row of
// its own. Null until the row is opened.
namespace loginrow {

// The row's number, the row opened first when it is still to be opened (see setPending); null when there is
// none, or when opening it failed (said in the log).
QVariant own();
void setOwn(const QVariant& sequence);

// A row to be opened later, once and by `open` (which answers its number and throws db::DbError): by
// openPending, or by the first own() that needs its number before then.
void setPending(std::function<QVariant()> open);
bool pending();
// Opens the pending row, if one is; throws db::DbError, and the row is then no longer pending.
void openPending();

} // namespace loginrow
