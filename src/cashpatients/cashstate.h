#pragma once

#include <QString>

// What the cash windows hand to each other.
namespace cashpatients {

// The last name the cash assessment window hands to its in-patient cash picker (the picker's search box
// rewrites it as the user types). Starts empty.
QString& CashWalkInSearchName();

} // namespace cashpatients
