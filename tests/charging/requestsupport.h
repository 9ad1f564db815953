#pragma once

#include "charging/chargeline.h"
#include "charging/frmrequest.h"
#include "charging/windows.h"
#include "chargingsupport.h"
#include "common/openers.h"
#include "platform/forms/modaltest.h"
#include "platform/grid/ctlgrid.h"
#include "platform/reports/context.h"
#include "platform/reports/modmain.h"
#include "platform/reports/report.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <algorithm>

// What the request-window tests share: opening the window as its openers do, finding its controls, and
// typing lines into its grid with the keyboard.
namespace requesttest {

template <typename T> T* child(QWidget* w, const char* name) {
    T* found = w->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

// A logged-in demo session with the request window back to a fresh run and the charging windows provided.
inline std::unique_ptr<testsupport::Fixture>
requestSession(const QDateTime& clock = testsupport::Fixture::demoMoment()) {
    auto fixture = chargingtest::demoSession(clock);
    frmRequest::instance().resetMembers();
    charging::provideWindows();
    return fixture;
}

// The doctor's code tried in a request window (chargingsupport.h).
using chargingtest::DoctorCodeTried;
using chargingtest::tryDoctorCodes;
using chargingtest::unknownDoctorText;

inline Tessellon::ctlGrid* grid(QWidget* w) {
    return child<Tessellon::ctlGrid>(w, "grdInput");
}

inline QString text(QWidget* w, const char* name) {
    return child<QLineEdit>(w, name)->text();
}

inline openers::RequestMembers ordinary(const QString& idNum) {
    openers::RequestMembers m;
    m.PatIdNum = idNum;
    m.PatientType = QStringLiteral("I");
    return m;
}

inline openers::RequestMembers nurseRequest(const QString& idNum, const QString& reference) {
    openers::RequestMembers m = ordinary(idNum);
    m.NurseCommnunication = true;
    m.RequestingNurse = QStringLiteral("N. SALVADOR, RN");
    m.NursingRemarks = QStringLiteral("NEBULIZE Q6H WITH VENTOLIN");
    m.RefNurseReq = reference;
    return m;
}

// The demo's nurse request NR-24017 of admission 250102 (rows 88101 to 88103) as another workstation
// leaves it: charged ("X" under its charge slip) or revoked ("R", keeping its reference).
inline void takeDemoNurseRequest(db::Connection& c, const QString& status, const QString& reference) {
    c.execute(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = ?, referencenum = ? WHERE "
                             "IdNum = '250102' AND RequestNum IN ('88101', '88102', '88103')"),
              {status, reference});
    c.execute(QStringLiteral("UPDATE STATION..tbNurseLogBook SET RecordStatus = ? WHERE IdNum = '250102' AND "
                             "RequestNum IN ('88101', '88102', '88103')"),
              {status});
}

// The two ways another workstation takes the demo's nurse request, as rows of a test's table.
inline void demoNurseRequestTaken_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("reference");
    QTest::newRow("charged at another workstation") << "X"
                                                    << "C1250PA";
    QTest::newRow("revoked at another workstation") << "R"
                                                    << "NR-24017";
}

// The rows a report file selects with the values its launcher passes, the named columns of each as text
// (numbers as the database holds them).
inline QList<QStringList> reportRows(const QString& file, const QStringList& values, const QStringList& columns) {
    modMain::OpenReport(reports::reportPath(file), QStringLiteral("CLINICAL_AREA"),
                        QVariantList(values.begin(), values.end()));
    const db::Recordset& data = reports::CurrentReport()->data();
    QList<QStringList> out;
    for (const QVariantList& row : data.rows()) {
        QStringList picked;
        for (const QString& column : columns) {
            const QVariant v = row.value(data.columns().indexOf(column));
            picked << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'f', 2) : v.toString());
        }
        out << picked;
    }
    reports::CurrentReport().reset();
    return out;
}

// The demo's day as the report launchers pass it.
inline QString demoDay() {
    return testsupport::Fixture::demoMoment().date().toString(QStringLiteral("MM/dd/yyyy"));
}

// The rows of the demo's day of a report of the doctors' fees or the requests by doctor, with the values its
// launcher passes (hospital name and address as the demo's): the doctor's code, the number of requests,
// their quantity and amount, for one doctor.
inline QList<QStringList> reportRowsOf(const QString& file, const QString& doctor) {
    const bool commission = file.startsWith(QStringLiteral("Commission"));
    const QString company = QStringLiteral("ST. LUKE'S");
    const QString address = QStringLiteral("QUEZON CITY");
    const QStringList values = commission ? QStringList{demoDay(), demoDay(), address, company}
                                          : QStringList{company, address, QStringLiteral("Pulmonary Department"),
                                                        demoDay(), demoDay()};
    QList<QStringList> out;
    for (const QStringList& r : reportRows(file, values, {QStringLiteral("DoctorID"), QStringLiteral("Requests"),
                                                          QStringLiteral("Quantity"), QStringLiteral("Amount")})) {
        if (r.value(0) == doctor)
            out << r;
    }
    return out;
}

inline openers::RequestMembers cashBasis(const QString& idNum, const QString& orNumber, double amount) {
    openers::RequestMembers m = ordinary(idNum);
    m.CashBasis = true;
    m.CashOrNum = orNumber;
    m.CashPrice = amount;
    return m;
}

// Opens the window modally for the members and runs `act` on it while it is shown; the window is closed
// afterwards when `act` left it open.
inline void withRequest(const openers::RequestMembers& members, const std::function<void(frmRequest&)>& act) {
    forms::test::whenModalShown([&](QWidget*) { act(frmRequest::instance()); });
    frmRequest::instance().open(members, openers::Showing::Modal);
}

// The message of a save that was made, before its charge slip's number.
inline const QString kSaved = QStringLiteral("Data Successfully Saved! ChargesLip No.:  ");

// The tables a request save writes, and how many rows each holds.
inline const QStringList& savedTables() {
    static const QStringList tables{
        QStringLiteral("CLINICAL_AREA..tbPulmoMaster"), QStringLiteral("CLINICAL_AREA..tbPulmoLogBook"),
        QStringLiteral("STATION..tbNurseLogBook"),      QStringLiteral("BILLING..tbBillTransaction"),
        QStringLiteral("INVENTORY..tbStockCard"),       QStringLiteral("CLINICAL_AREA..tbPulmoUserLogs"),
        QStringLiteral("BUILD_FILE..tbLogUserUpdate")};
    return tables;
}
inline QList<int> savedTableCounts(db::Connection& c) {
    QList<int> n;
    for (const QString& t : savedTables())
        n << chargingtest::countOf(c, t);
    return n;
}

// Every record of one save of typeTwoLines() for admission 250101 under each slip, and nothing more in any
// table the save writes than the counts `before` them: nothing left of an attempt that failed, nothing saved
// twice. The slips are the last ones drawn.
inline void expectSavedOnceEach(db::Connection& c, const QStringList& slips, const QList<int>& before) {
    using chargingtest::rowsOf;
    for (const QString& slip : slips) {
        QCOMPARE(rowsOf(c,
                        "SELECT RevenueID, ItemID, Quantity, IDNum FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = ? "
                        "ORDER BY RequestNum",
                        {slip}),
                 (QList<QStringList>{{"PA", "PA001", "1", "250101"}, {"PH", "10001", "2", "250101"}}));
        QCOMPARE(
            rowsOf(c, "SELECT ItemID FROM CLINICAL_AREA..tbPulmoLogBook WHERE RefNum = ? ORDER BY Requestnum", {slip}),
            (QList<QStringList>{{"PA001"}, {"10001"}}));
        QCOMPARE(rowsOf(c, "SELECT ItemID FROM STATION..tbNurseLogBook WHERE referencenum = ?", {slip}),
                 (QList<QStringList>{{"PA001"}}));
        QCOMPARE(rowsOf(c, "SELECT ItemID, Amount FROM BILLING..tbBillTransaction WHERE RefNum = ?", {slip}),
                 (QList<QStringList>{{"PA001", "1450"}}));
        QCOMPARE(rowsOf(c, "SELECT ItemID, Quantity FROM INVENTORY..tbStockCard WHERE RefNum = ?", {slip}),
                 (QList<QStringList>{{"10001", "2"}}));
        QCOMPARE(rowsOf(c, "SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoUserLogs WHERE Remarks LIKE ?",
                        {QStringLiteral("Save Charges%") + slip + u'%'}),
                 (QList<QStringList>{{"2"}}));
    }
    const int saves = int(slips.size());
    QCOMPARE(
        rowsOf(c, "SELECT COUNT(*) FROM BUILD_FILE..tbLogUserUpdate WHERE Action = ?", {"IPD SAVE REQUEST 250101"}),
        (QList<QStringList>{{QString::number(saves)}}));
    const QList<int> added{2, 2, 1, 1, 1, 2, 1};
    const QList<int> now = savedTableCounts(c);
    for (int i = 0; i < savedTables().size(); ++i)
        QVERIFY2(now[i] == before[i] + saves * added[i], qPrintable(savedTables()[i]));
    // The counter moved past these slips only.
    int last = 0;
    for (const QString& slip : slips)
        last = std::max(last, slip.mid(1, slip.size() - 3).toInt());
    QCOMPARE(c.scalar("SELECT ChargeSlip FROM CLINICAL_AREA..tbPulmoCounter").toInt(), last + 1);
}

inline void expectSavedOnce(db::Connection& c, const QString& slip, const QList<int>& before) {
    expectSavedOnceEach(c, {slip}, before);
}

// Ticks the surcharge boxes and the markup ("markup": the first row of the markup list, 10 percent) named,
// in order, and runs the boxes' timer once, as a second on the window would.
inline void raiseLines(charging::RequestWindow& w, const QStringList& raises) {
    for (const QString& raise : raises) {
        if (raise != u"markup") {
            child<QCheckBox>(&w, qPrintable(raise))->click();
            continue;
        }
        child<QCheckBox>(&w, "chkStatFee")->click();
        auto* list = child<QTableView>(&w, "grdMarkup");
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(0, 2)).center());
    }
    w.surcharges()->Timer1_Timer();
}

inline void clickSave(frmRequest& w) {
    QTest::mouseClick(child<QPushButton>(&w, "cmdSave"), Qt::LeftButton);
}

inline charging::ChargeLine lineAt(QWidget* w, int row) {
    charging::ChargeLine l;
    for (int c = 0; c < charging::kChargeColumns; ++c)
        l[c] = grid(w)->CellText(row, c);
    return l;
}

// Presses Enter on the grid until the cursor stands on `col` (at most a few cells on).
inline void enterUntil(Tessellon::ctlGrid* g, int col) {
    for (int i = 0; i < 8 && g->Col() != col; ++i)
        QTest::keyClick(g, Qt::Key_Return);
}

// Types text into the grid's current cell and commits it with Enter.
inline void typeCell(Tessellon::ctlGrid* g, const QString& text) {
    QTest::keyClicks(g, text);
    QTest::keyClick(g, Qt::Key_Return);
}

// Types one line at the grid's cursor (standing on a Dept. cell) with the keyboard only: the department,
// the code, and a quantity when one is given; ends on the next line's Dept. cell.
inline void typeLine(Tessellon::ctlGrid* g, const QString& dept, const QString& code,
                     const QString& quantity = QString()) {
    const int row = g->Row();
    typeCell(g, dept);
    typeCell(g, code);
    if (!quantity.isEmpty()) {
        enterUntil(g, charging::Quantity);
        typeCell(g, quantity);
    }
    for (int i = 0; i < 10 && !(g->Row() == row + 1 && g->Col() == charging::Dept); ++i)
        QTest::keyClick(g, Qt::Key_Return);
}

// Saves a picture of a request window shown modeless, after typing its lines (department, code and an
// optional quantity each) with the keyboard; closes the window. False when it could not be shown or saved.
inline bool pictureWithLines(charging::RequestWindow& w, const QList<QStringList>& lines, const QString& file) {
    w.resize(1040, 700);
    if (!QTest::qWaitForWindowExposed(&w, forms::test::windowWaitMs()))
        return false;
    QTest::keyClick(child<QLineEdit>(&w, "txtDoctorID"), Qt::Key_Return);
    Tessellon::ctlGrid* g = grid(&w);
    for (const QStringList& l : lines)
        typeLine(g, l.value(0), l.value(1), l.value(2));
    QTest::qWait(400);
    const bool ok = w.grab().save(file);
    w.reject();
    return ok;
}

// What the charge-slip viewer showed: its caption, the slip's item codes and its number.
struct ShownSlip {
    bool shown = false;
    QString caption;
    QStringList codes;
    QString number;
};

// Arms a watcher that records the next charge-slip viewer (the watcher closes it).
inline void watchChargeSlip(ShownSlip& slip) {
    forms::test::whenModalShown(
        [&slip](QWidget* viewer) {
            slip.shown = true;
            slip.caption = viewer->windowTitle();
            const auto& report = reports::CurrentReport();
            for (const QVariantList& r : report->rows().rows())
                slip.codes << r[0].toString();
            slip.number = report->parameterText(3);
        });
}

// An exam and two Ventolin nebules, typed with the keyboard.
inline void typeTwoLines(frmRequest& w) {
    Tessellon::ctlGrid* g = grid(&w);
    typeLine(g, QStringLiteral("PA"), QStringLiteral("PA001"));
    typeLine(g, QStringLiteral("PH"), QStringLiteral("10001"), QStringLiteral("2"));
}

} // namespace requesttest
