// Every keyboard walk of the README, replayed key by key on the real windows: the keys are read from the
// README itself (its ```keys blocks), so the README cannot say one thing and the program do another. Each
// walk starts at the main window of user 1001 on a fresh demo database made at 01:00 or at 15:00, its keys
// go to whatever has the keyboard (a pop-up menu, a message box, the focused field), and afterwards the
// rows it stored are read back. Set PULMO_WALK_TRACE=1 to see where each key went.

#include "keywalk.h"
#include "mainwindowrun.h"
#include "startup/buildversion.h"
#include "support/fixture.h"

#include "app/allwindows.h"
#include "admin/windows.h"
#include "cashpatients/windows.h"
#include "chargeslips/windows.h"
#include "charging/frmrequest.h"
#include "charging/windows.h"
#include "outpatient/frmoutrequest.h"
#include "outpatient/windows.h"
#include "patients/windows.h"
#include "platform/forms/modaltest.h"
#include "platform/grid/ctlgrid.h"
#include "platform/reports/context.h"
#include "platform/reports/report.h"
#include "receivables/windows.h"
#include "resultlayouts/windows.h"
#include "results/windows.h"
#include "siteresults/windows.h"
#include "startup/frmmainmenu.h"
#include "startup/windows.h"
#include "supplies/windows.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTimer>

namespace {

QString readme() {
    QFile f(QStringLiteral(PULMO_SOURCE_DIR "/README.md"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// What a walk leaves behind: the window it ends in and the stored rows, each a statement with the text its
// rows give (the columns of a row joined by "|", the rows by ";").
struct Outcome {
    QString endsIn;
    QList<QPair<QString, QString>> stored;
    QList<QPair<QString, QString>> shown; // a field of the window it ends in, and its text
    // The report the viewer shows at the end: its file, its parameters as printed and its rows, each row's
    // columns joined by "|", the rows by ";" (empty: no report is checked).
    QString report = {};
    QStringList reportColumns = {};
};

// The lines a charge slip put on the patient's request file and on the bill.
QList<QPair<QString, QString>> chargedLines(const char* idNum, const QString& lines, const QString& bill) {
    const QString id = QString::fromLatin1(idNum);
    return {
        {QStringLiteral("SELECT RefNum, RevenueID, ItemID, Quantity, Amount, DoctorID, UserID FROM "
                        "CLINICAL_AREA..tbPulmoMaster WHERE IDNum = '%1' AND RefNum LIKE 'C1257%' ORDER BY "
                        "RequestNum")
             .arg(id),
         lines},
        {QStringLiteral("SELECT RefNum, RevenueID, ItemID, Quantity, Amount FROM BILLING..tbBillTransaction "
                        "WHERE IdNum = '%1' AND RefNum LIKE 'C1257%' ORDER BY BillID")
             .arg(id),
         bill},
    };
}

QHash<QString, Outcome> outcomes() {
    return {
        {QStringLiteral("inpatient-request"),
         {QStringLiteral("Charge Slip Printing"),
          chargedLines("250103", QStringLiteral("C1257PA|PA|PA001|1|1740|D101|1001;C1257PA|PH|10001|1|32|D101|1001"),
                       QStringLiteral("C1257PA|PA|PA001|1|1740")),
          {}}},
        {QStringLiteral("inpatient-search"),
         {QStringLiteral("Request Entry"),
          {},
          {{QStringLiteral("txtIdNum"), QStringLiteral("250104")},
           {QStringLiteral("txtHospNum"), QStringLiteral("100107")},
           {QStringLiteral("txtLname"), QStringLiteral("TAN")}}}},
        {QStringLiteral("communication"), {QStringLiteral("OutPatient Request Entry"), {}, {}}},
        {QStringLiteral("pharmacy-request"),
         {QStringLiteral("Torvessa. Version: ") + startup::packageVersion(),
          {{QStringLiteral("SELECT IdNum, DepartmentID, RevenueID, ItemID, Quantity, Amount, Dosage, Remarks, RequestBy "
                           "FROM STATION..tbNurseLogBook WHERE IdNum = '250101' AND DepartmentID = 'PH' ORDER BY LogBookID"),
            QStringLiteral("250101|PH|PH|10001|3|96|BID|AFTER MEALS|1001")}},
          {}}},
        {QStringLiteral("discharge-notice"),
         {QStringLiteral("Torvessa. Version: ") + startup::packageVersion(),
          {{QStringLiteral("SELECT IdNum, PAClearedBy, PAClearRemarks, PAClearDate IS NOT NULL FROM "
                           "STATION..tbNurseDischargeNotice ORDER BY NoticeID"),
            QStringLiteral("250113|||0;250111|1001|cleared by the section|1;250112|1001|NO PENDING REQUESTS|1")}},
          {}}},
        {QStringLiteral("outpatient-request"),
         {QStringLiteral("Charge Slip Printing"),
          chargedLines("310203B", QStringLiteral("C1257PA|PA|PA001|1|1813|D102|1001;C1257PA|PH|10001|2|60|D102|1001"),
                       QStringLiteral("C1257PA|PA|PA001|1|1813")),
          {}}},
        {QStringLiteral("request-cancellation"),
         // One of the four nebules comes back: the line keeps three, the one returned is a revoked row of its
         // own, its stock goes back on the shelf and the stock card takes it off the patient.
         {QStringLiteral("List of Patients "),
          {{QStringLiteral("SELECT RequestNum, RequestStatus, ItemID, Quantity, Amount, reasoncancellation, CancelledBy, "
                           "CancelledDate IS NOT NULL FROM CLINICAL_AREA..tbPulmoMaster WHERE IDNum = '250106' ORDER BY "
                           "RequestNum"),
            QStringLiteral("5003|X|PA001|1|2320|||0;5004|X|PA008|1|7680|||0;5005|X|D101|1|500|||0;5006|X|10001|3|96|||0;"
                           "5014|R|10001|1|32|one nebule returned|1001|1")},
           {QStringLiteral("SELECT ItemID, Quantity, Amount, LocationID, RefNum FROM INVENTORY..tbStockCard ORDER BY "
                           "StockCardID"),
            QStringLiteral("20005|1|120|21|C1250PA;10001|4|128|20|C1251PA;OX002|3|345||C1252PA;"
                           "10001|2|64|20|OR-778845;10001|-1|-32|20|C1251PA")},
           {QStringLiteral("SELECT ItemID, LocationID, OnHand FROM INVENTORY..tbinvent WHERE ItemID = '10001' ORDER BY "
                           "LocationID"),
            QStringLiteral("10001|20|475;10001|35|20")},
           {QStringLiteral("SELECT RevenueID, ItemID, Quantity, Amount FROM BILLING..tbBillTransaction WHERE IdNum = "
                           "'250106' ORDER BY BillID"),
            QStringLiteral("PA|PA001|1|2320;PA|PA008|1|7680;MD|D101|1|500")},
           {QStringLiteral("SELECT RequestNum, RecordStatus FROM STATION..tbNurseLogBook WHERE IdNum = '250106' ORDER BY "
                           "LogBookID"),
            QStringLiteral("5003|X;5004|X;88090|X")},
           {QStringLiteral("SELECT Remarks FROM CLINICAL_AREA..tbPulmoUserLogs WHERE Remarks LIKE '%Cancel%' ORDER BY "
                           "LogID"),
            QStringLiteral("Cancel Request : C1251PA - 10001")},
           {QStringLiteral("SELECT UserID, DepartmentID, Action FROM BUILD_FILE..tbLogUserUpdate ORDER BY LogID"),
            QStringLiteral("1001|PA|CANCEL REQUEST C1251PA")}},
          {}}},
        {QStringLiteral("receivable-entry"),
         // A late charge on an admission billed since: the exam at its own price, on the bill and the request file,
         // under the next charge slip and request numbers.
         {QStringLiteral("Billed Patient Search"),
          {{QStringLiteral("SELECT RefNum, RevenueID, ItemID, Quantity, Amount, DoctorID, UserID, RequestStatus FROM "
                           "CLINICAL_AREA..tbPulmoMaster WHERE IDNum = '240877' ORDER BY RequestNum"),
            QStringLiteral("C1257PA|PA|PA001|1|1450|D103|1001|X")},
           {QStringLiteral("SELECT RefNum, RevenueID, ItemID, Quantity, Amount FROM BILLING..tbBillTransaction WHERE "
                           "IdNum = '240877' ORDER BY BillID"),
            QStringLiteral("C1257PA|PA|PA001|1|1450")},
           {QStringLiteral("SELECT IDNum, RefNum, ItemID, PatientType FROM CLINICAL_AREA..tbPulmoLogBook WHERE IDNum = "
                           "'240877'"),
            QStringLiteral("240877|C1257PA|PA001|I")},
           {QStringLiteral("SELECT Remarks FROM CLINICAL_AREA..tbPulmoUserLogs WHERE Remarks LIKE '%C1257PA%' ORDER BY "
                           "LogID"),
            QStringLiteral("Save Charges for Patient: DELA CRUZ,JUAN ( C1257PA - PA001 ) ")},
           {QStringLiteral("SELECT UserID, DepartmentID, Action FROM BUILD_FILE..tbLogUserUpdate ORDER BY LogID"),
            QStringLiteral("1001|PA|IPD SAVE REQUEST 240877")},
           {QStringLiteral("SELECT ChargeSlip, RequestNum FROM CLINICAL_AREA..tbPulmoCounter"), QStringLiteral("1258|5015")}},
          {}}},
        {QStringLiteral("result-entry"),
         // JUAN DELA CRUZ's blood gas gets its values: the result and its entries are stored, the request and the
         // nurse's log book row are marked as resulted, by the user who saved it; its official result prints.
         {QStringLiteral("Arterial Blood Gas Official Result"),
          {{QStringLiteral("SELECT RequestNum, IdNum, ItemID, UserID FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = "
                           "5001"),
            QStringLiteral("5001|250101|PA001|1001")},
           {QStringLiteral("SELECT RequestNum, Result1, Result2, Result3, Result4, Result10, Result11, Result12, Result13, "
                           "Result14 FROM CLINICAL_AREA..tbPulmoResultEntry WHERE RequestNum = 5001"),
            QStringLiteral("5001|21%|18|37|||7.40|40|95|")},
           {QStringLiteral("SELECT RequestNum, RequestStatus FROM CLINICAL_AREA..tbPulmoMaster WHERE IDNum = '250101' "
                           "ORDER BY RequestNum"),
            QStringLiteral("5001|W;5002|X")},
           {QStringLiteral("SELECT RequestNum, RecordStatus, resultby, resultdate IS NOT NULL FROM STATION..tbNurseLogBook "
                           "WHERE IdNum = '250101' ORDER BY LogBookID"),
            QStringLiteral("5001|W|1001|1")},
           {QStringLiteral("SELECT Remarks FROM CLINICAL_AREA..tbPulmoUserLogs WHERE Remarks LIKE '%esult%' ORDER BY LogID"),
            QStringLiteral("Save Result for Patient: DELA CRUZ,JUAN ( 5001); ;"
                           "Save / Print Result for Patient: DELA CRUZ,JUAN ( 5001); ")}},
          {},
          QStringLiteral("ABGResult.RPT|5001|SAN LORENZO MEDICAL CENTER|1450 Rizal Avenue, Sta. Cruz, Manila|"
                         "RESPIRATORY CARE SECTION|Arterial Blood Gas Result rows: "
                         "FIO2/Lpm|21%;TOTAL/R.R|18;Body Temp|37;Site|;Hgb|;Sample No.|;MODE/O2 DEVICE|;Vt|;BUR|;"
                         "Other|;pH|7.40;pCO2|40;pO2|95;HCO3|;B.E.|;O2 Sat.|;PO2 (A.a)|;PO2 (a/A)|;Allen's Test|"),
          {QStringLiteral("Label"), QStringLiteral("Value")}}},
        {QStringLiteral("result-inquiry"),
         // SANTOS's saved blood gas, opened from the inquiry as it was stored; nothing is written.
         {QStringLiteral("Pulmonary Result"),
          {},
          {{QStringLiteral("txtLname"), QStringLiteral("SANTOS")},
           {QStringLiteral("txtRequestNum"), QStringLiteral("5010")},
           {QStringLiteral("txtEntry_0"), QStringLiteral("40%")},
           {QStringLiteral("txtEntry_10"), QStringLiteral("7.31")}}}},
        {QStringLiteral("census-by-station"),
         // Today's census: every admission still in, by station and room.
         {QStringLiteral("Census by Station"),
          {},
          {},
          QStringLiteral("CensusByStation.RPT|03/16/2026 rows: "
                         "2W|201|250101|100101|2026-03-13|DELA CRUZ, JUAN SANTOS|M;"
                         "2W|202|250111|100112|2026-03-10|CASTRO, FERDINAND MAGSAYSAY|M;"
                         "2W|202|250108|100109|2026-03-13|FLORES, ERLINDA PASCUAL|F;"
                         "2W|210|250102|100102|2026-03-13|REYES, MARIA LOURDES GARCIA|F;"
                         "2W|210|250110|100111|2026-03-13|VILLANUEVA, GLORIA SANTOS|F;"
                         "3N|305|250112|100113|2026-03-11|AQUINO, JOSEFINA REYES|F;"
                         "3N|305|250103|100103|2026-03-13|SANTOS, PEDRO MANALO|M;"
                         "3N|306|250113|100114|2026-03-12|DIZON, RAFAEL UY|M;"
                         "3N|306|250109|100110|2026-03-15|RAMOS, DANILO CRUZ|M;"
                         "4S|401|250104|100107|2026-03-15|TAN, WILLIAM GO|M;"
                         "5E|501|250105|100105|2026-03-13|BAUTISTA, ROBERTO CHAN|M;"
                         "CCU|CCU-1|250114|100104|2026-03-15|GARCIA, ANA MARIE LIM|F;"
                         "ICU|ICU-1|250106|100106|2026-03-13|MENDOZA, CARMELITA RAMOS|F;"
                         "NICU|NICU-1|250107|100108|2026-03-13|LOPEZ, BABY BOY ALVAREZ|M")}},
        {QStringLiteral("transaction-report"),
         // The day's lines of every patient group (group 3), with the hospital's name and address.
         {QStringLiteral("Transaction Report"),
          {},
          {},
          QStringLiteral("PulmoMonthlyReport.RPT|03/16/2026|03/16/2026|3|SAN LORENZO MEDICAL CENTER|1450 Rizal Avenue, "
                         "Sta. Cruz, Manila rows: "
                         "2026-03-16|C1252PA|5007|100116|310202B|O|PA002|ABG WITH ELECTROLYTES|SORIANO, ALFREDO|1|2243|"
                         "ALL PATIENTS;"
                         "2026-03-16|C1252PA|5008|100116|310202B|O|OX002|OXYGEN PER HOUR (FACE MASK)|SORIANO, ALFREDO|3|"
                         "345|ALL PATIENTS;"
                         "2026-03-16|C1255PA|5012|100115|310201B|O|PA003|PULMONARY FUNCTION TEST (SPIROMETRY)|PASCUAL, "
                         "TERESA|1|2200|ALL PATIENTS;"
                         "2026-03-16|C1251PA|5003|100106|250106|I|PA001|ARTERIAL BLOOD GAS (ABG)|MENDOZA, CARMELITA|1|"
                         "2320|ALL PATIENTS;"
                         "2026-03-16|C1251PA|5004|100106|250106|I|PA008|MECHANICAL VENTILATOR (PER DAY)|MENDOZA, "
                         "CARMELITA|1|7680|ALL PATIENTS;"
                         "2026-03-16|C1251PA|5005|100106|250106|I|D101|SANTIAGO, RAMON|MENDOZA, CARMELITA|1|500|"
                         "ALL PATIENTS;"
                         "2026-03-16|C1251PA|5006|100106|250106|I|10001|VENTOLIN NEBULES 2.5MG/2.5ML|MENDOZA, "
                         "CARMELITA|4|128|ALL PATIENTS")}},
        {QStringLiteral("daily-income"),
         // Today's charges of the in- and out-patients, printed for the user at the keyboard.
         {QStringLiteral("Daily Income Report (CHARGE PATIENTS)"),
          {},
          {},
          QStringLiteral("PulmoDailyIncomeReport.RPT|A|03/16/2026|03/16/2026|DELA CRUZ, MARIA SANTOS rows: "
                         "2026-03-16|C1252PA|5007|100116|310202B|O|PA002|ABG WITH ELECTROLYTES|SORIANO, ALFREDO|1|2243|"
                         "03/16/2026;"
                         "2026-03-16|C1252PA|5008|100116|310202B|O|OX002|OXYGEN PER HOUR (FACE MASK)|SORIANO, ALFREDO|3|"
                         "345|03/16/2026;"
                         "2026-03-16|C1255PA|5012|100115|310201B|O|PA003|PULMONARY FUNCTION TEST (SPIROMETRY)|PASCUAL, "
                         "TERESA|1|2200|03/16/2026;"
                         "2026-03-16|C1251PA|5003|100106|250106|I|PA001|ARTERIAL BLOOD GAS (ABG)|MENDOZA, CARMELITA|1|"
                         "2320|03/16/2026;"
                         "2026-03-16|C1251PA|5004|100106|250106|I|PA008|MECHANICAL VENTILATOR (PER DAY)|MENDOZA, "
                         "CARMELITA|1|7680|03/16/2026;"
                         "2026-03-16|C1251PA|5005|100106|250106|I|D101|SANTIAGO, RAMON|MENDOZA, CARMELITA|1|500|"
                         "03/16/2026;"
                         "2026-03-16|C1251PA|5006|100106|250106|I|10001|VENTOLIN NEBULES 2.5MG/2.5ML|MENDOZA, "
                         "CARMELITA|4|128|03/16/2026")}},
        {QStringLiteral("csr-request"),
         // Two of a supply for the out-patient visit 310201B go to central supply beside its exam, by user 1001.
         {QStringLiteral("Torvessa. Version: ") + startup::packageVersion(),
          {{QStringLiteral("SELECT IdNum, DepartmentID, RevenueID, ItemID, Quantity, Amount, Dosage, Remarks, RequestBy "
                           "FROM STATION..tbNurseLogBook WHERE IdNum = '310201B' ORDER BY LogBookID"),
            QStringLiteral("310201B|PA|PA|PA003|1|2200|||1001;310201B|CS|CS|20001|2|180|PRN||1001")}},
          {}}},
        {QStringLiteral("assessment"),
         {QStringLiteral("Respiratory Therapy Assessment"),
          {{QStringLiteral("SELECT refnum, PatientName, IdNum, RevenueID, ItemID, Quantity, Price, Amount, "
                           "DoctorID, UserID FROM BILLING..tbCashAssessment WHERE refnum = 'PA3005' ORDER BY AssessID"),
            QStringLiteral("PA3005|CORPUZ, MARK ANTHONY DE GUZMAN|CASH|PA|PA001|1|1450|1450|D101|1001")}},
          {}}},
    };
}

QString describe(QWidget* w) {
    if (!w)
        return QStringLiteral("(nothing)");
    QWidget* window = w->window();
    QString said;
    if (auto* box = qobject_cast<QMessageBox*>(window))
        said = QStringLiteral(" saying \"%1\"").arg(box->text());
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (auto* g = qobject_cast<Tessellon::ctlGrid*>(p)) {
            said += QStringLiteral(" at row %1 \"%2\"").arg(g->Row()).arg(g->CellText(0, g->Col()));
            break;
        }
        if (auto* view = qobject_cast<QAbstractItemView*>(p)) {
            const QModelIndex i = view->currentIndex();
            said += QStringLiteral(" at row %1 \"%2\"")
                        .arg(i.row())
                        .arg(view->model() ? view->model()->headerData(i.column(), Qt::Horizontal).toString()
                                           : QString());
            break;
        }
    }
    return QStringLiteral("%1 %2 in \"%3\"%4")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), window->windowTitle(), said);
}

// Where a key goes: the open pop-up menu, else the focused widget of the window the user works in. The
// announcer characters never take the keyboard on a desktop (they ask not to), but the offscreen platform
// activates every window it shows, so the window a character took the activation from gets it back.
QWidget* keyboardOwner(QPointer<QWidget>& working) {
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    QWidget* active = QApplication::activeWindow();
    // A modal window that has just opened takes the keyboard once it is active: the key waits for it.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != active) {
        modal->activateWindow();
        return nullptr;
    }
    if (active && !active->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus)) {
        working = active;
    } else {
        // The window last worked in, else (it closed) the modal window under it, else the last one shown.
        if (!working || !working->isVisible())
            working = QApplication::activeModalWidget();
        if (!working) {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->isVisible() && !w->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus) &&
                    !w->windowFlags().testFlag(Qt::ToolTip))
                    working = w;
            }
        }
        if (!working)
            return nullptr;
        working->activateWindow();
        QApplication::processEvents();
        active = working;
    }
    return active->focusWidget() ? active->focusWidget() : active;
}

// Plays the steps one at a time, each from a timer of its own so that a key that opens a modal window
// (and waits in its loop) does not keep the next key from coming. A step waits until some window has
// the keyboard; `done` is set once the last key went.
class Player {
public:
    Player(const QList<keywalk::Step>& steps, QWidget* start, bool trace)
        : m_steps(steps), m_working(start), m_trace(trace) {}
    void start() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible())
                m_shownBefore.insert(w);
        }
        next(200);
    }
    bool done() const { return m_done; }
    // The window the keys went to last.
    QWidget* working() const { return m_working; }
    QString failure() const { return m_failure; }

private:
    // The pause a user leaves after a key: a button's mnemonic clicks it a moment after its key.
    void next(int ms = 60) {
        QTimer::singleShot(ms, [this] { step(); });
    }
    void step() {
        // A window the last key opened takes the keyboard once it is active, as a user waits for it to come
        // to the front; on a busy machine that may be a while after the key. The walk ends there too, so
        // that the window it ends in is the one its last key brought up.
        QWidget* opened = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && !m_shownBefore.contains(w) && takesKeyboard(w))
                opened = w;
        }
        if (opened && !opened->isActiveWindow() && !QApplication::activePopupWidget()) {
            opened->activateWindow();
            if (++m_waits > 100) {
                m_failure = QStringLiteral("the window \"%1\" never became active").arg(opened->windowTitle());
                m_done = true;
                return;
            }
            next();
            return;
        }
        if (m_index >= m_steps.size()) {
            m_done = true;
            return;
        }
        QWidget* owner = keyboardOwner(m_working);
        if (!owner) {
            if (++m_waits > 100) {
                m_failure = QStringLiteral("no window has the keyboard before %1").arg(m_steps[m_index].spelled);
                m_done = true;
                return;
            }
            next();
            return;
        }
        m_waits = 0;
        m_shownBefore.clear();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible())
                m_shownBefore.insert(w);
        }
        const keywalk::Step s = m_steps[m_index++];
        if (!s.text.isEmpty()) {
            // One character per step: the first one may open an editor that takes the rest.
            QString rest = s.text.mid(1);
            if (!rest.isEmpty()) {
                keywalk::Step more = s;
                more.text = rest;
                m_steps.insert(m_index, more);
            }
            const QChar c = s.text[0];
            trace(QStringLiteral("'%1'").arg(c), owner);
            next(20);
            QTest::keyClick(owner, c.toLatin1());
            return;
        }
        if (!s.snap.isEmpty()) {
            trace(s.spelled, owner);
            next();
            return;
        }
        trace(s.spelled, owner);
        next(s.modifiers & Qt::AltModifier ? 300 : 60);
        QTest::keyClick(owner, Qt::Key(s.key), Qt::KeyboardModifiers(s.modifiers));
    }
    void trace(const QString& what, QWidget* owner) {
        if (m_trace)
            qInfo().noquote() << what << "->" << describe(owner);
    }

    static bool takesKeyboard(const QWidget* w) {
        return !w->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus) && !w->windowFlags().testFlag(Qt::ToolTip) &&
               w->windowType() != Qt::Popup && w->windowType() != Qt::SplashScreen;
    }

    QList<keywalk::Step> m_steps;
    QSet<QWidget*> m_shownBefore; // the windows shown when the last key went
    QPointer<QWidget> m_working;
    bool m_trace;
    qsizetype m_index = 0;
    int m_waits = 0;
    bool m_done = false;
    QString m_failure;
};

QString rowsText(db::Connection& c, const QString& sql) {
    QStringList rows;
    const db::Recordset r = c.open(sql);
    for (const QVariantList& row : r.rows()) {
        QStringList cols;
        for (const QVariant& v : row)
            cols << v.toString();
        rows << cols.join(u'|');
    }
    return rows.join(u';');
}

// The open report as the viewer shows it: its file, its parameters and its rows (their named columns, or
// all). A date and time counts by its date: the demo's times follow the hour it was made at.
QString reportText(const QStringList& columns) {
    static const QRegularExpression dateTime(QStringLiteral(R"(^(\d{4}-\d{2}-\d{2}) \d{2}:\d{2}(:\d{2})?$)"));
    const std::shared_ptr<reports::Report> report = reports::CurrentReport();
    if (!report)
        return QStringLiteral("(no report)");
    QStringList parts{QFileInfo(report->path()).fileName()};
    for (int i = 0; i < report->parameterCount(); ++i)
        parts << report->parameterText(i);
    QStringList rows;
    db::Recordset r = report->rows();
    for (const QVariantList& row : r.rows()) {
        QStringList cols;
        for (int c = 0; c < row.size(); ++c) {
            if (!columns.isEmpty() && !columns.contains(r.fieldName(c)))
                continue;
            const QRegularExpressionMatch m = dateTime.match(row[c].toString());
            cols << (m.hasMatch() ? m.captured(1) : row[c].toString());
        }
        rows << cols.join(u'|');
    }
    if (qEnvironmentVariableIsSet("PULMO_WALK_TRACE"))
        qInfo().noquote() << "report fields" << r.columns().join(u'|');
    return parts.join(u'|') + QStringLiteral(" rows: ") + rows.join(u';');
}

} // namespace

class TestReadmeWalks : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;

private Q_SLOTS:
    void initTestCase() {
        mainwindowrun::quicken();
    }

    // The README's walks are all readable, and each one's outcome is known here.
    void everyWalkIsRead() {
        QString error;
        const auto walks = keywalk::read(readme(), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(walks.size() >= 8);
        const auto known = outcomes();
        for (const keywalk::Walk& w : walks) {
            QVERIFY2(known.contains(w.name) || w.name == QLatin1String("login"),
                     qPrintable(QStringLiteral("walk %1 (line %2) has no outcome here").arg(w.name).arg(w.line)));
            for (const keywalk::Step& s : w.steps) {
                if (!s.snap.isEmpty())
                    QVERIFY2(QFile::exists(QStringLiteral(PULMO_SOURCE_DIR "/docs/%1.png").arg(s.snap)),
                             qPrintable(s.snap));
            }
        }
    }

    void walk_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("hour");
        QString error;
        const QString only = qEnvironmentVariable("PULMO_WALK");
        // The hour the demo is made at: 01:00 unless PULMO_WALK_HOUR says (CTest runs 01:00 and 15:00). One
        // hour a run, so that each walk meets the windows as a freshly started program has them.
        const int hour = qEnvironmentVariableIsSet("PULMO_WALK_HOUR") ? qEnvironmentVariableIntValue("PULMO_WALK_HOUR") : 1;
        for (const keywalk::Walk& w : keywalk::read(readme(), &error)) {
            if (w.name == QLatin1String("login") || (!only.isEmpty() && w.name != only))
                continue;
            QTest::addRow("%s at %02d:00", qPrintable(w.name), hour) << w.name << hour;
        }
    }
    void walk() {
        QFETCH(QString, name);
        QFETCH(int, hour);
        QList<keywalk::Step> steps;
        for (const keywalk::Walk& w : keywalk::read(readme(), nullptr)) {
            if (w.name == name)
                steps = w.steps;
        }
        frmMainMenu::resetInstance();
        frmMainMenu::setDrugListFactory({});
        m_fx = std::make_unique<testsupport::Fixture>(testsupport::Fixture::Data::Demo, QStringLiteral("DEMO"),
                                                      QDateTime(QDate(2026, 3, 16), QTime(hour, 0)));
        // Every part of the program provides the windows the others open, as main() has them do.
        app::provideAllWindows();
        // Each walk is a program's first: the request windows are made once per program and kept.
        frmRequest::instance().resetMembers();
        frmOutRequest::instance().resetMembers();
        frmMainMenu& main = mainwindowrun::open(*m_fx);
        // The announcer characters may take the activation as they show (the offscreen platform activates
        // every window it shows; on a desktop they never take it): the main window is brought back, as long
        // as a busy machine takes.
        QElapsedTimer waited;
        waited.start();
        while (!main.isActiveWindow() && waited.elapsed() < 30000) {
            main.activateWindow();
            QTest::qWait(50);
        }
        if (!main.isActiveWindow()) {
            QStringList open;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->isVisible())
                    open << QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), w->windowTitle());
            }
            const QWidget* active = QApplication::activeWindow();
            QFAIL(qPrintable(QStringLiteral("the main window never became active; active: %1; open: %2")
                                 .arg(active ? active->windowTitle() : QStringLiteral("none"), open.join(u", "))));
        }

        Player player(steps, &main, qEnvironmentVariableIsSet("PULMO_WALK_TRACE"));
        QString endedIn;
        QHash<QString, QString> stored;
        QHash<QString, QString> shown;
        QString report;
        const Outcome expected = outcomes().value(name);
        bool finished = false;
        // The last key's effects are read while the walk's windows are still as it left them.
        player.start();
        QTimer watch;
        watch.setInterval(100);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!player.done() || finished)
                return;
            finished = true;
            watch.stop();
            QPointer<QWidget> working = player.working();
            QWidget* owner = keyboardOwner(working);
            QWidget* active = QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                              : owner                           ? owner->window()
                                                                : nullptr;
            endedIn = active ? active->windowTitle() : QString();
            for (const auto& [field, _] : expected.shown) {
                auto* edit = active ? active->findChild<QLineEdit*>(field) : nullptr;
                shown.insert(field, edit ? edit->text() : QStringLiteral("(no field %1)").arg(field));
            }
            for (const auto& [sql, _] : expected.stored)
                stored.insert(sql, rowsText(m_fx->db(), sql));
            if (!expected.report.isEmpty())
                report = reportText(expected.reportColumns);
            // The walk's windows close as their Close would close them; a question on the way is answered
            // with its first button.
            forms::test::ScriptedResponder answers;
            for (int i = 0; i < 20 && QApplication::activeModalWidget(); ++i) {
                QApplication::activeModalWidget()->close();
                QTest::qWait(20);
            }
        });
        watch.start();
        QTRY_VERIFY_WITH_TIMEOUT(finished, 60000);
        if (qEnvironmentVariableIsSet("PULMO_WALK_TRACE")) {
            qInfo().noquote() << "ended in" << endedIn;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->isVisible())
                    qInfo().noquote() << "  open:" << w->windowTitle() << w->metaObject()->className();
            }
            for (auto it = stored.cbegin(); it != stored.cend(); ++it)
                qInfo().noquote() << it.key() << "\n   " << it.value();
            if (!report.isEmpty())
                qInfo().noquote() << "report" << report;
        }
        QVERIFY2(player.failure().isEmpty(), qPrintable(player.failure()));
        QCOMPARE(endedIn, expected.endsIn);
        for (const auto& [field, text] : expected.shown)
            QCOMPARE(shown.value(field), text);
        for (const auto& [sql, rows] : expected.stored)
            QCOMPARE(stored.value(sql), rows);
        if (!expected.report.isEmpty())
            QCOMPARE(report, expected.report);
    }

    void cleanup() {
        reports::CurrentReport().reset();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible())
                w->close();
        }
        mainwindowrun::endRun(m_fx);
    }
};

QTEST_MAIN(TestReadmeWalks)
#include "test_readmewalks.moc"
