#pragma once

#include "../results/resultsfixture.h"
#include "chargeslips/windows.h"
#include "platform/compat/vbdates.h"
#include "platform/forms/modaltest.h"

#include <QLabel>
#include <QPushButton>

// What the tests of charge slips, cancellations, ledgers and discharge clearance share: the small section of
// the result tests (doctors D1 and D2, exams PA001 and PA003, DELA CRUZ, JUAN (H1) admitted as 4001 in room
// 301, DELA CRUZ, MARIA (H2) on visit 7001B, SANTOS, PEDRO (H3) admitted as 4003, the walk-in W1) with the
// departments, stock and request lines that charge slips and revocations work on.
namespace slipstest {

using namespace resultstest;

// Departments PA, MD, OX (no stock card) and the stock departments PH (location 20) and CS (location 21);
// the medicine 10001 and the supply 20005 with stock; a visit T7002 of H2 (a number beginning with "T").
inline void addAftercare(db::Connection& c) {
    c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, Revenue, paactive, "
                             "StockCardRevenueID, WithItems, LocationID, InvCode) VALUES "
                             "('PA', 'PULMONARY / RESPIRATORY CARE', 'Y', NULL, 'Y', NULL, NULL), "
                             "('MD', 'DOCTOR''S / READER''S FEE', 'Y', NULL, 'Y', NULL, NULL), "
                             "('OX', 'OXYGEN', 'Y', NULL, 'Y', NULL, NULL), "
                             "('PH', 'PULMO MEDICINES', 'Y', 'PH', 'Y', '20', 'PHARMA'), "
                             "('CS', 'PULMO SUPPLIES', 'Y', 'CS', 'Y', '21', 'CSR')"));
    c.execute(QStringLiteral("INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, RevenueID) VALUES "
                             "('10001', 'VENTOLIN NEBULES 2.5MG/2.5ML', 'PH'), "
                             "('20005', 'ABG SYRINGE, HEPARINIZED 3ML', 'CS')"));
    c.execute(QStringLiteral("INSERT INTO INVENTORY..tbinvent (ItemID, LocationID, OnHand) VALUES "
                             "('10001', '20', 100), ('20005', '21', 50)"));
    c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbOutPatient (IdNum, HospNum, AdmDate, DoctorID1, Class) "
                             "VALUES ('T7002', 'H2', '2026-03-16 08:00:00', 'D1', 'A')"));
}

// One charged request line, with the nurse rows of a line of the section's own.
struct Line {
    qint64 number = 0;
    QString hospNum;
    QString idNum;
    QString item = QStringLiteral("PA001");
    QString revenue = QStringLiteral("PA");
    double amount = 1450;
    double quantity = 1;
    QString refNum = QStringLiteral("C100PA");
    QString patientType = QStringLiteral("I");
    QString status = QStringLiteral("X");
    QString transdate = QStringLiteral("2026-03-16 08:30:00");
};

inline void addLine(db::Connection& c, const Line& l) {
    const QString nurse = QString::number(l.number);
    c.execute(QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoMaster (RequestNum, HospNum, IDNum, ItemID, Amount, "
                             "DoctorID, PatientType, RefNum, UserID, NurseRequestNum, Formtype, Quantity, RequestFlag, "
                             "RevenueID, transdate, RequestStatus) "
                             "VALUES (?, ?, ?, ?, ?, 'D1', ?, ?, '1001', ?, 'A', ?, '0', ?, ?, ?)"),
              {l.number, l.hospNum, l.idNum, l.item, l.amount, l.patientType, l.refNum, nurse, l.quantity, l.revenue,
               l.transdate, l.status});
    if (l.revenue != u"PA")
        return;
    for (const char* table : {"STATION..tbNurseCommunicationFile", "STATION..tbNurseLogBook"})
        c.execute(QStringLiteral("INSERT INTO %1 (IdNum, HospNum, PatientType, DepartmentID, RevenueID, ItemID, "
                                 "RequestNum, referencenum, RecordStatus, RequestDate) "
                                 "VALUES (?, ?, ?, 'PA', 'PA', ?, ?, ?, 'X', ?)")
                      .arg(QLatin1String(table)),
                  {l.idNum, l.hospNum, l.patientType, l.item, nurse, l.refNum, l.transdate});
}

// A discharge notice of an admission, cleared by the section (clearedBy set) or waiting.
inline void addNotice(db::Connection& c, const QString& idNum, const QString& hospNum, const QString& room,
                      const QString& clearedBy = QString(), const QString& noticeDate = "2026-03-16 07:30:00") {
    c.execute(QStringLiteral("INSERT INTO STATION..tbNurseDischargeNotice (IdNum, HospNum, RoomID, NoticeDate, "
                             "OrderedDate, DischargeNurse, Remarks, PAClearDate, PAClearedBy, PAClearRemarks) "
                             "VALUES (?, ?, ?, ?, '2026-03-16 07:00:00', 'C. DIAZ, RN', 'FOR DISCHARGE', ?, ?, ?)"),
              {idNum, hospNum, room, noticeDate,
               clearedBy.isEmpty() ? QVariant() : QVariant(QStringLiteral("2026-03-15 16:00:00")),
               clearedBy.isEmpty() ? QVariant() : QVariant(clearedBy),
               clearedBy.isEmpty() ? QVariant() : QVariant(QStringLiteral("NO PENDING REQUESTS"))});
}

// A session on the small section with its aftercare rows, the drug component connected as the main window
// connects it, and this part's windows provided.
inline std::unique_ptr<testsupport::Fixture> slipsSession(const QString& site = QStringLiteral("DEMO")) {
    auto fx = sectionSession(site);
    addAftercare(fx->db());
    SessionState& s = session();
    s.DrugObj->InitConnect(s.SharedConnection);
    chargeslips::provideWindows();
    fx->clearTrail();
    return fx;
}

inline QString labelText(QWidget* window, const QString& name) {
    return child<QLabel>(window, name)->text();
}

inline void click(QWidget* window, const QString& button) {
    QTest::mouseClick(child<QPushButton>(window, button), Qt::LeftButton);
}

// Opens a window through its opener and acts on it once it is active; the watcher closes it when `act`
// leaves it open.
inline void withWindow(const std::function<void()>& open, const std::function<void(QWidget*)>& act) {
    forms::test::whenModalShown([act](QWidget* w) {
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w, forms::test::windowWaitMs()));
        act(w);
    });
    open();
}

} // namespace slipstest
