// The charge-slip number set-up, driven through its widgets: the counter shown, a number the laboratory
// holds refused, a new number saved and shown on the main window's label, a counter that is no number
// refused, a database without the counter's row, the "Proceed" label's colours, a closed connection.

#include "charging/modstoredprocs.h"
#include "slipsfixture.h"

#include <QMouseEvent>

using forms::test::ScriptedResponder;
using namespace slipstest;

namespace {

void typeNumber(QWidget* w, const QString& number) {
    auto* box = child<QLineEdit>(w, "txtChargeslip");
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, number);
}

void proceed(QWidget* w) {
    QTest::keyClick(child<QLineEdit>(w, "txtChargeslip"), Qt::Key_Return);
}

} // namespace

class TestChargeSlipSetting : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;
    QString m_label;
    db::Connection& c() { return m_fx->db(); }
    QStringList counter() { return rows(c(), "SELECT ID, ChargeSlip FROM CLINICAL_AREA..tbPulmoSlip"); }
    void withSetting(const std::function<void(QWidget*)>& act) {
        withWindow([] { openers::chargeSlipSetting().show(); }, act);
    }

private Q_SLOTS:
    void init() {
        m_fx = slipsSession();
        c().execute(QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoSlip (ID, ChargeSlip) VALUES (1, 1221)"));
        c().execute(QStringLiteral("INSERT INTO LABORATORY..tbLabMaster (RequestNum, RefNum) VALUES (1, 'C1300W')"));
        m_label.clear();
        modStoredProcs::setNextChargeSlipDisplay([this](const QString& n) { m_label = n; });
    }
    void cleanup() {
        modStoredProcs::setNextChargeSlipDisplay({});
        m_fx.reset();
    }

    // The counter shows; a free number replaces it (Enter or "Proceed"), the window closes and the main
    // window's label follows at once.
    void savesAFreeNumber_data() {
        QTest::addColumn<bool>("byLabel");
        QTest::newRow("Enter") << false;
        QTest::newRow("Proceed") << true;
    }
    void savesAFreeNumber() {
        QFETCH(bool, byLabel);
        ScriptedResponder r;
        QString shown;
        bool closed = false;
        withSetting([&](QWidget* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Change Chargeslip Settings"));
            shown = text(w, "txtChargeslip");
            typeNumber(w, "1400");
            if (byLabel)
                QTest::mouseClick(child<QLabel>(w, "Label2"), Qt::LeftButton);
            else
                proceed(w);
            closed = !w->isVisible();
        });
        QCOMPARE(shown, QStringLiteral("1221"));
        QVERIFY(r.prompts().isEmpty());
        QVERIFY(closed);
        QCOMPARE(counter(), QStringList{"1|1400"});
        QCOMPARE(m_label, QStringLiteral("1400"));
    }

    // What is refused, the window staying open and the counter as it was: a number whose slip the
    // laboratory holds, and a box without a number (it takes nothing but digits).
    void refusals_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("inBox");
        QTest::addColumn<QString>("message");
        QTest::newRow("the laboratory's slip") << "1300" << "1300"
                                               << "Charge Slip Number Already Exist, Try Another One.";
        // A number is a number: leading zeros do not make another slip of it.
        QTest::newRow("the laboratory's slip with a leading zero")
            << "01300" << "01300" << "Charge Slip Number Already Exist, Try Another One.";
        QTest::newRow("zero") << "0" << "0" << "Please enter the next charge slip number.";
        QTest::newRow("empty") << "" << "" << "Please enter the next charge slip number.";
        QTest::newRow("no digits") << " -x" << "" << "Please enter the next charge slip number.";
    }
    void refusals() {
        QFETCH(QString, typed);
        QFETCH(QString, inBox);
        QFETCH(QString, message);
        ScriptedResponder r;
        bool stayed = false;
        QString box;
        withSetting([&](QWidget* w) {
            child<QLineEdit>(w, "txtChargeslip")->clear();
            typeNumber(w, typed);
            box = text(w, "txtChargeslip");
            proceed(w);
            stayed = w->isVisible();
        });
        QCOMPARE(box, inBox);
        QCOMPARE(r.texts(), QStringList{message});
        QCOMPARE(r.last().icon, forms::Icon::Information);
        QCOMPARE(r.last().title, QStringLiteral("Message"));
        QVERIFY(stayed);
        QCOMPARE(counter(), QStringList{"1|1221"});
        QVERIFY(m_label.isEmpty());
    }

    // The counter never goes back onto a slip it gave: a number at or below the highest slip given (on a
    // request row, or on a bill line of doctors' fees alone) is refused and the counter stays; one above it
    // is taken. So it is with the counter at 1230, above the slips given, and also with the counter below
    // them or without its row, where the counter would give the slip again on its way up. The section's
    // other slips ("C...PA") and other references do not count.
    void refusesSlipsAlreadyGiven_data() {
        QTest::addColumn<int>("counterBefore"); // 0: no counter row
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("after");
        const QString given = QStringLiteral("Charge slip %1 was already given, and the counter would give it again. "
                                             "Enter %2 or a higher number.")
                                  .arg("C1227R", "1228");
        const QStringList stays{"1|1230"};
        QTest::newRow("onto a slip on a request row") << 1230 << "1225" << given << stays;
        QTest::newRow("with a leading zero") << 1230 << "01225" << given << stays;
        QTest::newRow("onto a slip of fees alone") << 1230 << "1227" << given << stays;
        QTest::newRow("below every slip given") << 1230 << "999" << given << stays;
        QTest::newRow("above the slips given") << 1230 << "1228" << QString() << QStringList{"1|1228"};
        QTest::newRow("the counter itself") << 1230 << "1230" << QString() << stays;
        QTest::newRow("ahead of the counter") << 1230 << "1400" << QString() << QStringList{"1|1400"};
        QTest::newRow("no counter row, onto a slip given") << 0 << "1225" << given << QStringList();
        QTest::newRow("no counter row, below every slip given") << 0 << "1200" << given << QStringList();
        QTest::newRow("no counter row, above the slips given") << 0 << "1228" << QString() << QStringList{"1|1228"};
        QTest::newRow("counter below the slips given, onto one") << 1221 << "1225" << given << QStringList{"1|1221"};
        QTest::newRow("counter below the slips given, above them")
            << 1221 << "1350" << QString() << QStringList{"1|1350"};
    }
    void refusesSlipsAlreadyGiven() {
        QFETCH(int, counterBefore);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QStringList, after);
        if (counterBefore == 0)
            c().execute(QStringLiteral("DELETE FROM CLINICAL_AREA..tbPulmoSlip"));
        else
            c().execute(QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoSlip SET ChargeSlip = ?"), {counterBefore});
        addLine(c(), {.number = 9104, .hospNum = "H2", .idNum = "7001B", .refNum = "C1225R", .patientType = "O"});
        addLine(c(), {.number = 9105, .hospNum = "H2", .idNum = "7001B", .refNum = "C1226PA", .patientType = "O"});
        addLine(c(), {.number = 9106, .hospNum = "H2", .idNum = "7001B", .refNum = "C1229X", .patientType = "O"});
        c().execute(QStringLiteral("INSERT INTO BILLING..tbBillTransaction (PatientType, IdNum, TransDate, RefNum, "
                                   "ItemID, Amount, RevenueID, UserID, Quantity, BillKind, HospNum, PostDate) VALUES "
                                   "('O', '7001B', '2026-03-16 08:30:00', 'C1227R', 'D1', 500, 'MD', '1001', 1, 'P', "
                                   "'H2', '2026-03-16 08:30:00')"));
        ScriptedResponder r;
        bool stayed = false;
        withSetting([&](QWidget* w) {
            typeNumber(w, typed);
            proceed(w);
            stayed = w->isVisible();
        });
        QCOMPARE(r.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(stayed, !message.isEmpty());
        QCOMPARE(counter(), after);
        QCOMPARE(m_label, message.isEmpty() ? after.value(0).mid(2) : QString());
    }

    // A database without the counter's row: the box loads empty, and the number saved makes the row.
    void makesTheMissingRow() {
        c().execute(QStringLiteral("DELETE FROM CLINICAL_AREA..tbPulmoSlip"));
        QString shown = QStringLiteral("x");
        withSetting([&](QWidget* w) {
            shown = text(w, "txtChargeslip");
            typeNumber(w, "1500");
            proceed(w);
        });
        QVERIFY(shown.isEmpty());
        QCOMPARE(counter(), QStringList{"1|1500"});
        QCOMPARE(m_label, QStringLiteral("1500"));
    }

    // "Proceed" is navy, purple while pressed, and swaps colour at every move over it.
    void proceedLabelColours() {
        QList<QColor> colours;
        withSetting([&](QWidget* w) {
            auto* label = child<QLabel>(w, "Label2");
            colours << label->palette().color(QPalette::WindowText);
            QTest::mousePress(label, Qt::LeftButton);
            colours << label->palette().color(QPalette::WindowText);
            QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), label->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(label, &move);
            colours << label->palette().color(QPalette::WindowText);
            QApplication::sendEvent(label, &move);
            colours << label->palette().color(QPalette::WindowText);
        });
        const QColor navy(0, 0, 128);
        const QColor purple(128, 0, 128);
        QCOMPARE(colours, (QList<QColor>{navy, purple, navy, purple}));
    }

    // The database gone: "Proceed" says so once and the window stays.
    void closedConnection() {
        ScriptedResponder r;
        bool stayed = false;
        withSetting([&](QWidget* w) {
            typeNumber(w, "1400");
            session().SharedConnection->close();
            proceed(w);
            stayed = w->isVisible();
        });
        QCOMPARE(r.prompts().size(), 1);
        QVERIFY(stayed);
    }
};

QTEST_MAIN(TestChargeSlipSetting)
#include "test_chargeslipsetting.moc"
