// What every result window does alike, each driven through its widgets on the small section: a result it
// saved and then cancelled (through the cancellation's own window) leaves no row of any table a result
// window writes, and the result entered again starts from nothing of the one cancelled; a result date after
// today is refused at Save, naming it, with nothing stored and the text kept; a doctor typed as the window
// itself shows doctors ("LAST, FIRST MIDDLE") is saved with that doctor's code; a Space pressed as the
// window opens stores nothing.

#include "platform/forms/clock.h"
#include "platform/forms/datebox.h"
#include "resultlayouts/frmresult.h"
#include "resultlayouts/windows.h"
#include "results/windows.h"
#include "siteresults/windows.h"
#include "siteresultsfixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QToolButton>

using forms::test::ScriptedResponder;
using forms::test::whenModalShown;
using namespace siteresultstest;

namespace {

constexpr qint64 kRequest = 9001;
const QString kSaved = QStringLiteral("Data Successfully Saved!");
const QDateTime kNow(QDate(2026, 3, 16), QTime(10, 5, 0));

// A result window: how it is opened for the request (the eight-value window always looks for a stored result
// first, as both its openers open it), the box its first value is typed in, and whether a pulmonologist must
// be picked before it saves.
struct ResultWindow {
    std::function<void(bool stored, const std::function<void(QWidget*)>& act)> open;
    QString firstValue;
    bool needsPulmonologist = false;
};

ResultWindow windowNamed(const QString& name) {
    const auto through = [](openers::Window<openers::ResultWindowMembers>& opener, bool alwaysStored = false) {
        return [&opener, alwaysStored](bool stored, const std::function<void(QWidget*)>& act) {
            throughOpener(opener, kRequest, stored || alwaysStored, act);
        };
    };
    if (name == u"frmResultVer3")
        return {through(openers::resultVer3()), QStringLiteral("txtEntry_0")};
    if (name == u"frmResultVer1")
        return {through(openers::resultVer1()), QStringLiteral("txtEntry_0"), true};
    if (name == u"frmResultVer2")
        return {through(openers::resultVer2()), QStringLiteral("txtEntry_0")};
    if (name == u"frmResult")
        return {
            [](bool stored, const std::function<void(QWidget*)>& act) {
                whenModalShown(act);
                frmResult::showModal({QStringLiteral("H1"), QStringLiteral("4001"), QString::number(kRequest), stored});
            },
            QStringLiteral("txtEntry_0")};
    if (name == u"frmResultPeak")
        return {through(openers::resultPeak()), QStringLiteral("txtTrials_0")};
    if (name == u"frmResult_QVLB")
        return {through(openers::resultQVLB()), QStringLiteral("txtEntry_0"), true};
    if (name == u"frmABGResult")
        return {through(openers::abgResult()), QStringLiteral("txtResult_0")};
    if (name == u"frmResult_PXN")
        return {through(openers::resultPXN()), QStringLiteral("txtEntry_0"), true};
    if (name == u"frmResult_ZAQ")
        return {through(openers::resultZAQ()), QStringLiteral("txtEntry_0"), true};
    return {through(openers::resultPNLVZ(), true), QStringLiteral("txtResult_0")};
}

const char* const kWindows[] = {"frmResultVer3", "frmResultVer1",  "frmResultVer2", "frmResult",
                                "frmResultPeak", "frmResult_QVLB", "frmABGResult",  "frmResult_PNLVZ"};

// What a widget is, for a failure's words.
QString described(const QWidget* w) {
    return w ? QStringLiteral("%1 %2").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
             : QStringLiteral("nothing");
}

// The rows every table of a result holds for the request, by table.
QStringList resultRows(db::Connection& c) {
    QStringList out;
    for (const char* table : {"tbPulmoResult", "tbPulmoResultEntry", "tbPulmoPeakResult"})
        out << QString::fromLatin1(table) + u':' +
                   QString::number(count(c,
                                         QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..%1 WHERE RequestNum = ?")
                                             .arg(QString::fromLatin1(table)),
                                         {kRequest}));
    return out;
}

void click(QWidget* w, const char* button) {
    QTest::mouseClick(child<QPushButton>(w, QString::fromLatin1(button)), Qt::LeftButton);
}

// Types over what a box holds, from its start: a date box takes its digits.
void typeOverFromStart(QWidget* w, const QString& box, const QString& typed) {
    auto* edit = child<QLineEdit>(w, box);
    edit->setFocus();
    if (edit->inputMask().isEmpty())
        edit->selectAll();
    else
        QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClicks(edit, typed);
}

} // namespace

class TestEveryResultWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;
    db::Connection& c() { return m_fx->db(); }

    // Types the first value (and a pulmonologist, where the window asks one) and runs `more` before Save.
    void typeAndSave(QWidget* w, const ResultWindow& window, const QString& value,
                     const std::function<void()>& more = {}) {
        typeIn(w, window.firstValue, value);
        if (window.needsPulmonologist) {
            typeIn(w, "txtPulmonologist", "D2");
            child<QToolButton>(w, "cmdPulmonologist")->click();
        }
        if (more)
            more();
        click(w, "cmdSave");
    }

    // A new result of the request typed in the window and saved (the window closed when it stays); what the
    // window showed in the first value box when it opened.
    QString enterResult(const ResultWindow& window, const QString& value, const QString& height = QString()) {
        QString shown;
        window.open(false, [&](QWidget* w) {
            shown = text(w, window.firstValue);
            typeAndSave(w, window, value, [&] {
                if (!height.isEmpty())
                    typeIn(w, "txtHeight", height);
            });
            if (w->isVisible())
                w->close();
        });
        return shown;
    }

    // The request's result cancelled through the cancellation window.
    void cancel() {
        whenModalShown([](QWidget* w) {
            auto* number = child<QLineEdit>(w, "txtTransNum");
            number->setFocus();
            QTest::keyClicks(number, QString::number(kRequest));
            QTest::keyClick(number, Qt::Key_Return);
            typeIn(w, "txtReason", "WRONG SAMPLE");
            click(w, "btnSave");
        });
        openers::resultCancellation().show();
    }

private Q_SLOTS:
    void initTestCase() { qputenv("PULMO_REPORTS", PULMO_SOURCE_REPORTS); }
    void init() {
        m_fx = sectionSession();
        addRequest(c(), {.number = kRequest, .hospNum = "H1", .idNum = "4001"});
        results::provideWindows();
        resultlayouts::provideWindows();
        siteresults::provideWindows();
    }
    void cleanup() { m_fx.reset(); }

    // Each window's result (a peak flow's readings in their own table, the others' values in the values
    // table) goes whole with its cancellation: the request awaits its result again, the window opens it with
    // nothing of the cancelled result, and the result entered again is stored alone.
    void cancelledResultLeavesNothing_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("saved"); // the rows of each table after a save
        for (const char* window : kWindows)
            QTest::newRow(window)
                << QString::fromLatin1(window)
                << (QString::fromLatin1(window) == u"frmResultPeak"
                        ? QStringList{"tbPulmoResult:1", "tbPulmoResultEntry:0", "tbPulmoPeakResult:1"}
                        : QStringList{"tbPulmoResult:1", "tbPulmoResultEntry:1", "tbPulmoPeakResult:0"});
    }
    void cancelledResultLeavesNothing() {
        QFETCH(QString, window);
        QFETCH(QStringList, saved);
        const ResultWindow w = windowNamed(window);
        const bool peak = w.firstValue == u"txtTrials_0";
        ScriptedResponder r;
        enterResult(w, QStringLiteral("FIRST"), peak ? QStringLiteral("150") : QString());
        QCOMPARE(resultRows(c()), saved);
        QCOMPARE(requestStatus(c(), kRequest), QStringLiteral("W"));
        cancel();
        QCOMPARE(r.texts().filter(QStringLiteral("Result Successfully Deleted!")).size(), 1);
        QCOMPARE(requestStatus(c(), kRequest), QStringLiteral("X"));
        QCOMPARE(resultRows(c()), (QStringList{"tbPulmoResult:0", "tbPulmoResultEntry:0", "tbPulmoPeakResult:0"}));
        QCOMPARE(enterResult(w, QStringLiteral("SECOND")), QString());
        QCOMPARE(resultRows(c()), saved);
        // The values stored are the second result's alone: nothing of the first is left in any column.
        const QString stored =
            rows(c(),
                 QStringLiteral("SELECT * FROM CLINICAL_AREA..%1 WHERE RequestNum = ?")
                     .arg(peak ? QStringLiteral("tbPulmoPeakResult") : QStringLiteral("tbPulmoResultEntry")),
                 {kRequest})
                .join(u'/');
        QVERIFY2(stored.contains(QStringLiteral("SECOND")) && !stored.contains(QStringLiteral("FIRST")) &&
                     !stored.contains(QStringLiteral("|150")),
                 qPrintable(stored));
        QCOMPARE(requestStatus(c(), kRequest), QStringLiteral("W"));
    }

    // A result date after today (the server's day) is refused at Save in words that name it: nothing is
    // stored, the request still awaits its result, and the box keeps what was typed. The eight-value window's
    // masked box takes digits only: "031626" then "1000AM" typed over the time it opened with fills its year
    // and hour with the time's digits, and what it then holds is refused as it stands, never stored as a
    // result of the year 2610.
    void resultDateAfterTodayRefused_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown"); // the box after the refusal
        QTest::addColumn<QString>("refusal");
        const QString after = QStringLiteral("The result date %1 is after today, 03/16/2026. Please type when the "
                                             "result was made.");
        for (const char* window : kWindows) {
            const QString name = QString::fromLatin1(window);
            if (name == u"frmResultPeak")
                QTest::newRow(window) << name << "121320991000AM"
                                      << "12/13/2099 10:00:00 AM" << after.arg("12/13/2099 10:00:00 AM");
            else if (name == u"frmResult_PNLVZ")
                QTest::newRow(window) << name << "121320991000AM"
                                      << "12/13/2099 10:00 AM" << after.arg("12/13/2099 10:00:00 AM");
            else
                QTest::newRow(window) << name << "12/13/2099 10:00 AM"
                                      << "12/13/2099 10:00 AM" << after.arg("12/13/2099 10:00 AM");
        }
        // Typed over the server's time the box opened with (10:05 AM): its minutes stay, and its hour 00, no
        // hour of a twelve-hour box, is refused as typed.
        QTest::newRow("frmResult_PNLVZ, a two-digit year typed on")
            << "frmResult_PNLVZ"
            << "0316261000AM"
            << "03/16/2610 00:05 AM"
            << QStringLiteral("03/16/2610 00:05 AM is not a date and time. Please type the result date as "
                              "mm/dd/yyyy hh:mm AM/PM.");
    }
    void resultDateAfterTodayRefused() {
        QFETCH(QString, window);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, refusal);
        ClockPin pin(kNow);
        const ResultWindow w = windowNamed(window);
        ScriptedResponder r;
        QString kept;
        bool stayed = false;
        w.open(false, [&](QWidget* shownWindow) {
            typeAndSave(shownWindow, w, QStringLiteral("7.40"),
                        [&] { typeOverFromStart(shownWindow, "txtResultDate", typed); });
            stayed = shownWindow->isVisible();
            kept = text(shownWindow, "txtResultDate");
            r.answer(forms::Answer::Yes); // a closing question
            shownWindow->close();
        });
        QCOMPARE(r.texts().value(0), refusal);
        QVERIFY(stayed);
        QCOMPARE(kept, shown);
        QCOMPARE(resultRows(c()), (QStringList{"tbPulmoResult:0", "tbPulmoResultEntry:0", "tbPulmoPeakResult:0"}));
        QCOMPARE(requestStatus(c(), kRequest), QStringLiteral("X"));
    }

    // Every result window opens with the keyboard on a box the user sees, never on a hidden box nor on a
    // button, nor on a value it shows: a Space pressed at once, before anything else, saves nothing, prints
    // nothing, opens no window and leaves the requesting doctor as it was; the result tables stay empty and
    // the request still awaits its result.
    void firstSpaceStoresNothing_data() {
        QTest::addColumn<QString>("window");
        for (const char* window : kWindows)
            QTest::newRow(window) << QString::fromLatin1(window);
        QTest::newRow("frmResult_PXN") << "frmResult_PXN";
        QTest::newRow("frmResult_ZAQ") << "frmResult_ZAQ";
    }
    void firstSpaceStoresNothing() {
        QFETCH(QString, window);
        const ResultWindow w = windowNamed(window);
        ScriptedResponder r;
        QString holder;
        bool seen = false;
        int opened = 0;
        QString doctorBefore;
        QString doctorAfter;
        w.open(false, [&](QWidget* shownWindow) {
            QTRY_VERIFY_WITH_TIMEOUT(
                shownWindow->isAncestorOf(QApplication::focusWidget()), 10000);
            QWidget* focus = QApplication::focusWidget();
            holder = described(focus);
            seen = focus->isVisible() && !qobject_cast<QAbstractButton*>(focus);
            doctorBefore = text(shownWindow, "txtDoctor");
            {
                // A report viewer or an approval a save would open is closed at once and counted.
                forms::test::ModalSpy spy;
                QTest::keyClick(focus, Qt::Key_Space);
                opened = spy.seen();
            }
            doctorAfter = text(shownWindow, "txtDoctor");
            r.answer(forms::Answer::Yes); // a closing question
            if (shownWindow->isVisible())
                shownWindow->close();
        });
        QVERIFY2(!r.texts().contains(kSaved),
                 qPrintable(QStringLiteral("on %1: %2").arg(holder, r.texts().join(u'|'))));
        QCOMPARE(resultRows(c()), (QStringList{"tbPulmoResult:0", "tbPulmoResultEntry:0", "tbPulmoPeakResult:0"}));
        QCOMPARE(requestStatus(c(), kRequest), QStringLiteral("X"));
        QCOMPARE(opened, 0);
        QVERIFY2(seen, qPrintable(QStringLiteral("the keyboard is on %1").arg(holder)));
        // The box the keyboard starts on is one the user fills in: the Space replaced no value the window
        // showed (the requesting doctor above all).
        QVERIFY(!doctorBefore.isEmpty());
        QCOMPARE(doctorAfter, doctorBefore);
    }

    // A requesting doctor typed as every result window shows one, family name first ("LAST, FIRST MIDDLE"),
    // whole or in part, in capitals or not, is the doctor whose code is saved; a first name no doctor of that
    // family name has is refused with the box's words and nothing is saved.
    void doctorTypedAsShown_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved"); // the header's doctor; empty: refused
        for (const char* window : kWindows)
            QTest::newRow(window) << QString::fromLatin1(window) << "VILLANUEVA, CORAZON DIZON"
                                  << "D2";
        QTest::newRow("frmResultVer3, first name only") << "frmResultVer3"
                                                        << "Villanueva, Corazon"
                                                        << "D2";
        QTest::newRow("frmResult_QVLB, first name only") << "frmResult_QVLB"
                                                         << "SANTIAGO,RAMON"
                                                         << "D1";
        QTest::newRow("frmResultVer1, a first name nobody has") << "frmResultVer1"
                                                                << "VILLANUEVA, PEDRO"
                                                                << "";
    }
    void doctorTypedAsShown() {
        QFETCH(QString, window);
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        const ResultWindow w = windowNamed(window);
        ScriptedResponder r;
        w.open(false, [&](QWidget* shownWindow) {
            typeAndSave(shownWindow, w, QStringLiteral("7.40"), [&] {
                auto* doctor = child<QLineEdit>(shownWindow, "txtDoctor");
                doctor->setFocus();
                doctor->selectAll();
                // Typed as the user types: the doctor box takes capitals.
                QTest::keyClicks(doctor, typed);
            });
            r.answer(forms::Answer::Yes); // a closing question
            if (shownWindow->isVisible())
                shownWindow->close();
        });
        if (saved.isEmpty()) {
            QVERIFY2(r.texts().value(0).startsWith(
                         QStringLiteral("No doctor in the list answers to \"%1\"").arg(typed.toUpper())),
                     qPrintable(r.texts().join(u'|')));
            QCOMPARE(resultRows(c()), (QStringList{"tbPulmoResult:0", "tbPulmoResultEntry:0", "tbPulmoPeakResult:0"}));
            return;
        }
        QVERIFY2(r.texts().contains(kSaved), qPrintable(r.texts().join(u'|')));
        QCOMPARE(header(c(), kRequest, "DoctorID"), saved);
    }
};

QTEST_MAIN(TestEveryResultWindow)
#include "test_everyresultwindow.moc"
