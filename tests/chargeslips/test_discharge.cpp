// Discharge notices and the clearing, driven through their widgets: the list with its marks, a notice
// refused for a pending request, Close; the clearing window of a waiting and of a cleared notice; the
// clearing with its log and audit rows in one transaction (a failure at any of them leaves nothing, a
// notice cleared at another workstation keeps its clearing); the supervisor's code at site PXN; the
// announcer silenced while the list is open; a closed connection.

#include "chargeslips/slipparts.h"
#include "common/frmpasscode.h"
#include "platform/forms/modaltest.h"
#include "slipsfixture.h"
#include "support/statementfaults.h"
#include "support/waitclock.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <optional>

using forms::test::ScriptedResponder;
using namespace slipstest;

namespace {

// What the main window does when its Discharge Notice item or character is used: the list, then the
// clearing of the chosen notice.
void openDischargeRoad() {
    openers::dischargeNotice().show();
    const openers::DischargeNoticeMembers& notice = openers::dischargeNotice().members();
    if (notice.Valid) {
        openers::clearPatient().members().IDNum = notice.IDNum;
        openers::clearPatient().show();
    }
}

void selectNotice(QWidget* list, const QString& idNum) {
    auto* tree = child<QTreeWidget>(list, "lvwRequest");
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        if (tree->topLevelItem(i)->text(2) == idNum) {
            tree->setCurrentItem(tree->topLevelItem(i));
            tree->topLevelItem(i)->setSelected(true);
        }
    }
}

QImage imageOf(const QIcon& icon) {
    return icon.pixmap(16, 16).toImage();
}

QStringList clearing(QWidget* w) {
    QStringList out;
    for (const char* box : {"txtHospNo", "txtAdmNo", "txtAdmDate", "txtRoomNo", "txtDoctor", "txtSname", "txtFname",
                            "txtMname", "txtNoticeDate", "txtOrderDate", "txtDischargeNurse", "txtRemarks",
                            "txtClearDate", "txtClearedBy"})
        out << text(w, box);
    return out;
}

} // namespace

class TestDischarge : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;
    int m_silenced = 0;
    int m_resumed = 0;
    db::Connection& c() { return m_fx->db(); }

    void setUp(const QString& site) {
        m_fx = slipsSession(site);
        c().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, RoomID, DoctorID) "
                                   "VALUES ('4004', 'H2', '2026-03-12 10:00:00', '302', 'D2')"));
        addNotice(c(), "4003", "H3", "305", QString(), "2026-03-16 06:15:00");
        addNotice(c(), "4001", "H1", "301");
        addNotice(c(), "4004", "H2", "302", "1002");
        // A request of the section still pending for admission 4001.
        addLine(c(), {.number = 9001, .hospNum = "H1", .idNum = "4001"});
        m_silenced = m_resumed = 0;
        openers::dischargeAnnouncer() = {[this] { ++m_silenced; }, [this] { ++m_resumed; }};
    }
    QStringList notices() {
        return rows(c(), "SELECT IdNum, PAClearDate, PAClearedBy, PAClearRemarks FROM STATION..tbNurseDischargeNotice "
                         "ORDER BY NoticeID");
    }
    // What a clearing writes: the notices, the user-update log and the audit trail.
    QStringList clearingRecords() {
        return notices() + rows(c(), "SELECT Action FROM BUILD_FILE..tbLogUserUpdate") + auditRows(c());
    }
    // The clearing of notice 4003 with the remarks typed, `meanwhile` happening, then Save: whether the
    // window stayed, and the remarks it showed then.
    std::pair<bool, QString> saveClearing(const QString& typed, const std::function<void()>& meanwhile) {
        std::pair<bool, QString> after{false, QString()};
        openers::clearPatient().members().IDNum = QStringLiteral("4003");
        withWindow([] { openers::clearPatient().show(); },
                   [&](QWidget* w) {
                       auto* box = child<QPlainTextEdit>(w, "txtClearRemarks");
                       box->setFocus();
                       QTest::keyClicks(box, typed);
                       meanwhile();
                       click(w, "cmdSave");
                       after = {w->isVisible(), box->toPlainText()};
                   });
        return after;
    }

private Q_SLOTS:
    void init() { setUp(QStringLiteral("DEMO")); }
    void cleanup() { m_fx.reset(); }

    // The list: the waiting notices first (the oldest first, one without a time last), then the cleared,
    // each with its mark; a
    // notice without a patient record or a notice time shows them empty. The announcer is silent while
    // the list is open.
    void listsTheNotices() {
        c().execute(QStringLiteral("INSERT INTO STATION..tbNurseDischargeNotice (IdNum, HospNum, RoomID, "
                                   "DischargeNurse) VALUES ('4999', 'HX', '999', 'J. MAGBANUA, RN')"));
        QStringList headers;
        QStringList listed;
        QList<bool> checked;
        int silencedWhileOpen = -1;
        int resumedWhileOpen = -1;
        bool legend = false;
        withWindow([] { openers::dischargeNotice().show(); },
                   [&](QWidget* w) {
                       auto* tree = child<QTreeWidget>(w, "lvwRequest");
                       for (int i = 0; i < tree->columnCount(); ++i)
                           headers << tree->headerItem()->text(i);
                       const QImage check = imageOf(chargeslips::picture(chargeslips::Picture::Check));
                       for (int i = 0; i < tree->topLevelItemCount(); ++i) {
                           QStringList row;
                           for (int col = 0; col < 5; ++col)
                               row << tree->topLevelItem(i)->text(col);
                           listed << row.join(u'|');
                           checked << (imageOf(tree->topLevelItem(i)->icon(0)) == check);
                       }
                       silencedWhileOpen = m_silenced;
                       resumedWhileOpen = m_resumed;
                       legend = !child<QLabel>(w, "picCleared")->pixmap().isNull() &&
                                labelText(w, "lblNotCleared") == u"Not Cleared";
                   });
        QCOMPARE(headers, (QStringList{"Patient", "Room", "Adm. #", "Discharge Nurse", "Notice Time"}));
        QCOMPARE(listed, (QStringList{"SANTOS, PEDRO REYES|305|4003|C. DIAZ, RN|03/16/2026 6:15:00 AM",
                                      "DELA CRUZ, JUAN SANTOS|301|4001|C. DIAZ, RN|03/16/2026 7:30:00 AM",
                                      "|999|4999|J. MAGBANUA, RN|",
                                      "DELA CRUZ, MARIA LUZ|302|4004|C. DIAZ, RN|03/16/2026 7:30:00 AM"}));
        QCOMPARE(checked, (QList<bool>{false, false, false, true}));
        QVERIFY(legend);
        QCOMPARE(silencedWhileOpen, 1);
        QCOMPARE(resumedWhileOpen, 0);
        QCOMPARE(m_resumed, 1);
    }

    // Select hands over only a notice whose admission has no pending request of the section; a refusal
    // says so and closes the list; Close and Select without a row hand nothing over.
    void selectAndClose_data() {
        QTest::addColumn<QString>("chosen"); // "none": the selection taken away
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("closes");
        QTest::newRow("no pending request") << "4003" << "cmdSelect" << true << "4003" << QStringList{} << true;
        QTest::newRow("a pending request")
            << "4001" << "cmdSelect" << false << "4001"
            << QStringList{"The patient still have pending requests. Please process the requests before clearing "
                           "the patient for discharge."}
            << true;
        QTest::newRow("no row selected") << "none" << "cmdSelect" << false << "" << QStringList{} << false;
        QTest::newRow("close") << "4003" << "cmdClose" << false << "" << QStringList{} << true;
    }
    void selectAndClose() {
        QFETCH(QString, chosen);
        QFETCH(QString, button);
        QFETCH(bool, valid);
        QFETCH(QString, idNum);
        QFETCH(QStringList, messages);
        QFETCH(bool, closes);
        openers::dischargeNotice().members() = {true, QStringLiteral("LEFT OVER")};
        const QStringList before = notices();
        ScriptedResponder r;
        bool closed = false;
        withWindow([] { openers::dischargeNotice().show(); },
                   [&](QWidget* w) {
                       if (chosen == u"none") {
                           auto* tree = child<QTreeWidget>(w, "lvwRequest");
                           tree->clearSelection();
                           tree->setCurrentItem(nullptr);
                       } else {
                           selectNotice(w, chosen);
                       }
                       click(w, button);
                       closed = !w->isVisible();
                   });
        QCOMPARE(r.texts(), messages);
        if (!messages.isEmpty())
            QCOMPARE(r.last().icon, forms::Icon::Information);
        QCOMPARE(closed, closes);
        QCOMPARE(openers::dischargeNotice().members().Valid, valid);
        QCOMPARE(openers::dischargeNotice().members().IDNum, idNum);
        QCOMPARE(notices(), before);
    }

    // The list opens with its first notice chosen and the keyboard in it: Alt+S at once selects that
    // notice, Down and Alt+S the next one.
    void keyboardOnly_data() {
        QTest::addColumn<int>("downs");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<int>("messages");
        QTest::newRow("Alt+S") << 0 << true << "4003" << 0;
        QTest::newRow("Down, Alt+S") << 1 << false << "4001" << 1;
    }
    void keyboardOnly() {
        QFETCH(int, downs);
        QFETCH(bool, valid);
        QFETCH(QString, idNum);
        QFETCH(int, messages);
        ScriptedResponder r;
        bool closed = false;
        withWindow([] { openers::dischargeNotice().show(); },
                   [&](QWidget* w) {
                       QVERIFY(QTest::qWaitForWindowActive(w, forms::test::windowWaitMs()));
                       QCOMPARE(QApplication::focusWidget(), child<QTreeWidget>(w, "lvwRequest"));
                       for (int i = 0; i < downs; ++i)
                           QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
                       QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
                       QTRY_VERIFY_WITH_TIMEOUT(!w->isVisible(), forms::test::windowWaitMs());
                       closed = true;
                   });
        QVERIFY(closed);
        QCOMPARE(r.texts().size(), messages);
        QCOMPARE(openers::dischargeNotice().members().Valid, valid);
        QCOMPARE(openers::dischargeNotice().members().IDNum, idNum);
    }

    // The clearing window of a waiting notice: the notice, "For clearing", the logged-in user who would
    // clear it; Save clears it with the remarks (apostrophes as typed), the user-update log row and
    // the audit row, and says so.
    void clearsAWaitingNotice() {
        ScriptedResponder r;
        QStringList shown;
        bool saveOpen = false;
        withWindow([] { openDischargeRoad(); },
                   [&](QWidget* list) {
                       selectNotice(list, "4003");
                       forms::test::whenModalShown([&](QWidget* w) {
                           shown = clearing(w);
                           saveOpen = child<QPushButton>(w, "cmdSave")->isEnabled() &&
                                      !child<QPlainTextEdit>(w, "txtClearRemarks")->isReadOnly();
                           auto* remarks = child<QPlainTextEdit>(w, "txtClearRemarks");
                           remarks->setFocus();
                           QTest::keyClicks(remarks, "BILL OK'D, MEDS GIVEN'");
                           click(w, "cmdSave");
                       });
                       click(list, "cmdSelect");
                   });
        QCOMPARE(shown, (QStringList{"H3", "4003", "03/10/2026 9:00:00 AM", "305", "DR. RAMON SANTIAGO", "SANTOS",
                                     "PEDRO", "REYES", "03/16/2026 6:15:00 AM", "03/16/2026 7:00:00 AM", "C. DIAZ, RN",
                                     "FOR DISCHARGE", "For clearing", "(1001) DELA CRUZ, MARIA SANTOS"}));
        QVERIFY(saveOpen);
        QCOMPARE(r.texts(), QStringList{"Patient has been cleared for discharge."});
        QCOMPARE(r.last().icon, forms::Icon::Information);
        QCOMPARE(notices().first(), QStringLiteral("4003|2026-03-16 10:00:00|1001|BILL OK'D, MEDS GIVEN'"));
        QCOMPARE(rows(c(), "SELECT UserID, DepartmentID, Action FROM BUILD_FILE..tbLogUserUpdate"),
                 QStringList{"1001|PA|DISCHARGE NOTICE(CLEAR PATIENT) 4003"});
        QCOMPARE(auditRows(c()), QStringList{"Clear Patient for Discharge : SANTOS, PEDRO"});
        QCOMPARE(m_fx->trail(), QStringLiteral("Open Clear Patient Form; Click Save; Exit Clear Patient Form; "));
    }

    // A cleared notice opens read-only: its clearing shown, Save off, Ignore become Close.
    void aClearedNoticeIsReadOnly() {
        QStringList shown;
        QString remarks;
        bool locked = false;
        QString ignore;
        openers::clearPatient().members().IDNum = QStringLiteral("4004");
        withWindow([] { openers::clearPatient().show(); },
                   [&](QWidget* w) {
                       shown = clearing(w).mid(12);
                       remarks = child<QPlainTextEdit>(w, "txtClearRemarks")->toPlainText();
                       locked = child<QPlainTextEdit>(w, "txtClearRemarks")->isReadOnly() &&
                                !child<QPushButton>(w, "cmdSave")->isEnabled();
                       ignore = child<QPushButton>(w, "cmdIgnore")->text();
                       click(w, "cmdIgnore");
                   });
        QCOMPARE(shown, (QStringList{"03/15/2026 4:00:00 PM", "1002"}));
        QCOMPARE(remarks, QStringLiteral("NO PENDING REQUESTS"));
        QVERIFY(locked);
        QCOMPARE(ignore, QStringLiteral("&Close"));
        QCOMPARE(m_fx->trail(), QStringLiteral("Open Clear Patient Form; Click Ignore; Exit Clear Patient Form; "));
    }

    // The remarks hold thirty characters and say so: a thirty-first is refused with a word, and a paste that
    // would pass the length or bring a control character is refused whole, never cut.
    void remarksHoldThirtyCharacters() {
        ScriptedResponder r;
        QString typed;
        QString pasted;
        QString tip;
        openers::clearPatient().members().IDNum = QStringLiteral("4003");
        withWindow([] { openers::clearPatient().show(); },
                   [&](QWidget* w) {
                       auto* box = child<QPlainTextEdit>(w, "txtClearRemarks");
                       tip = box->toolTip();
                       box->setFocus();
                       QTest::keyClicks(box, QString(29, u'A') + QStringLiteral("BC"));
                       typed = box->toPlainText();
                       box->clear();
                       QTest::keyClicks(box, QStringLiteral("OK "));
                       QGuiApplication::clipboard()->setText(QString(40, u'X'));
                       box->paste();
                       QGuiApplication::clipboard()->setText(QStringLiteral("NO") + QChar(0) + QStringLiteral("TE"));
                       box->paste();
                       pasted = box->toPlainText();
                   });
        QCOMPARE(typed, QString(29, u'A') + u'B');
        QCOMPARE(pasted, QStringLiteral("OK "));
        QCOMPARE(tip, QStringLiteral("Up to 30 characters."));
        QCOMPARE(r.texts().size(), 3);
        QVERIFY2(r.texts().at(0).contains(QStringLiteral("up to 30 characters")), qPrintable(r.texts().at(0)));
        QVERIFY(r.texts().at(1).contains(QStringLiteral("up to 30 characters")));
        QVERIFY2(r.texts().at(2).contains(QStringLiteral("control character")), qPrintable(r.texts().at(2)));
    }

    // A notice cleared at another workstation while the window was open keeps that clearing: the window
    // says so, writes nothing and shows the clearing.
    void clearedMeanwhile() {
        auto other = m_fx->openAnother();
        ScriptedResponder r;
        QString clearedBy;
        openers::clearPatient().members().IDNum = QStringLiteral("4003");
        withWindow([] { openers::clearPatient().show(); },
                   [&](QWidget* w) {
                       other->call(QStringLiteral("Clinical_Area..sp_Pulmo_ClearPatientForDischarge"),
                                   {"4003", "1002", "CLEARED BY THE OTHER"});
                       click(w, "cmdSave");
                       clearedBy = text(w, "txtClearedBy");
                   });
        QCOMPARE(r.texts().size(), 1);
        QVERIFY(r.texts().first().startsWith(QStringLiteral("This patient was cleared for discharge at another")));
        QCOMPARE(clearedBy, QStringLiteral("1002"));
        QCOMPARE(notices().first(), QStringLiteral("4003|2026-03-16 10:00:00|1002|CLEARED BY THE OTHER"));
        QVERIFY(rows(c(), "SELECT Action FROM BUILD_FILE..tbLogUserUpdate").isEmpty());
        QVERIFY(auditRows(c()).isEmpty());
    }

    // A request that came in for the admission after its notice was chosen (a charge, or a nurse request
    // of the section) stops the clearing at Save: the window says so, keeps the remarks and writes nothing.
    void pendingRequestArrivedBeforeSave_data() {
        QTest::addColumn<QString>("arrival");
        QTest::newRow("a charged request")
            << "INSERT INTO CLINICAL_AREA..tbPulmoMaster (RequestNum, HospNum, IDNum, ItemID, Amount, RevenueID, "
               "RefNum, Quantity, transdate, RequestStatus) VALUES (9050, 'H3', '4003', 'PA001', 1450, 'PA', "
               "'C140PA', 1, '2026-03-16 09:55:00', 'X')";
        QTest::newRow("a nurse request")
            << "INSERT INTO STATION..tbNurseCommunicationFile (IdNum, HospNum, PatientType, DepartmentID, RevenueID, "
               "ItemID, RequestNum, RequestDate) VALUES ('4003', 'H3', 'I', 'PA', 'PA', 'PA001', '77', "
               "'2026-03-16 09:55:00')";
    }
    void pendingRequestArrivedBeforeSave() {
        QFETCH(QString, arrival);
        auto other = m_fx->openAnother();
        const QStringList before = clearingRecords();
        ScriptedResponder r;
        const auto [stayed, remarks] = saveClearing("ALL DONE", [&] { other->execute(arrival); });
        QCOMPARE(r.texts(), QStringList{"The patient still have pending requests. Please process the requests before "
                                        "clearing the patient for discharge."});
        QVERIFY(stayed);
        QCOMPARE(remarks, QStringLiteral("ALL DONE"));
        QCOMPARE(clearingRecords(), before);
    }

    // The clearing, its log row and its audit row are one: a failure at any of them leaves none.
    void failureAtAnyStatementLeavesNothing() {
        testsupport::installFaults(c(), {"STATION..tbNurseDischargeNotice", "BUILD_FILE..tbLogUserUpdate",
                                         "CLINICAL_AREA..tbPulmoUserLogs"});
        const QStringList before = clearingRecords();
        openers::clearPatient().members().IDNum = QStringLiteral("4003");
        for (int failAt = 1; failAt <= 3; ++failAt) {
            testsupport::failAt(c(), failAt);
            ScriptedResponder r;
            bool stayed = false;
            withWindow([] { openers::clearPatient().show(); },
                       [&](QWidget* w) {
                           click(w, "cmdSave");
                           stayed = w->isVisible();
                       });
            QCOMPARE(r.prompts().size(), 1);
            QVERIFY2(r.last().details.contains(QStringLiteral("injected failure")), qPrintable(r.last().details));
            QVERIFY(stayed);
            QCOMPARE(clearingRecords(), before);
        }
    }

    // The database gone: Save says so once and the window stays with the remarks typed.
    void closedConnection() {
        ScriptedResponder r;
        const auto [stayed, remarks] = saveClearing("OK", [] { session().SharedConnection->close(); });
        QCOMPARE(r.prompts().size(), 1);
        QVERIFY(stayed);
        QCOMPARE(remarks, QStringLiteral("OK"));
    }

    // Site PXN: the clearing waits for the supervisor's access code; Esc in the prompt clears nothing, an
    // accepted code opens exactly one clearing, for the chosen notice, recorded under the logged-in user.
    // The prompt is one door with the log-in: after a wrong log-in of the supervisor elsewhere, a wrong
    // password there waits a second and is kept, the right one waits two and is kept too.
    void supervisorAtPXN_data() {
        QTest::addColumn<bool>("accept");
        QTest::newRow("left with Esc") << false;
        QTest::newRow("code accepted") << true;
    }
    void supervisorAtPXN() {
        QFETCH(bool, accept);
        m_fx.reset();
        setUp(QStringLiteral("PXN"));
        ScriptedResponder r;
        QStringList opened;
        std::optional<testsupport::waitclock::DoorWalk> walk;
        if (accept)
            walk.emplace(QStringLiteral("1001"));
        forms::test::whenModalShown([&](QWidget* list) {
            selectNotice(list, "4003");
            click(list, "cmdSelect");
        });
        openDischargeRoad();
        frmPassCode& prompt = frmPassCode::instance();
        QVERIFY(prompt.isVisible());
        QVERIFY(opened.isEmpty());
        if (accept) {
            forms::test::whenModalShown([&](QWidget* w) {
                opened << w->objectName() + u' ' + text(w, "txtAdmNo");
                click(w, "cmdSave");
            });
            walk->atPrompt(&prompt, QStringLiteral("txtAccessCode"));
        } else {
            QTest::keyClick(prompt.findChild<QLineEdit*>(QStringLiteral("txtAccessCode")), Qt::Key_Escape);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!prompt.isVisible(), forms::test::windowWaitMs());
        // The road's own showing of the clearing opened nothing: only the accepted code did.
        openers::clearPatient().show();
        QCOMPARE(opened, accept ? QStringList{"frmClearPatient 4003"} : QStringList{});
        QCOMPARE(notices().first().section(u'|', 2, 2), accept ? QStringLiteral("1001") : QStringLiteral("NULL"));
        if (walk) {
            const QString fault = walk->fault(m_fx->db(), QStringLiteral("PassCode"));
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
            QCOMPARE(r.texts().value(0), QStringLiteral("Invalid Password!"));
        }
    }
};

QTEST_MAIN(TestDischarge)
#include "test_discharge.moc"
