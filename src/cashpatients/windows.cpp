/*
 * Registers one callback per opener that shows the matching cash window through its single
 * instance. The in-patient cash list also copies PatOrNum and PatAmount from its opener's members
 * into the window, so those members must be set before that opener fires.
 */
#include "cashpatients/windows.h"

#include "cashpatients/frmassessment.h"
#include "cashpatients/frmlistassessment.h"
#include "cashpatients/frmlistcashcomm.h"
#include "cashpatients/frmlistcashinpatient.h"
#include "common/openers.h"

namespace cashpatients {

void provideWindows() {
    openers::assessment().provide([](openers::Showing) { frmAssessment::instance().open(); });
    openers::assessmentList().provide([](openers::Showing) { frmListAssessment::instance().open(); });
    openers::cashLinkList().provide([](openers::Showing) { frmListCashComm::instance().open(); });
    // This is the only callback that uses the Showing mode; the others ignore it.
    openers::cashInPatientList().provide([](openers::Showing showing) {
        frmListCashInPatient& list = frmListCashInPatient::instance();
        list.setPatOrNum(openers::cashInPatientList().members().PatOrNum);
        list.setPatAmount(openers::cashInPatientList().members().PatAmount);
        list.open(showing);
    });
}

} // namespace cashpatients
