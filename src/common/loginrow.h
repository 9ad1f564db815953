#pragma once

#include <QVariant>

// This program's own log-in row (its sequence number), so that the click trail and the closing of the row
// touch it alone: the same user may run the program on another workstation at the same time, with a row of
// its own. Null until the row is opened.
namespace loginrow {

QVariant own();
void setOwn(const QVariant& sequence);

} // namespace loginrow
