#include "patients/handover.h"

#include "platform/forms/msgbox.h"

namespace patients {

namespace {

RequestMembers gRequest;
OutRequestMembers gOutRequest;

// The one switch to the real windows once their parts land.
void notAvailableYet(const QString& what) {
    forms::msgBox(what + QStringLiteral(" is not available yet."), forms::Buttons::Ok, forms::Icon::Information);
}

} // namespace

RequestMembers& frmRequest() {
    return gRequest;
}

OutRequestMembers& frmOutRequest() {
    return gOutRequest;
}

void showRequestWindow() {
    notAvailableYet(QStringLiteral("In-Patient Request Entry"));
}

void showOutRequestWindow() {
    notAvailableYet(QStringLiteral("Out-Patient Request Entry"));
}

void showCashLinkList() {
    notAvailableYet(QStringLiteral("Cash Link"));
}

void showInPatientCashList(const QString&, double) {
    notAvailableYet(QStringLiteral("In-Patient Cash"));
}

} // namespace patients
