/*
 * Gives each result-window opener a callback that shows its window modally. The reference result
 * window and the interpretation picker read their opener's members when the callback runs, not
 * when it is registered.
 */
#include "results/windows.h"

#include "common/openers.h"
#include "results/frmcancelresult.h"
#include "results/frmlistinterpretations.h"
#include "results/frmresultentry.h"
#include "results/frmresultinquiry.h"
#include "results/frmresultver3.h"

namespace results {

void provideWindows() {
    openers::resultEntry().provide([](openers::Showing) { frmResultEntry::showModal(); });
    openers::resultInquiry().provide([](openers::Showing) { frmResultInquiry::showModal(); });
    openers::resultCancellation().provide([](openers::Showing) { frmCancelResult::showModal(); });
    openers::resultVer3().provide([](openers::Showing) { frmResultVer3::showModal(openers::resultVer3().members()); });
    openers::interpretations().provide(
        [](openers::Showing) { frmListInterpretations::showModal(openers::interpretations().members()); });
}

} // namespace results
