// The request window's Save when the database is not free to take it: another workstation holds it (a
// write transaction left open at a second connection), or its disk is full. While the save waits the status
// line says what it waits for, kept up to date, and the windows are drawn; the message that ends a save that
// could not be made names the cause and what to do; nothing of the save is written, and the lines stay in
// the window.

#include "platform/db/dberror.h"
#include "platform/forms/status.h"
#include "requestsupport.h"
#include "support/diskfull.h"

#include <QApplication>

using namespace chargingtest;
using namespace requesttest;
using charging::ChargeLine;

namespace {

const QString kWaiting = QStringLiteral("Another workstation holds the hospital database");

bool onServer() {
    return testsupport::Fixture::onServer();
}

// Counts the paint events the request window's widgets are sent.
class PaintCount : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == &frmRequest::instance())
            ++paints;
        return false;
    }
};

} // namespace

class TestRequestWaits : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fixture;

    db::Connection& db() { return m_fixture->db(); }

private Q_SLOTS:
    void initTestCase() { testsupport::diskfull::prepare(); }
    void init() { m_fixture = requestSession(); }
    void cleanup() {
        forms::setStatusListener({});
        m_fixture.reset();
    }

    // Another workstation holds the database for longer than a save waits (on the embedded engine the whole
    // file, on the server the charge-slip counter's row): the status line says at once that the save waits
    // for another workstation and counts the wait, the window is drawn meanwhile, and the message names the
    // cause and says to try again. Or the other workstation ends its work while the save waits: the save
    // goes on and is stored once.
    void anotherWorkstationHoldsTheDatabase_data() {
        QTest::addColumn<bool>("released");
        QTest::newRow("held longer than the save waits") << false;
        if (!onServer())
            QTest::newRow("let go while the save waits") << true;
    }
    void anotherWorkstationHoldsTheDatabase() {
        QFETCH(bool, released);
        forms::test::ScriptedResponder answers;
        auto other = m_fixture->openAnother();
        const QStringList before = savedCounts(db());
        QStringList status;
        QList<int> paintsAtStatus;
        PaintCount painted;
        std::optional<db::Transaction> hold;
        forms::setStatusListener([&](const QString& text, int) {
            status << text;
            paintsAtStatus << painted.paints;
            if (released && hold && status.filter(kWaiting).size() == 2)
                hold.reset(); // the other workstation's work ends (rolled back)
        });
        QList<ChargeLine> typed;
        QList<ChargeLine> after;
        bool closed = false;
        withRequest(ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            typeTwoLines(w);
            typed = {lineAt(&w, 1), lineAt(&w, 2)};
            answers.clear();
            hold.emplace(*other);
            other->execute(QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoCounter SET ChargeSlip = ChargeSlip"));
            qApp->installEventFilter(&painted);
            clickSave(w);
            qApp->removeEventFilter(&painted);
            closed = !w.isVisible();
            if (!closed)
                after = {lineAt(&w, 1), lineAt(&w, 2)};
        });
        hold.reset();
        const QString heard = status.join(QStringLiteral(" | "));
        if (!onServer()) {
            // Said at once, and counted on while the save waits.
            const QStringList waits = status.filter(kWaiting);
            QVERIFY2(waits.size() >= (released ? 2 : 15), qPrintable(heard));
            QVERIFY2(waits.first().contains(QStringLiteral("waiting for it to finish (1 of")), qPrintable(heard));
            QVERIFY2(!waits.filter(released ? QStringLiteral("(2 of") : QStringLiteral("(15 of")).isEmpty(),
                     qPrintable(heard));
            // The window was drawn while the save waited.
            QVERIFY2(paintsAtStatus.size() >= 2 && painted.paints > paintsAtStatus.first(), qPrintable(heard));
        }
        const QStringList texts = answers.texts();
        QCOMPARE(texts.size(), 1);
        if (released) {
            QVERIFY(closed);
            QCOMPARE(texts[0], kSaved + "C1257PA");
            QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = ?"),
                                {QStringLiteral("C1257PA")})
                         .toInt(),
                     2);
            return;
        }
        QVERIFY(!closed);
        QCOMPARE(after, typed);
        QVERIFY2(texts[0].contains(kWaiting) && texts[0].contains(QStringLiteral("save them again")),
                 qPrintable(texts[0]));
        QVERIFY2(!texts[0].contains(QStringLiteral("system administrator")), qPrintable(texts[0]));
        QCOMPARE(savedCounts(db()), before);
    }

    // The disk of the database is full: the message says so in plain words, with what to do; nothing of the
    // save is written and the lines stay in the window.
    void fullDiskIsNamed() {
        forms::test::ScriptedResponder answers;
        const QStringList before = savedCounts(db());
        QList<ChargeLine> typed;
        QList<ChargeLine> after;
        bool closed = false;
        withRequest(ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            typeTwoLines(w);
            typed = {lineAt(&w, 1), lineAt(&w, 2)};
            answers.clear();
            testsupport::diskfull::fill(*m_fixture->openAnother(), {QStringLiteral("CLINICAL_AREA..tbPulmoMaster")});
            clickSave(w);
            testsupport::diskfull::empty(*m_fixture->openAnother());
            closed = !w.isVisible();
            if (!closed)
                after = {lineAt(&w, 1), lineAt(&w, 2)};
        });
        QVERIFY(!closed);
        QCOMPARE(after, typed);
        const QStringList texts = answers.texts();
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts[0].contains(QStringLiteral("The disk that holds the hospital database is full.")) &&
                     texts[0].contains(QStringLiteral("free space")),
                 qPrintable(texts[0]));
        QCOMPARE(savedCounts(db()), before);
    }
};

QTEST_MAIN(TestRequestWaits)
#include "test_requestwaits.moc"
