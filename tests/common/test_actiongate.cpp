// The gate of the actions that write: the right asked at the press (refused with the button bar's words and
// the right named), asked again inside the action's transaction on the transaction's own connection (a
// right taken away at another workstation in between is seen there, and the transaction is undone), an
// action that asks no numbered right passing through, and the boundary showing the refusal as it is.

#include "common/actionrights.h"
#include "platform/forms/boundary.h"
#include "platform/forms/modaltest.h"
#include "support/fixture.h"
#include "support/rights.h"

#include <QTest>

using forms::test::ScriptedResponder;
using rights::Action;

class TestActionGate : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;
    db::Connection& db() { return m_fx->db(); }

    int auditRows() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoUserLogs")).toInt(); }

private Q_SLOTS:
    void init() {
        m_fx = std::make_unique<testsupport::Fixture>();
        m_fx->logIn();
    }
    void cleanup() { m_fx.reset(); }

    // Every action has its entry, in the enumeration's order, naming what it does and where it is asked.
    void everyActionHasItsEntry() {
        const QList<rights::ActionRight> all = rights::table();
        QCOMPARE(all.size(), rights::kActionCount);
        for (int a = 0; a < all.size(); ++a) {
            QCOMPARE(int(all[a].action), a);
            QVERIFY2(!all[a].name.isEmpty() && !all[a].what.isEmpty() && !all[a].where.isEmpty(),
                     qPrintable(QString::number(a)));
        }
    }

    // The press: held, it passes silently; taken away, the refusal names the right, the action and the user.
    void press() {
        ScriptedResponder answers;
        const rights::Gate gate(Action::PharmacyRevoke);
        QVERIFY(gate.press());
        QVERIFY(answers.prompts().isEmpty());
        testsupport::setRightsElsewhere(*m_fx, QStringLiteral("1001"), testsupport::everyRightBut(19));
        QVERIFY(!gate.press());
        QCOMPARE(answers.texts(),
                 QStringList{"Access denied\n\nRight 19 (Pharmacy Request Status) is needed to revoke the pharmacy "
                             "request, and user 1001 does not hold it now. Nothing was done, and the window keeps "
                             "what was typed."});
        QCOMPARE(answers.last().icon, forms::Icon::Critical);
    }

    // Receivable Entry's right refuses in its own words, without an icon.
    void unauthorizedRefusal() {
        ScriptedResponder answers;
        testsupport::setRightsElsewhere(*m_fx, QStringLiteral("1001"), testsupport::everyRightBut(20));
        QVERIFY(!rights::Gate(Action::LateChargeSave).press());
        QVERIFY(answers.last().text.startsWith(QStringLiteral("Unauthorized Access.\n\nRight 20 (Receivable Entry)")));
        QCOMPARE(answers.last().icon, forms::Icon::None);
    }

    // Inside the transaction: a right taken away after the press is seen there; the transaction is undone
    // (nothing written in it stays), and the refusal says the same words as at the press.
    void insideTheTransaction() {
        const rights::Gate gate(Action::AssessmentSave);
        QVERIFY(gate.press());
        const int before = auditRows();
        {
            rights::Passage passage = gate.enter(db());
            QCOMPARE(db().transactionDepth(), 1);
            passage.connection().execute(QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoUserLogs (DeptID, "
                                                        "EmployeeID, Remarks) VALUES ('PA', '1001', 'held')"));
            passage.commit();
        }
        QCOMPARE(auditRows(), before + 1);
        testsupport::setRightsElsewhere(*m_fx, QStringLiteral("1001"), testsupport::everyRightBut(1));
        bool refused = false;
        try {
            const rights::Passage passage = gate.enter(db());
            QFAIL("the passage opened without the right");
        } catch (const rights::Refused& r) {
            refused = true;
            QCOMPARE(r.action, Action::AssessmentSave);
            QVERIFY(r.text.startsWith(QStringLiteral("Access denied\n\nRight 1 (Assessment) is needed to save the "
                                                     "assessment")));
        }
        QVERIFY(refused);
        QCOMPARE(db().transactionDepth(), 0);
        QCOMPARE(auditRows(), before + 1);
    }

    // An action that asks no numbered right passes for a user who holds none.
    void noNumberedRight() {
        testsupport::setRightsElsewhere(*m_fx, QStringLiteral("1001"), QString());
        ScriptedResponder answers;
        const rights::Gate gate(Action::PackagePrint);
        QVERIFY(gate.press());
        {
            rights::Passage passage = gate.enter(db());
            passage.commit();
        }
        QVERIFY(answers.prompts().isEmpty());
    }

    // The boundary shows a refusal thrown from a handler as it is, not as a failure, and undoes the
    // transaction the handler began.
    void boundaryShowsTheRefusal() {
        testsupport::setRightsElsewhere(*m_fx, QStringLiteral("1001"), testsupport::everyRightBut(4));
        ScriptedResponder answers;
        const int before = auditRows();
        const bool ran = forms::guard([this] {
            db().begin();
            db().execute(QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoUserLogs (DeptID, EmployeeID, Remarks) "
                                        "VALUES ('PA', '1001', 'before the gate')"));
            const rights::Passage passage = rights::Gate(Action::ClearForDischarge).enter(db());
        });
        QVERIFY(!ran);
        QCOMPARE(answers.prompts().size(), 1);
        QVERIFY(answers.last().text.startsWith(QStringLiteral("Access denied\n\nRight 4 (Discharge Notice)")));
        QVERIFY(answers.last().details.isEmpty());
        QCOMPARE(db().transactionDepth(), 0);
        QCOMPARE(auditRows(), before);
    }
};

QTEST_MAIN(TestActionGate)
#include "test_actiongate.moc"
