/*
 * Holds the values the patient windows set for the request windows in two file-level structs, each
 * returned by reference so every caller shares one copy; each show function only reports its
 * window as not available yet.
 */
#include "patients/handover.h"

#include "startup/placeholder.h"

namespace patients {

namespace {

RequestMembers gRequest;
OutRequestMembers gOutRequest;

} // namespace

RequestMembers& frmRequest() {
    return gRequest;
}

OutRequestMembers& frmOutRequest() {
    return gOutRequest;
}

void showRequestWindow() {
    placeholder::notAvailableYet(QStringLiteral("In-Patient Request Entry"));
}

void showOutRequestWindow() {
    placeholder::notAvailableYet(QStringLiteral("Out-Patient Request Entry"));
}

void showCashLinkList() {
    placeholder::notAvailableYet(QStringLiteral("Cash Link"));
}

void showInPatientCashList(const QString&, double) {
    placeholder::notAvailableYet(QStringLiteral("In-Patient Cash"));
}

} // namespace patients
