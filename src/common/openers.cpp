/*
 * Holds one Window instance for each window declared in openers.h. Each instance is created on its
 * first call and registered so resetAll() can return it to a fresh run. Each accessor is generated
 * by PULMO_WINDOW, which gives the function its own static pointer and passes it to window() for
 * lazy creation. Windows are never deleted, so the pointers stay valid for the whole run.
 * notAvailableYet() supplies the message that any window without an opener shows.
 */
#include "common/openers.h"

#include "platform/forms/msgbox.h"

namespace openers {

// Shows an information box with an OK button that names the window: caption "Result Entry" gives
// "Result Entry is not available yet."
void notAvailableYet(const QString& what) {
    forms::msgBox(what + QStringLiteral(" is not available yet."), forms::Buttons::Ok, forms::Icon::Information);
}

namespace {
// Each window's one opener, created on first use; resetAll() walks them.
QList<std::function<void()>>& resetters() {
    // Because the list is a function-local static, it exists before any accessor first runs,
    // whatever the static initialization order across files.
    static QList<std::function<void()>> list;
    return list;
}

template <typename Members> Window<Members>& window(Window<Members>*& slot, const char* caption) {
    // Only on the first call does this allocate the window and record a reset closure holding the
    // raw pointer, which stays valid because the window is never freed. Later calls return the
    // same instance, so members set by one opener are still there for the next.
    if (!slot) {
        slot = new Window<Members>(QString::fromUtf8(caption));
        Window<Members>* w = slot;
        resetters().append([w] { w->reset(); });
    }
    return *slot;
}
} // namespace

// Each expansion has its own static slot. Two accessors with the same caption, such as
// inPatientList and request, or receivableSearch and receivableEntry, are still separate windows.
#define PULMO_WINDOW(Members, name, caption)                                                                           \
    Window<Members>& name() {                                                                                          \
        static Window<Members>* w = nullptr;                                                                           \
        return window(w, caption);                                                                                     \
    }

// Each line gives the member type, the accessor name declared in openers.h, and the caption shown
// while no opener is provided.
PULMO_WINDOW(NoMembers, inPatientList, "In-Patient Request Entry")
PULMO_WINDOW(RequestMembers, request, "In-Patient Request Entry")
PULMO_WINDOW(NoMembers, packageList, "Package Request")
PULMO_WINDOW(NoMembers, resultEntry, "Result Entry")
PULMO_WINDOW(NoMembers, resultInquiry, "Result Inquiry")
PULMO_WINDOW(NoMembers, resultCancellation, "Result Cancellation")
PULMO_WINDOW(ResultWindowMembers, resultVer3, "The pulmonary result window")
PULMO_WINDOW(ResultWindowMembers, resultVer1, "The result window of site ZOB")
PULMO_WINDOW(ResultWindowMembers, resultVer2, "The result window of site NOREB")
PULMO_WINDOW(NoMembers, nebulization, "Nebulization")
PULMO_WINDOW(ResultWindowMembers, resultQVLB, "The result window of site QVLB")
PULMO_WINDOW(ResultWindowMembers, abgResult, "The blood gas result window of this site")
PULMO_WINDOW(ResultWindowMembers, resultPNLVZ, "The result window of site PNLVZ")
PULMO_WINDOW(ResultWindowMembers, resultPeak, "The peak-flow result window")
PULMO_WINDOW(ResultWindowMembers, resultZAQ, "The result window of site ZAQ")
PULMO_WINDOW(ResultWindowMembers, resultPXN, "The result window of site PXN")
PULMO_WINDOW(InterpretationMembers, interpretations, "The list of interpretations")
PULMO_WINDOW(OutRequestMembers, outRequest, "Out-Patient Request Entry")
PULMO_WINDOW(NoMembers, communications, "The pending nurse-request list")
PULMO_WINDOW(NoMembers, assessment, "Assessment")
PULMO_WINDOW(NoMembers, assessmentList, "Assessment Status")
PULMO_WINDOW(NoMembers, cashLinkList, "Cash Link")
PULMO_WINDOW(CashInPatientMembers, cashInPatientList, "In-Patient Cash")
PULMO_WINDOW(RequestCancelMembers, requestCancel, "Request Cancellation")
PULMO_WINDOW(NoMembers, rePrinting, "Re-Print Chargeslip")
PULMO_WINDOW(NoMembers, patientLedger, "Patient's Ledger")
PULMO_WINDOW(DischargeNoticeMembers, dischargeNotice, "Discharge Notice")
PULMO_WINDOW(ClearPatientMembers, clearPatient, "Clear Patient for Discharge")
PULMO_WINDOW(NoMembers, prepaidTransactions, "Prepaid Transactions")
PULMO_WINDOW(NoMembers, chargeSlipSetting, "Change Chargeslip Settings")
PULMO_WINDOW(NoMembers, chargeSlipSearch, "Search ChargeSlip")
PULMO_WINDOW(NoMembers, pharmacyRequest, "Pharmacy Request Entry")
PULMO_WINDOW(NoMembers, supplyRequest, "CSR Request Entry")
PULMO_WINDOW(NoMembers, pharmacyStatus, "Pharmacy Request Status")
PULMO_WINDOW(NoMembers, supplyStatus, "CSR Request Status")
PULMO_WINDOW(NoMembers, olderPharmacyList, "List of Patients")
PULMO_WINDOW(SendPharmacyMembers, sendPharmacy, "Send Request to Pharmacy")
PULMO_WINDOW(NoMembers, receivableSearch, "Receivable Entry")
PULMO_WINDOW(ReceivableRequestMembers, receivableRequest, "Receivable request entry")
PULMO_WINDOW(ReceivableEntryMembers, receivableEntry, "Receivable Entry")
PULMO_WINDOW(NoMembers, userRights, "User Rights")
PULMO_WINDOW(NoMembers, userLog, "User Log")
PULMO_WINDOW(NoMembers, dailyReport, "Audit Report")
PULMO_WINDOW(NoMembers, monthlyReportPeriod, "Pulmo Monthly Report")
PULMO_WINDOW(NoMembers, statForm, "STAT REQUEST FORM")
PULMO_WINDOW(NoMembers, programSettings, "Program Access Settings")
PULMO_WINDOW(NoMembers, userLogsViewer, "User Logs Viewer")
PULMO_WINDOW(NoMembers, pulmoUserLogs, "User Logs")

#undef PULMO_WINDOW

DischargeAnnouncer& dischargeAnnouncer() {
    // The announcer is not in the resetter list, so resetAll() clears it on its own.
    static DischargeAnnouncer announcer;
    return announcer;
}

void resetAll() {
    // Only windows already created are reset. An accessor that was never called starts fresh on
    // its first use anyway.
    for (const auto& reset : resetters())
        reset();
    // Assigning an empty announcer drops both provided functions, so silence and resume do nothing
    // until the main window provides them again.
    dischargeAnnouncer() = {};
}

} // namespace openers
