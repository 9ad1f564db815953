#pragma once

#include "common/openers.h"
#include "common/sessionstate.h"
#include "platform/forms/modaltest.h"
#include "platform/reports/context.h"
#include "platform/reports/render.h"
#include "platform/reports/report.h"
#include "support/fixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <memory>

// What the result tests share: a small section on the one fixture (two doctors, two exams, an in-patient,
// an out-patient, a walk-in, the standard interpretations) and the requests each test adds; windows that
// stand in for the result windows of other parts and record how they were opened.
namespace resultstest {

// A request row with its log-book rows (the section's and the nursing station's).
struct Request {
    qint64 number = 0;
    QString hospNum;
    QString idNum;
    QString item = QStringLiteral("PA001");
    QString formtype = QStringLiteral("A");
    QString status = QStringLiteral("X");
    QString patientType = QStringLiteral("I");
    QString refNum = QStringLiteral("C100PA");
    QString revenue = QStringLiteral("PA");
    QString doctor = QStringLiteral("D1");
    QString transdate = QStringLiteral("2026-03-16 08:30:00");
};

// The section's masters and patients: DELA CRUZ, JUAN SANTOS (H1, admitted as 4001 in room 301), DELA
// CRUZ, MARIA LUZ (H2, out-patient visit 7001B), SANTOS, PEDRO (H3) and the walk-in BUENAVENTURA, SUSAN
// (W1); doctors D1 SANTIAGO and D2 VILLANUEVA (the pulmonologist); exams PA001 (blood gas, form type "A")
// and PA003 (spirometry, "S").
inline void addSection(db::Connection& c) {
    c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, "
                             "IsPulmonologist, Status) VALUES ('D1', 'SANTIAGO', 'RAMON', 'LEGASPI', 0, 'A'), "
                             "('D2', 'VILLANUEVA', 'CORAZON', 'DIZON', 1, 'A')"));
    c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoKLVExam (KLVExamID, KlvExam, RevenueID, RateA, FixRate, "
                             "Unrestricted, Formtype) VALUES ('PA001', 'ARTERIAL BLOOD GAS (ABG)', 'PA', 1450, 'Y', "
                             "'1', 'A'), ('PA003', 'SPIROMETRY', 'PA', 2200, 'Y', '1', 'S')"));
    c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, "
                             "BirthDate) VALUES ('H1', 'DELA CRUZ', 'JUAN', 'SANTOS', 'M', '03/14/1958'), "
                             "('H2', 'DELA CRUZ', 'MARIA', 'LUZ', 'F', '07/02/1990'), "
                             "('H3', 'SANTOS', 'PEDRO', 'REYES', 'M', '01/20/1971')"));
    c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, RoomID, DoctorID) "
                             "VALUES ('4001', 'H1', '2026-03-14 09:00:00', '301', 'D1'), "
                             "('4003', 'H3', '2026-03-10 09:00:00', '305', 'D1')"));
    c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbOutPatient (IdNum, HospNum, AdmDate, DoctorID1, Class) "
                             "VALUES ('7001B', 'H2', '2026-03-16 07:45:00', 'D1', 'A')"));
    c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbCashPatient (HospNum, LastName, FirstName, MiddleName, "
                             "Sex, BirthDate, Age) VALUES ('W1', 'BUENAVENTURA', 'SUSAN', 'CRUZ', 'F', "
                             "'1985-05-05', '40')"));
    c.execute(QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoInterpretation (Code, Interpretation) VALUES "
                             "('01', 'NORMAL ACID-BASE BALANCE WITH ADEQUATE OXYGENATION.'), "
                             "('02', 'UNCOMPENSATED RESPIRATORY ACIDOSIS WITH MILD HYPOXEMIA.')"));
}

inline void addRequest(db::Connection& c, const Request& r) {
    c.execute(QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoMaster (RequestNum, HospNum, IDNum, ItemID, Amount, "
                             "DoctorID, PatientType, RefNum, UserID, NurseRequestNum, Formtype, Quantity, "
                             "RequestFlag, RevenueID, transdate, RequestStatus) "
                             "VALUES (?, ?, ?, ?, 1450, ?, ?, ?, '1001', ?, ?, 1, '0', ?, ?, ?)"),
              {r.number, r.hospNum, r.idNum, r.item, r.doctor, r.patientType, r.refNum, QString::number(r.number),
               r.formtype, r.revenue, r.transdate, r.status});
    c.execute(QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoLogBook (Requestnum, HospNum, IDNum, ItemID, RefNum, "
                             "PatientType, transdate) VALUES (?, ?, ?, ?, ?, ?, ?)"),
              {r.number, r.hospNum, r.idNum, r.item, r.refNum, r.patientType, r.transdate});
    c.execute(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (HospNum, IdNum, PatientType, DepartmentID, "
                             "RevenueID, ItemID, RequestNum, referencenum, RecordStatus, RequestDate) "
                             "VALUES (?, ?, ?, 'PA', 'PA', ?, ?, ?, ?, ?)"),
              {r.hospNum, r.idNum, r.patientType, r.item, QString::number(r.number), r.refNum,
               r.status == u"W" ? QStringLiteral("W") : QStringLiteral("X"), r.transdate});
}

// A stored result as the reference window saves it: its header and its 25 values.
inline void addStoredResult(db::Connection& c, qint64 number, const QStringList& values, const QString& checks,
                            const QString& interpretation = QString(), const QString& pulmonologist = "D2",
                            const QString& technician = "1002") {
    const db::Recordset request =
        c.open(QStringLiteral("SELECT * FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = ?"), {number});
    c.call(QStringLiteral("Clinical_Area..sp_pulmosaveresult"),
           {QStringLiteral("0"), request.text(QStringLiteral("HospNum")), request.text(QStringLiteral("IDNum")), number,
            request.text(QStringLiteral("ItemID")), QStringLiteral("03/16/2026 08:30:00 AM"),
            QStringLiteral("03/16/2026 09:15:00 AM"), request.text(QStringLiteral("PatientType")), technician,
            request.text(QStringLiteral("DoctorID")), interpretation});
    QVariantList entry{QStringLiteral("0"), number, interpretation};
    for (int i = 0; i < 18; ++i)
        entry << values.value(i);
    entry << checks << QStringLiteral("ABG-%1").arg(number) << pulmonologist << technician;
    c.call(QStringLiteral("Clinical_Area..sp_PulmoSaveEntry"), entry);
}

// The eighteen values of a typical blood gas, in the window's order.
inline QStringList sampleValues() {
    return {"40%", "18", "37.8", "R RADIAL", "12.8", "S-1021", "NASAL CANNULA 3 LPM", "450", "", "", "7.31", "52",
            "68",  "26", "-1",   "91",       "",     ""};
}

// A session on the small section at a site, logged in as 1001.
inline std::unique_ptr<testsupport::Fixture> sectionSession(const QString& site = QStringLiteral("DEMO")) {
    auto fx = std::make_unique<testsupport::Fixture>(testsupport::Fixture::Data::Minimal, site);
    fx->logIn();
    addSection(fx->db());
    return fx;
}

// How a result window was opened: which one and with what.
struct Opening {
    QString window;
    openers::ResultWindowMembers members;
};

// Puts recording stand-ins in place of the result windows.
inline void recordResultWindows(QList<Opening>& openings) {
    const auto record = [&openings](const char* name, openers::Window<openers::ResultWindowMembers>& w) {
        w.provide([&openings, &w, name](openers::Showing) {
            openings << Opening{QString::fromLatin1(name), w.members()};
        });
    };
    record("frmResultVer3", openers::resultVer3());
    record("frmResultVer1", openers::resultVer1());
    record("frmResultVer2", openers::resultVer2());
    record("frmResult_QVLB", openers::resultQVLB());
    record("frmABGResult", openers::abgResult());
    record("frmResult_PNLVZ", openers::resultPNLVZ());
    record("frmResultPeak", openers::resultPeak());
}

// The rows of a table that a test looks at.
inline int count(db::Connection& c, const QString& sql, const QVariantList& params = {}) {
    return c.scalar(sql, params).toInt();
}

// The rows a statement answers, each value as text (a null as "NULL"), one row joined by "|".
inline QStringList rows(db::Connection& c, const QString& sql, const QVariantList& params = {}) {
    QStringList out;
    const db::Recordset rs = c.open(sql, params);
    for (const QVariantList& r : rs.rows()) {
        QStringList values;
        for (const QVariant& v : r)
            values << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        out << values.join(u'|');
    }
    return out;
}

// A request's status now.
inline QString requestStatus(db::Connection& c, qint64 request) {
    return c
        .scalar(QStringLiteral("SELECT RequestStatus FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = ?"),
                {request})
        .toString();
}

// The audit rows written since the fixture was made.
inline QStringList auditRows(db::Connection& c) {
    QStringList out;
    const db::Recordset rs =
        c.open(QStringLiteral("SELECT Remarks FROM CLINICAL_AREA..tbPulmoUserLogs ORDER BY LogID"));
    for (const QVariantList& row : rs.rows())
        out << row.value(0).toString();
    return out;
}

template <typename W> W* child(QWidget* window, const QString& name) {
    W* w = window->findChild<W*>(name);
    if (!w)
        qFatal("no control %s", qPrintable(name));
    return w;
}

inline QString text(QWidget* window, const QString& box) {
    return child<QLineEdit>(window, box)->text();
}

// A double-click on a list's highlighted row, as the mouse makes one (the press comes first).
inline void doubleClickCurrentRow(QAbstractItemView* view) {
    const QPoint at = view->visualRect(view->currentIndex()).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

// Types into a box, after what it holds.
inline void typeIn(QWidget* w, const QString& box, const QString& typed) {
    auto* edit = child<QLineEdit>(w, box);
    edit->setFocus();
    QTest::keyClicks(edit, typed);
}

// What a user types for a blood gas, a quote among it.
inline QStringList typedSampleValues() {
    QStringList v = sampleValues();
    v[3] = QStringLiteral("R'RADIAL");
    return v;
}

// Types the values into the reference result window, ticks Allen's test and two interpretation boxes, picks
// the pulmonologist and a case number.
inline void enterSampleResult(QWidget* w) {
    const QStringList v = typedSampleValues();
    for (int i = 0; i < v.size(); ++i)
        typeIn(w, QStringLiteral("txtEntry_%1").arg(i), v[i]);
    child<QCheckBox>(w, "chkABG_0")->click();
    child<QTabWidget>(w, "sstbResultEntry")->setCurrentIndex(1);
    child<QCheckBox>(w, "chkABG_4")->click();
    child<QCheckBox>(w, "chkABG_13")->click();
    typeIn(w, "txtPulmonologist", "D2");
    child<QToolButton>(w, "cmdPulmonologist")->click();
    typeIn(w, "txtCaseNum", "C'7");
}

// The report viewer a print button opened: its caption and the report's parameters (and, when asked, the
// report's text as printed).
struct Viewer {
    bool shown = false;
    QString caption;
    QVariantList parameters;
    QString text;
};

// Watches, for as long as the returned watch lives, for the report viewer that a print button opens (or
// does not, when the print is refused): keep it alive around the click alone, so that it never takes a
// later window for the viewer. With `render`, the report's text as printed is kept too.
[[nodiscard]] inline std::unique_ptr<forms::test::ModalSpy> watchViewer(Viewer& v, bool render = false) {
    return std::make_unique<forms::test::ModalSpy>(
        [&v, render](QWidget* viewer) {
            v.shown = true;
            v.caption = viewer->windowTitle();
            v.parameters.clear();
            if (const auto& report = reports::CurrentReport()) {
                for (int i = 0; i < report->parameterCount(); ++i)
                    v.parameters << report->parameterText(i);
                if (render)
                    v.text = reports::renderText(*report);
            }
        });
}

// Opens the reference result window for a request and acts on it; the window is closed when `act` leaves
// it open (the close question, if any, answered by the responder).
inline void withResultWindow(const QString& hospNum, const QString& idNum, qint64 request, bool showRecord,
                             const std::function<void(QWidget*)>& act) {
    forms::test::whenModalShown(act);
    openers::resultVer3().open({hospNum, idNum, QString::number(request), showRecord});
}

} // namespace resultstest
