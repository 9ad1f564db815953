// The interpretation picker, driven through its widgets: OK and a double-click hand over the full text
// that the search procedure returns for the chosen code, Cancel and an empty list hand over nothing, and
// a closed connection keeps the picker open.

#include "chargingsupport.h"
#include "results/windows.h"
#include "resultsfixture.h"

#include <QPushButton>
#include <QTableView>

using forms::test::ScriptedResponder;
using forms::test::whenModalShown;
using namespace resultstest;

namespace {
openers::InterpretationMembers pick(const std::function<void(QWidget*)>& act) {
    whenModalShown(act);
    openers::interpretations().members() = {true, QStringLiteral("left from before")};
    openers::interpretations().show();
    return openers::interpretations().members();
}
} // namespace

class TestInterpretations : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;

private Q_SLOTS:
    void init() {
        m_fx = sectionSession();
        results::provideWindows();
    }
    void cleanup() { m_fx.reset(); }

    void choosing_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<QString>("interpretation");
        QTest::newRow("OK") << "ok" << true << "UNCOMPENSATED RESPIRATORY ACIDOSIS WITH MILD HYPOXEMIA.";
        QTest::newRow("double-click") << "double-click" << true
                                      << "UNCOMPENSATED RESPIRATORY ACIDOSIS WITH MILD HYPOXEMIA.";
        QTest::newRow("Cancel") << "cancel" << false << "";
    }
    void choosing() {
        QFETCH(QString, how);
        // The list shows a short form of each text; the full text comes from the search by code.
        chargingtest::ProcedureOverride list(
            "CLINICAL_AREA..sp_pulmolistinterpretation", [](db::Connection&, const QVariantList&) {
                return db::Recordset({QStringLiteral("Code"), QStringLiteral("Interpretation")},
                                     {{"01", "NORMAL"}, {"02", "UNCOMP. RESP. ACIDOSIS"}});
            });
        ScriptedResponder r;
        QString title;
        const openers::InterpretationMembers got = pick([&](QWidget* picker) {
            title = picker->windowTitle();
            auto* grid = child<QTableView>(picker, "mshflxgrdInterpretation");
            QCOMPARE(grid->model()->rowCount(), 2);
            grid->setCurrentIndex(grid->model()->index(1, 0));
            if (how == u"ok")
                QTest::mouseClick(child<QPushButton>(picker, "cmdOK"), Qt::LeftButton);
            else if (how == u"double-click")
                doubleClickCurrentRow(grid);
            else
                QTest::mouseClick(child<QPushButton>(picker, "cmdCancel"), Qt::LeftButton);
        });
        QCOMPARE(title, QStringLiteral("List of Interpretations"));
        QTEST(got.Chosen, "chosen");
        QTEST(got.Interpretation, "interpretation");
        QVERIFY(r.prompts().isEmpty());
    }

    // With no standard interpretations, OK searches with an empty code, finds nothing and hands over
    // nothing.
    void emptyList() {
        m_fx->db().execute(QStringLiteral("DELETE FROM CLINICAL_AREA..tbPulmoInterpretation"));
        ScriptedResponder r;
        bool closed = false;
        const openers::InterpretationMembers got = pick([&](QWidget* picker) {
            QTest::mouseClick(child<QPushButton>(picker, "cmdOK"), Qt::LeftButton);
            closed = !picker->isVisible();
        });
        QVERIFY(closed);
        QVERIFY(!got.Chosen);
        QVERIFY(got.Interpretation.isEmpty());
    }

    void closedConnection() {
        ScriptedResponder r;
        bool stayed = false;
        pick([&](QWidget* picker) {
            session().SharedConnection->close();
            QTest::mouseClick(child<QPushButton>(picker, "cmdOK"), Qt::LeftButton);
            stayed = picker->isVisible();
        });
        QCOMPARE(r.prompts().size(), 1);
        QVERIFY(r.last().text.contains(QStringLiteral("connection")));
        QVERIFY(stayed);
    }
};

QTEST_MAIN(TestInterpretations)
#include "test_interpretations.moc"
