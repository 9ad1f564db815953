#include "patients/windows.h"

#include "patients/frmlistpatient.h"
#include "startup/placeholder.h"

namespace patients {

void provideWindows() {
    placeholder::provide(QStringLiteral("frmListPatient"), &frmListPatient::openForInPatients);
}

} // namespace patients
