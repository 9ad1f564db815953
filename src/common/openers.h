#pragma once

#include <QString>
#include <functional>

// How the windows reach each other. A window that another part of the program opens is declared here,
// once, with the members its openers set on it; the part that owns the window provides its opener at
// start-up (src/app calls each part's provideWindows()). Until then, opening it says plainly that the
// window is not available yet, so nothing changes for the user when it arrives but the window itself.
//
// Each window is a single instance whose members stay until the next opener sets its own: an opener sets
// the members it hands over (members()), then shows the window (show()); the window reads its members
// when it loads and may write back the ones its openers read after it closes.
namespace openers {

enum class Showing { Modal, Modeless };

// Says that a window or routine is not built yet, and does nothing else.
void notAvailableYet(const QString& what);

template <typename Members> class Window {
public:
    using Show = std::function<void(Showing)>;

    explicit Window(QString caption) : m_caption(std::move(caption)) {}
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    Members& members() { return m_members; }
    const QString& caption() const { return m_caption; }

    // Sets every member at once, then shows the window.
    void open(const Members& values, Showing showing = Showing::Modal) {
        m_members = values;
        show(showing);
    }
    // Shows the window with its members as they stand.
    void show(Showing showing = Showing::Modal) {
        if (m_show)
            m_show(showing);
        else
            notAvailableYet(m_caption);
    }

    // The owning part of the program provides the window; tests put their own in place. An empty
    // function withdraws it.
    void provide(Show show) { m_show = std::move(show); }
    bool isProvided() const { return bool(m_show); }
    // Back to a fresh run: not provided, members as constructed (tests).
    void reset() {
        m_show = nullptr;
        m_members = Members{};
    }

private:
    QString m_caption;
    Members m_members{};
    Show m_show;
};

// A window whose openers set nothing and read nothing back.
struct NoMembers {};

// ---- Patient look-up and registration (src/patients) ----

// The in-patient list, as the main window's In-Patient Request Entry opens it (Data Entry and File
// Maintenance, right 3): patient type fixed to in-patients, no cash buttons; modal.
Window<NoMembers>& inPatientList();

// ---- In-patient charge request (src/charging) ----

// frmRequest, "Request Entry". Opened modally by the in-patient list's Process gate (PatIdNum, CashBasis
// False, PatientType "I", NurseCommnunication False) and by the in-patient cash list (CashBasis True with
// CashOrNum and CashPrice); modeless by the nurse communications (NurseCommnunication True with the nurse's
// name, remarks and reference).
struct RequestMembers {
    QString PatIdNum;
    bool CashBasis = false;
    QString CashOrNum;
    double CashPrice = 0.0;
    QString PatientType;
    bool NurseCommnunication = false;
    QString RequestingNurse;
    QString NursingRemarks;
    QString RefNurseReq;
};
Window<RequestMembers>& request();

// frmListOfPackage, "Package Charges": the main window's Package Request button; modal.
Window<NoMembers>& packageList();

// ---- Result entry and inquiry (src/results) ----

// frmResultEntry: Result Entry (CancelMode False) and Request Cancellation (CancelMode True) of the main
// window; the mode is the session's CancelMode, set by the opener. Modal.
Window<NoMembers>& resultEntry();
// frmResultInquiry: Result Inquiry of the main window; modal.
Window<NoMembers>& resultInquiry();
// frmCancelResult, "Cancel Result": the main window's Result Cancellation (right 20); modal.
Window<NoMembers>& resultCancellation();

// The result windows. The result window switch (src/results) sets all four members, then shows the
// window modally and waits; nothing is read back. ShowRecord False opens the window for a new result of
// the request, True with the request's stored result.
struct ResultWindowMembers {
    QString PatHospNum;
    QString PatIdNum;
    QString PatRequestNum;
    bool ShowRecord = false;
};
Window<ResultWindowMembers>& resultVer3();  // frmResultVer3, "Pulmonary Result": the reference window (src/results)
Window<ResultWindowMembers>& resultVer1();  // frmResultVer1: site ZOB (src/resultlayouts)
Window<ResultWindowMembers>& resultVer2();  // frmResultVer2: site NOREB (src/resultlayouts)
Window<ResultWindowMembers>& resultQVLB();  // frmResult_QVLB: site QVLB (src/siteresults)
Window<ResultWindowMembers>& abgResult();   // frmABGResult: sites GLIBOX and TERVAN (src/siteresults)
Window<ResultWindowMembers>& resultPNLVZ(); // frmResult_PNLVZ: site PNLVZ (src/siteresults)
// frmResultPeak: a saved peak-flow result, which the result inquiry opens (src/resultlayouts)
Window<ResultWindowMembers>& resultPeak();
// Laid out for sites ZAQ and PXN, whose requests the switch and the inquiry send to frmResultVer3: no
// command opens these two (src/siteresults).
Window<ResultWindowMembers>& resultZAQ(); // frmResult_ZAQ
Window<ResultWindowMembers>& resultPXN(); // frmResult_PXN

// frmListInterpretations, "List of Interpretations": the Interpretations button of every result window;
// modal. The opener reads Chosen and, when it is set, puts Interpretation into its own interpretation box.
struct InterpretationMembers {
    bool Chosen = false;
    QString Interpretation;
};
Window<InterpretationMembers>& interpretations();

// ---- Out-patient charge request and nurse communications (src/outpatient) ----

// frmOutRequest, "OutPatient Request Entry". Every opener sets IdNumber and CashBasis: Charge Entry
// (CashBasis False, CashOrNum "", CashPrice 0, NurseCommnunication False, ShowListPatient True; modal), the
// in-patient list's walk-in Process (CashBasis True with the receipt; modal), walk-in registration (sets the
// members without showing), the older walk-in entry (shows without waiting) and the nurse communications
// (leaves CashOrNum and CashPrice as they stand; modeless).
struct OutRequestMembers {
    QString IdNumber;
    bool CashBasis = false;
    QString CashOrNum;
    double CashPrice = 0.0;
    bool NurseCommnunication = false;
    bool ShowListPatient = false;
    QString RequestingNurse;
    QString NursingRemarks;
    QString RefNurseReq;
};
Window<OutRequestMembers>& outRequest();

// frmCommunication, "Communication File": the main window's communication button, label and notifier;
// modeless.
Window<NoMembers>& communications();

// ---- Cash patients and assessments (src/cashpatients) ----

// frmAssessment (Data Entry, right 1) and frmListAssessment (Reports, right 18); modal.
Window<NoMembers>& assessment();
Window<NoMembers>& assessmentList();
// frmListCashComm, "List of Cash Patients": the in-patient list's Cash Link button; modal.
Window<NoMembers>& cashLinkList();
// frmListCashInPatient: the in-patient list's In-Patient Cash button, with the paid receipt; modeless.
struct CashInPatientMembers {
    QString PatOrNum;
    double PatAmount = 0.0;
};
Window<CashInPatientMembers>& cashInPatientList();

// ---- Charge slips, cancellations, ledger and discharge clearance (src/chargeslips) ----

// frmCancel, "Request Cancellation": Process of the request-cancellation list, with the listed request's
// numbers (the request number as the list shows it); modal. Nothing is read back.
struct RequestCancelMembers {
    QString PatHospNum;
    QString PatIdNum;
    QString PatRequestNum;
};
Window<RequestCancelMembers>& requestCancel();

Window<NoMembers>& rePrinting();    // frmRePrinting (File Maintenance, right 9); modal
Window<NoMembers>& patientLedger(); // frmPatientLedger (File Maintenance, right 10); modal
// frmDischargeNotice: the main window's Discharge Notice (right 4) and the discharge character; modal. The
// opener reads Valid and IDNum after it closes.
struct DischargeNoticeMembers {
    bool Valid = false;
    QString IDNum;
};
Window<DischargeNoticeMembers>& dischargeNotice();
// frmClearPatient: after a chosen discharge notice (IDNum set) and after frmPassCode's accepted check
// (UserID set); modal.
struct ClearPatientMembers {
    QString IDNum;
    QString UserID;
};
Window<ClearPatientMembers>& clearPatient();
Window<NoMembers>& prepaidTransactions(); // frmTransaction: btnTransaction at site KEPLO; modal
Window<NoMembers>& chargeSlipSetting();   // frmChargeslipsetting (File Maintenance, no right); modal
Window<NoMembers>& chargeSlipSearch();    // frmChargeSlipSearch (File Maintenance, no right); modal

// The main window's discharge-notice announcer, as the list of notices needs it: silenced while the list
// is open (the character stops and hides, the notice poll and the repeat stop) and polling again when the
// list closes. The main window provides both; until it does they do nothing.
struct DischargeAnnouncer {
    std::function<void()> silence;
    std::function<void()> resume;
};
DischargeAnnouncer& dischargeAnnouncer();

// ---- Pharmacy and central-supply requests (src/supplies) ----

Window<NoMembers>& pharmacyRequest(); // frmPHEntry (right 5); modal from the button bar
Window<NoMembers>& supplyRequest();   // frmCSEntry (right 5)
Window<NoMembers>& pharmacyStatus();  // frmPHStatus (right 19); modal
Window<NoMembers>& supplyStatus();    // frmCSRStatus (right 19); modal

// frmListPharmacy, "List of Patients": the older pharmacy patient list. No menu or window of the program
// opens it; a caller shows it modally.
Window<NoMembers>& olderPharmacyList();

// frmSendPharmacy, "Send Request to Pharmacy": the older pharmacy send window, opened modally by the older
// pharmacy patient list with the admission number and the patient type "I" (a visit "O" or walk-in "W"
// shows its header but sends nothing).
struct SendPharmacyMembers {
    QString PatIdNum;
    QString PatientType;
};
Window<SendPharmacyMembers>& sendPharmacy();

// ---- Receivables (src/receivables) ----

Window<NoMembers>& receivableSearch(); // frmReceivableSearch (right 20); modal

// frmReceivableRequest, "Receivable Entry": opened modally only by the billed-patient search, after its
// late-charge gate, with the admission or visit number and the patient type ("I" or "O").
struct ReceivableRequestMembers {
    QString IdNumber;
    QString PType;
};
Window<ReceivableRequestMembers>& receivableRequest();

// frmReceivableEntry, "Receivable Entry", the older late-charge window: no menu or window of the program
// opens it. A caller hands over the billed admission or visit number and the road: a nurse request's
// communicated cardiology exams, or the exams paid under the official receipt CashOrNum; modal.
struct ReceivableEntryMembers {
    QString IdNumber;
    bool CashBasis = false;
    bool NurseCommnunication = false;
    QString CashOrNum;
};
Window<ReceivableEntryMembers>& receivableEntry();

// ---- Result layouts and nebulization (src/resultlayouts) ----

Window<NoMembers>& nebulization(); // frmNebulization, "Nebulization": the main window's Others menu; modal

// ---- Reports and administration (src/admin) ----

Window<NoMembers>& userRights();          // frmUserRights, after the rights prompt; modal
Window<NoMembers>& userLog();             // frmTrails, the audit-trail viewer, after the rights prompt; modal
Window<NoMembers>& dailyReport();         // frmDailyReport, the transaction-report options; modal
Window<NoMembers>& monthlyReportPeriod(); // frmExport, the monthly report's period prompt (src/startup); modal
// frmStatForm, "STAT REQUEST FORM": a Remarks box whose Save keeps nothing. Nothing in the program opens it
// (src/startup); modal.
Window<NoMembers>& statForm();
// frmProgSettings, the rights catalogue: F12 in the user-rights window; modal.
Window<NoMembers>& programSettings();
// The two log-in log viewers. Nothing in the program opens them; they are here for whoever offers them.
Window<NoMembers>& userLogsViewer(); // frmUserLogs, "User Logs Viewer"; modal
Window<NoMembers>& pulmoUserLogs();  // frmPulmoUserLogs, "User Logs"; modal

// Every window back to a fresh run (tests).
void resetAll();

} // namespace openers
