/*
 * Registers the in-patient list opener; each showing opens frmListPatient for in-patients.
 */
#include "patients/windows.h"

#include "common/openers.h"
#include "patients/frmlistpatient.h"

namespace patients {

void provideWindows() {
    openers::inPatientList().provide([](openers::Showing) { frmListPatient::openForInPatients(); });
}

} // namespace patients
