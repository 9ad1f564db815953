// The pharmacy and central-supply status lists with their real widgets on a fresh database: the lines each
// twin lists and how, the search, the revocation of a line in one step with both nursing-station rows (and
// its refusals, also when the pharmacy processed the line after the list was filled), a failure in the
// middle of a revocation, a closed connection, the print by patient, and the main window's openers.

#include "common/openers.h"
#include "common/sessionstate.h"
#include "platform/forms/modaltest.h"
#include "platform/reports/context.h"
#include "platform/reports/report.h"
#include "supplies/frmphstatus.h"
#include "supplies/windows.h"
#include "support/emptyreports.h"
#include "support/fixture.h"
#include "support/rights.h"
#include "support/statementfaults.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

template <typename T> T* child(QWidget* w, const char* name) {
    T* found = w->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

QTreeWidget* list(QWidget* w) {
    return child<QTreeWidget>(w, "lvwListAssessment");
}

void click(QWidget* w, const char* name) {
    QTest::mouseClick(child<QPushButton>(w, name), Qt::LeftButton);
}

void withList(frmPHStatus& window, const std::function<void(frmPHStatus&)>& act) {
    forms::test::whenModalShown([&](QWidget*) { act(window); });
    window.open();
}

void search(QWidget* w, const QString& text) {
    QLineEdit* box = child<QLineEdit>(w, "txtSearch");
    box->setText(text);
    QTest::keyClick(box, Qt::Key_Return);
}

// Each listed line: request number, status, image.
QList<QStringList> listed(QWidget* w) {
    QList<QStringList> out;
    QTreeWidget* l = list(w);
    for (int r = 0; r < l->topLevelItemCount(); ++r)
        out << QStringList{l->topLevelItem(r)->text(8), l->topLevelItem(r)->text(10)};
    return out;
}

// Chooses the listed line of a request number.
void choose(QWidget* w, const QString& requestNum) {
    QTreeWidget* l = list(w);
    for (int r = 0; r < l->topLevelItemCount(); ++r)
        if (l->topLevelItem(r)->text(8) == requestNum)
            l->setCurrentItem(l->topLevelItem(r));
}

} // namespace

class TestSupplyStatus : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fixture;
    db::Connection& db() { return m_fixture->db(); }

    // One line sent as the request window sends it; answers its request number.
    QString send(const QString& idNum, const QString& hospNum, const QString& type, const QString& item,
                 const QString& quantity, const QString& at) {
        db().call(QStringLiteral("STATION..Nurse_AppendNurseLogBook"),
                  {hospNum, idNum, QStringLiteral("I"), item, QStringLiteral("25.5"), quantity, QStringLiteral("BID"),
                   QStringLiteral(" "), at, type, QStringLiteral("D001"), QStringLiteral(" "), QStringLiteral("1001"),
                   QStringLiteral("AFTER MEALS"), QStringLiteral("ITEM ") + item, QStringLiteral("PA"),
                   QStringLiteral("Y"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                   QStringLiteral("0"), 0, QString(), QString(), QString()});
        return db().scalar(QStringLiteral("SELECT MAX(RequestNum) FROM STATION..tbNurseLogBook WHERE ItemID = ? "
                                          "AND IdNum = ?"),
                           {item, idNum})
            .toString();
    }
    QString status(const char* table, const QString& requestNum) {
        return db().scalar(QStringLiteral("SELECT COALESCE(RecordStatus, '') FROM STATION..%1 WHERE RequestNum = ?")
                               .arg(QString::fromLatin1(table)),
                           {requestNum})
            .toString();
    }
    void setStatus(const QString& requestNum, const QString& value) {
        for (const char* table : {"tbNurseLogBook", "tbNurseCommunicationFile"})
            db().execute(QStringLiteral("UPDATE STATION..%1 SET RecordStatus = ? WHERE RequestNum = ?")
                             .arg(QString::fromLatin1(table)),
                         {value, requestNum});
    }

    QString m_first, m_second, m_other, m_supply;

private Q_SLOTS:
    void init() {
        m_fixture = std::make_unique<testsupport::Fixture>();
        for (const QVariantList& p : {QVariantList{"100101", "DELA CRUZ", "JUAN", "SANTOS"},
                                      QVariantList{"100102", "REYES", "ANA", "LIM"}})
            db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName) "
                                        "VALUES (?, ?, ?, ?)"),
                         p);
        m_first = send("250101", "100101", "PH", "10001", "2", "03/16/2026 08:00:00 AM");
        m_second = send("250101", "100101", "PH", "10002", "", "03/16/2026 09:00:00 AM");
        m_other = send("250102", "100102", "PH", "10003", "1", "03/16/2026 09:30:00 AM");
        m_supply = send("250101", "100101", "CS", "20001", "4", "03/16/2026 09:45:00 AM");
        m_fixture->logIn();
        m_fixture->clearTrail();
    }
    void cleanup() {
        reports::CurrentReport().reset();
        m_fixture.reset();
    }

    // Each twin lists its own lines, newest first, with their columns; a line without a quantity shows 1;
    // the search goes by admission number (sent trimmed) or last name; nothing found disables Revoke and a
    // later find enables it again.
    void listsAndSearches() {
        forms::test::ScriptedResponder answers;
        QList<QStringList> all, byNumber, byName;
        QStringList second;
        QString caption, title;
        bool revokeWhenNone = true, revokeAgain = false;
        withList(frmPHStatus::pharmacy(), [&](frmPHStatus& w) {
            caption = w.windowTitle();
            title = child<QLabel>(&w, "lblTitle")->text();
            all = listed(&w);
            const QTreeWidgetItem* row = list(&w)->topLevelItem(1);
            for (int c = 0; c < 13; ++c)
                second << row->text(c);
            search(&w, QStringLiteral("  250102 "));
            byNumber = listed(&w);
            search(&w, QStringLiteral("dela"));
            byName = listed(&w);
            search(&w, QStringLiteral("NOBODY"));
            revokeWhenNone = child<QPushButton>(&w, "btnCancel")->isEnabled();
            search(&w, QString());
            revokeAgain = child<QPushButton>(&w, "btnCancel")->isEnabled();
        });
        QCOMPARE(caption, QStringLiteral("Pharmacy Requests"));
        QCOMPARE(title, QStringLiteral("Pharmacy Request Status"));
        QCOMPARE(all, (QList<QStringList>{{m_other, ""}, {m_second, ""}, {m_first, ""}}));
        QCOMPARE(second, (QStringList{"DELA CRUZ, JUAN SANTOS", "2026-03-16 09:00:00", "10002", "ITEM 10002",
                                      "ITEM 10002", "1", "25.5", "AFTER MEALS", m_second, m_second, "", "250101",
                                      "100101"}));
        QCOMPARE(byNumber, (QList<QStringList>{{m_other, ""}}));
        QCOMPARE(byName, (QList<QStringList>{{m_second, ""}, {m_first, ""}}));
        QVERIFY(!revokeWhenNone);
        QVERIFY(revokeAgain);
        QVERIFY(answers.prompts().isEmpty());
        QVERIFY(m_fixture->trail().startsWith(QStringLiteral("Open Pharmacy Request Status Form; ")));

        QList<QStringList> supplies;
        withList(frmPHStatus::centralSupply(), [&](frmPHStatus& w) {
            caption = w.windowTitle();
            supplies = listed(&w);
        });
        QCOMPARE(caption, QStringLiteral("CSR Requests"));
        QCOMPARE(supplies, (QList<QStringList>{{m_supply, ""}}));
    }

    // The stored status decides: a pending or cancelled line is revoked with its communication row in one
    // step; a revoked, processed or paid one is refused and nothing changes.
    void revocation_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("after");
        QTest::newRow("pending") << "" << "Record Successfully Revoked" << "R";
        QTest::newRow("cancelled") << "C" << "Record Successfully Revoked" << "R";
        QTest::newRow("revoked") << "R" << "Request was already revoked." << "R";
        QTest::newRow("paid") << "1" << "Cannot revoked processed or paid requests." << "1";
        QTest::newRow("processed") << "X" << "Cannot revoked processed or paid requests." << "X";
    }
    void revocation() {
        QFETCH(QString, stored);
        QFETCH(QString, message);
        QFETCH(QString, after);
        setStatus(m_first, stored);
        forms::test::ScriptedResponder answers;
        QString icon;
        QList<QStringList> refilled;
        withList(frmPHStatus::pharmacy(), [&](frmPHStatus& w) {
            choose(&w, m_first);
            click(&w, "btnCancel");
            refilled = listed(&w);
        });
        QCOMPARE(answers.texts(), QStringList{message});
        QCOMPARE(answers.last().title, QStringLiteral("Message"));
        QCOMPARE(answers.last().icon, forms::Icon::Information);
        QCOMPARE(status("tbNurseLogBook", m_first), after);
        QCOMPARE(status("tbNurseCommunicationFile", m_first), after);
        QCOMPARE(status("tbNurseLogBook", m_second), QString());
        QCOMPARE(refilled.last(), (QStringList{m_first, after}));
        QCOMPARE(m_fixture->trail().contains(QStringLiteral("Click Revoked; ")), after == u"R" && stored != u"R");
    }

    // A revocation keeps who revoked the line and when, on both nursing-station rows, and writes its audit
    // row (the twin's words) and its user-update row with the revocation, as the other revocations do.
    void revocationIsRecorded_data() {
        QTest::addColumn<bool>("pharmacy");
        QTest::addColumn<QString>("audit");
        QTest::newRow("pharmacy") << true << "Revoke Pharmacy Request : 250101( %1 ) ";
        QTest::newRow("central supply") << false << "Revoke CSR Request : 250101( %1 ) ";
    }
    void revocationIsRecorded() {
        QFETCH(bool, pharmacy);
        QFETCH(QString, audit);
        const QString chosen = pharmacy ? m_first : m_supply;
        forms::test::ScriptedResponder answers;
        withList(pharmacy ? frmPHStatus::pharmacy() : frmPHStatus::centralSupply(), [&](frmPHStatus& w) {
            choose(&w, chosen);
            click(&w, "btnCancel");
        });
        QCOMPARE(answers.texts(), QStringList{"Record Successfully Revoked"});
        const QString when = QStringLiteral("2026-03-16 10:00:00");
        for (const char* table : {"tbNurseLogBook", "tbNurseCommunicationFile"})
            QCOMPARE(db().open(QStringLiteral("SELECT RecordStatus, RevokedBy, RevokeDate FROM STATION..%1 WHERE "
                                              "RequestNum = ?")
                                   .arg(QString::fromLatin1(table)),
                               {chosen})
                         .rows(),
                     (QList<QVariantList>{{QStringLiteral("R"), QStringLiteral("1001"), when}}));
        QCOMPARE(db().open(QStringLiteral("SELECT DeptID, EmployeeID, Remarks FROM CLINICAL_AREA..tbPulmoUserLogs "
                                          "WHERE Remarks LIKE 'Revoke%'"))
                     .rows(),
                 (QList<QVariantList>{{QStringLiteral("PA"), QStringLiteral("1001"), audit.arg(chosen)}}));
        QCOMPARE(db().open(QStringLiteral("SELECT UserID, DepartmentID FROM BUILD_FILE..tbLogUserUpdate WHERE "
                                          "Action = ?"),
                           {QStringLiteral("REVOKE PHARMACY REQUEST ") + chosen})
                     .rows(),
                 (QList<QVariantList>{{QStringLiteral("1001"), QStringLiteral("PA")}}));
    }

    // Right 19 taken away at another workstation while the list is open: Revoke and Print by Patient each
    // ask it at the press and refuse, naming it; nothing is revoked, printed or recorded, and the list stays.
    void rightTakenAwayWhileOpen_data() {
        QTest::addColumn<bool>("pharmacy");
        QTest::addColumn<QString>("button");
        QTest::newRow("pharmacy, revoke") << true << "btnCancel";
        QTest::newRow("central supply, revoke") << false << "btnCancel";
        QTest::newRow("pharmacy, print by patient") << true << "btnPrint";
        QTest::newRow("central supply, print by patient") << false << "btnPrint";
    }
    void rightTakenAwayWhileOpen() {
        QFETCH(bool, pharmacy);
        QFETCH(QString, button);
        const QString chosen = pharmacy ? m_first : m_supply;
        const auto count = [this](const char* table) {
            return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table))).toInt();
        };
        const int audits = count("CLINICAL_AREA..tbPulmoUserLogs");
        const int updates = count("BUILD_FILE..tbLogUserUpdate");
        forms::test::ScriptedResponder answers;
        bool open = false;
        int viewers = 0;
        withList(pharmacy ? frmPHStatus::pharmacy() : frmPHStatus::centralSupply(), [&](frmPHStatus& w) {
            choose(&w, chosen);
            testsupport::setRightsElsewhere(*m_fixture, QStringLiteral("1001"), testsupport::everyRightBut(19));
            const forms::test::ModalSpy spy;
            click(&w, qPrintable(button));
            viewers = spy.seen();
            open = w.isVisible();
        });
        QVERIFY(open);
        QCOMPARE(viewers, 0);
        QCOMPARE(answers.prompts().size(), 1);
        QVERIFY2(testsupport::refusesNaming(answers.last().text, 19), qPrintable(answers.last().text));
        QCOMPARE(status("tbNurseLogBook", chosen), QString());
        QCOMPARE(status("tbNurseCommunicationFile", chosen), QString());
        QCOMPARE(count("CLINICAL_AREA..tbPulmoUserLogs"), audits);
        QCOMPARE(count("BUILD_FILE..tbLogUserUpdate"), updates);
    }

    // The pharmacy processed the line after the list was filled: the revocation is refused, nothing changes.
    void processedSinceTheListWasFilled() {
        auto pharmacy = m_fixture->openAnother();
        forms::test::ScriptedResponder answers;
        withList(frmPHStatus::pharmacy(), [&](frmPHStatus& w) {
            choose(&w, m_first);
            pharmacy->execute(QStringLiteral("UPDATE STATION..tbNurseLogBook SET RecordStatus = 'X' WHERE RequestNum = ?"),
                              {m_first});
            click(&w, "btnCancel");
        });
        QCOMPARE(answers.texts(), QStringList{"Cannot revoked processed or paid requests."});
        QCOMPARE(status("tbNurseCommunicationFile", m_first), QString());
        QCOMPARE(status("tbNurseLogBook", m_first), QStringLiteral("X"));
    }

    // The communication row's own status decides too, as it stands at the revocation (the pharmacy may
    // write it at another workstation after the list was filled): a processed or paid one stops the
    // revocation and neither row changes; one revoked already stays, and the log-book row is revoked.
    void communicationRowStatus_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("logBook");
        QTest::addColumn<QString>("communication");
        QTest::newRow("processed") << "X" << "Cannot revoked processed or paid requests." << "" << "X";
        QTest::newRow("paid") << "1" << "Cannot revoked processed or paid requests." << "" << "1";
        QTest::newRow("revoked already") << "R" << "Record Successfully Revoked" << "R" << "R";
        QTest::newRow("cancelled") << "C" << "Record Successfully Revoked" << "R" << "R";
    }
    void communicationRowStatus() {
        QFETCH(QString, stored);
        QFETCH(QString, message);
        QFETCH(QString, logBook);
        QFETCH(QString, communication);
        auto pharmacy = m_fixture->openAnother();
        forms::test::ScriptedResponder answers;
        withList(frmPHStatus::pharmacy(), [&](frmPHStatus& w) {
            choose(&w, m_first);
            pharmacy->execute(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = ? "
                                             "WHERE RequestNum = ?"),
                              {stored, m_first});
            click(&w, "btnCancel");
        });
        QCOMPARE(answers.texts(), QStringList{message});
        QCOMPARE(status("tbNurseLogBook", m_first), logBook);
        QCOMPARE(status("tbNurseCommunicationFile", m_first), communication);
    }

    // A line whose log-book row is gone is not revoked, and its communication row stays as it was.
    void noLogBookRow() {
        forms::test::ScriptedResponder answers;
        withList(frmPHStatus::pharmacy(), [&](frmPHStatus& w) {
            choose(&w, m_first);
            db().execute(QStringLiteral("DELETE FROM STATION..tbNurseLogBook WHERE RequestNum = ?"), {m_first});
            click(&w, "btnCancel");
        });
        QCOMPARE(answers.texts(), QStringList{"Record Not Successfully Revoked"});
        QCOMPARE(status("tbNurseCommunicationFile", m_first), QString());
        QVERIFY(!m_fixture->trail().contains(QStringLiteral("Click Revoked; ")));
    }

    // A failure while the log-book row is written undoes the communication row written before it, says so
    // once, and leaves the window open with its list.
    void failureRollsBack() {
        testsupport::installFaults(db(), {QStringLiteral("STATION..tbNurseLogBook")});
        testsupport::failAt(db(), 1);
        forms::test::ScriptedResponder answers;
        bool open = false;
        int lines = 0;
        withList(frmPHStatus::pharmacy(), [&](frmPHStatus& w) {
            choose(&w, m_first);
            click(&w, "btnCancel");
            open = w.isVisible();
            lines = list(&w)->topLevelItemCount();
        });
        testsupport::failAt(db(), 0);
        QVERIFY(open);
        QCOMPARE(lines, 3);
        QCOMPARE(answers.prompts().size(), 1);
        QVERIFY(answers.prompts()[0].details.contains(QStringLiteral("injected failure")));
        QCOMPARE(status("tbNurseCommunicationFile", m_first), QString());
        QCOMPARE(status("tbNurseLogBook", m_first), QString());
    }

    // A closed connection at a search says so once and keeps the window and the typed text.
    void closedConnection() {
        forms::test::ScriptedResponder answers;
        bool open = false;
        QString typed;
        withList(frmPHStatus::pharmacy(), [&](frmPHStatus& w) {
            session().SharedConnection->close();
            search(&w, QStringLiteral("REYES"));
            open = w.isVisible();
            typed = child<QLineEdit>(&w, "txtSearch")->text();
        });
        QVERIFY(open);
        QCOMPARE(typed, QStringLiteral("REYES"));
        QCOMPARE(answers.prompts().size(), 1);
        QVERIFY(!answers.prompts()[0].details.isEmpty());
    }

    // Print by patient: the user-update row (the pharmacy text on both twins, the number trimmed), the trail,
    // and the twin's report with the number as listed, the hospital, its address and the user's name.
    void printByPatient_data() {
        QTest::addColumn<bool>("pharmacy");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("requestNum");
        QTest::newRow("pharmacy") << true << "Pharmacy Request" << "first";
        QTest::newRow("central supply") << false << "CSR Request" << "supply";
    }
    void printByPatient() {
        QFETCH(bool, pharmacy);
        QFETCH(QString, caption);
        QFETCH(QString, requestNum);
        const QString chosen = requestNum == u"first" ? m_first : m_supply;
        forms::test::ScriptedResponder answers;
        QString viewerCaption;
        QStringList parameters;
        int rows = -1;
        withList(pharmacy ? frmPHStatus::pharmacy() : frmPHStatus::centralSupply(), [&](frmPHStatus& w) {
            choose(&w, chosen);
            forms::test::whenModalShown([&](QWidget* viewer) {
                viewerCaption = viewer->windowTitle();
                rows = reports::CurrentReport()->rows().recordCount();
                for (int i = 0; i < 4; ++i)
                    parameters << reports::CurrentReport()->parameterText(i);
            });
            click(&w, "btnPrint");
        });
        QVERIFY(answers.prompts().isEmpty());
        QCOMPARE(viewerCaption, caption);
        QCOMPARE(rows, pharmacy ? 2 : 1);
        QCOMPARE(parameters.value(0), QStringLiteral("250101"));
        QCOMPARE(parameters.value(1), settings().Company);
        QCOMPARE(parameters.value(3), session().CurrentUser->employeename());
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE..tbLogUserUpdate WHERE UserID = '1001' "
                                            "AND DepartmentID = 'PA' AND Action = 'PRINT PHARMACY REQUEST 250101'"))
                     .toInt(),
                 1);
        QVERIFY(m_fixture->trail().contains(QStringLiteral("Click Print by Patient; ")));
        QVERIFY(m_fixture->trail().endsWith(QStringLiteral("Exit Pharmacy Request Status Form; ")));
    }

    // A print by patient that cannot be made (the twin's report file is missing) says so and keeps the
    // list; no user-update row speaks of a print.
    void unmadePrintRecordsNothing_data() {
        QTest::addColumn<bool>("pharmacy");
        QTest::newRow("pharmacy") << true;
        QTest::newRow("central supply") << false;
    }
    void unmadePrintRecordsNothing() {
        QFETCH(bool, pharmacy);
        const testsupport::EmptyReportsFolder empty;
        QVERIFY(empty.isValid());
        forms::test::ScriptedResponder answers;
        bool open = false;
        withList(pharmacy ? frmPHStatus::pharmacy() : frmPHStatus::centralSupply(), [&](frmPHStatus& w) {
            choose(&w, pharmacy ? m_first : m_supply);
            click(&w, "btnPrint");
            open = w.isVisible();
        });
        QVERIFY(open);
        QCOMPARE(answers.prompts().size(), 1);
        QVERIFY2((answers.last().text + answers.last().details).contains(QStringLiteral("Report file not found")),
                 qPrintable(answers.last().text + u'|' + answers.last().details));
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE..tbLogUserUpdate WHERE Action LIKE "
                                            "'PRINT PHARMACY%'"))
                     .toInt(),
                 0);
    }

    // The main window's items reach the twins through their openers.
    void openers_data() {
        QTest::addColumn<bool>("pharmacy");
        QTest::addColumn<QString>("caption");
        QTest::newRow("pharmacy") << true << "Pharmacy Requests";
        QTest::newRow("central supply") << false << "CSR Requests";
    }
    void openers() {
        QFETCH(bool, pharmacy);
        QFETCH(QString, caption);
        supplies::provideWindows();
        QString shown;
        forms::test::whenModalShown([&](QWidget* w) {
            shown = w->windowTitle();
            static_cast<QDialog*>(w)->reject();
        });
        (pharmacy ? openers::pharmacyStatus() : openers::supplyStatus()).show();
        openers::resetAll();
        QCOMPARE(shown, caption);
    }
};

QTEST_MAIN(TestSupplyStatus)
#include "test_supplystatus.moc"
