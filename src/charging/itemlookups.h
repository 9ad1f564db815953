#pragma once

#include "charging/chargeline.h"
#include "charging/pricingservice.h"

#include <optional>

namespace suite {
class DrugList;
}
namespace Zembrak {
class clsDrugItem;
}

// The item look-ups of the charge windows: a code typed on a grid line becomes a described, priced line
// (or is refused with the window's message). They use the session's code search and drug components and
// ask their prompts through the message-box seam; the window moves its cursor and locks its columns as
// the result says.
namespace charging {

// The session's components the look-ups use, each as start-up made it; db::DbError when there is none. The
// code search comes with its SearchMode on (a typed code is taken without its list when it names one).
Lunadrel::clsCodeSearch& lookupCodeSearch();
suite::DrugList& lookupDrugList();
Zembrak::clsDrugItem& lookupDrug();

enum class ColumnLock { Unchanged, Lock, Unlock };

struct LookupResult {
    bool filled = false;           // the line was filled
    std::optional<bool> rejected;  // the window's refused-entry flag: set, cleared, or left as it was
    std::optional<int> nextColumn; // where the cursor goes
    ColumnLock priceColumn = ColumnLock::Unchanged;
    ColumnLock amountColumn = ColumnLock::Unchanged;
    bool holidayRepriced = false;  // the holiday rate raised the line: the window shows the greeting
    bool emptyCurrentCell = false; // the window empties the cell being edited
};

// A code on an exam ("PA"), equipment ("EQ") or oxygen ("OX") line, or "MD" to pick a doctor. The exam is
// refused when it is restricted or already on another line; its price follows the profile's cascade and,
// on a holiday, the holiday rate. Equipment and oxygen take their rate lock from their own item.
// `lines` are the grid's lines and `editingLine` the index of the line being looked up.
LookupResult LookupItemCode(ChargeLine& line, const QString& code, const RequestContext& context,
                            const ChargeLines& lines, int editingLine);

// A medicine or supply code on a line of a stock department (a name opens the drug list). Refused when
// not found, off the formulary and not confirmed, out of stock (out-patient, with AllowZeroOnHand), or
// inactive. Priced at the selling price of the profile, or at site QVLB for a company account the company
// price, the item's own selling price where the company price is missing.
LookupResult LookupDrugOrSupply(ChargeLine& line, const QString& code, const QString& location,
                                const RequestContext& context);

// An exam charged on a doctor's-fee line, searched in the line's department.
LookupResult LookupAssessmentExam(ChargeLine& line, const QString& code, const RequestContext& context,
                                  const ChargeLines& lines, int editingLine);

// A reader's (doctor's) code on a doctor's-fee line: the fee is typed, so an "MD" line opens its Price.
LookupResult LookupReaderDoctor(ChargeLine& line, const QString& code);

} // namespace charging
