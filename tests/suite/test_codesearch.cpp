// The code search of doctors, exams and other revenues: a code or a single match is taken without a list,
// several matches open the pick list, which narrows as the user types, picks with Enter and closes with
// Esc; and the records carry every field the charge windows read.

#include "common/sessionstate.h"
#include "platform/forms/modaltest.h"
#include "suite/codesearch.h"
#include "suite/frmpicklist.h"
#include "support/fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace {

// Runs the search; whether it opened a list (closed again by the watcher when `act` leaves it open).
bool searchOpensList(const std::function<void()>& search, const std::function<void(QWidget*)>& act = {}) {
    // The spy is made before the search runs, so a window the search shows, even inside its own
    // modal loop, is caught and passed to act.
    const forms::test::ModalSpy spy(act);
    search();
    // A window shown without a loop of its own is acted on at a later turn.
    if (!QTest::qWaitFor([&spy] { return spy.done(); }, forms::test::windowWaitMs()))
        QTest::qFail("a window the code opened was still open when the wait for it ended", __FILE__, __LINE__);
    // seen counts the windows the spy was handed, so a search that answers without a list leaves
    // it at zero.
    return spy.seen() > 0;
}

QLineEdit* searchBox(QWidget* list) {
    // The pick list's typing box, found by its object name; the tests send it the keys that
    // narrow, pick and cancel.
    return list->findChild<QLineEdit*>(QStringLiteral("txtSearch"));
}

int listedRows(QWidget* list) {
    // This counts the rows in the grid's model, so it gives what the filter leaves, not what
    // scrolls into view.
    return list->findChild<QTableView*>(QStringLiteral("grdList"))->model()->rowCount();
}

} // namespace

class TestCodeSearch : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fixture;

    // The session's code search object; the tests read its record fields and flags after each
    // search.
    Lunadrel::clsCodeSearch& search() { return *session().CodeSearch; }

private Q_SLOTS:
    void init() {
        // Each test function gets a new fixture on the demo data, which cleanup drops again.
        m_fixture = std::make_unique<testsupport::Fixture>(testsupport::Fixture::Data::Demo);
        m_fixture->logIn();
        // With SearchMode on, a code or a single match is taken without a list;
        // searchModeOffAlwaysLists turns it off.
        search().SearchMode = true;
    }
    void cleanup() { m_fixture.reset(); }

    void codeOrSingleMatchIsTakenWithoutAList_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code");
        // Each row gives the kind passed to SearchListing, the section searched, the text typed
        // and the code that text must become.
        const auto row = [](const char* rowName, int kind, const char* section, const char* typed, const char* code) {
            QTest::newRow(rowName) << kind << QString::fromUtf8(section) << QString::fromUtf8(typed)
                                   << QString::fromUtf8(code);
        };
        row("exam code", 25, "PA", "PA003", "PA003");
        // A code typed in small letters is answered with the stored code in capitals.
        row("exam code in small letters", 25, "PA", "pa003", "PA003");
        // PEAK is not a code, but one exam in section PA starts so, and that exam's code comes
        // back.
        row("one exam starts so", 25, "PA", "PEAK", "PA004");
        row("oxygen code", 21, "OX", "OX002", "OX002");
        row("one equipment starts so", 21, "EQ", "VENT", "EQ002");
        row("doctor code", 1, "", "D103", "D103");
        // A doctor can also be found by last name, and ROX starts exactly one.
        row("one doctor's last name", 1, "PA", "ROX", "D108");
    }
    void codeOrSingleMatchIsTakenWithoutAList() {
        QFETCH(int, kind);
        QFETCH(QString, section);
        QFETCH(QString, typed);
        QFETCH(QString, code);
        search().OtherSectionID = section;
        // SearchListing takes the text by reference and overwrites it with the code it finds.
        QString text = typed;
        bool found = false;
        QVERIFY(!searchOpensList([&] { found = search().SearchListing(text, kind); }));
        QVERIFY(found);
        QCOMPARE(text, code);
        // Kind 1 is read from DoctorRecord, 21 from OtherRevenueRecord and any other kind here
        // from KLVExamRecord, and that record must hold the same code.
        const QString recorded = kind == 1    ? search().DoctorRecord.ResultCode
                                 : kind == 21 ? search().OtherRevenueRecord.ResultCode
                                              : search().KLVExamRecord.ResultCode;
        QCOMPARE(recorded, code);
    }

    // Nothing matches: False at once and not cancelled (the windows then say the code does not exist).
    void noMatchAnswersFalseWithoutAList_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("typed");
        const auto row = [](const char* rowName, int kind, const char* section, const char* typed) {
            QTest::newRow(rowName) << kind << QString::fromUtf8(section) << QString::fromUtf8(typed);
        };
        row("unknown exam", 25, "PA", "ZZ9");
        // OX001 is listed as an oxygen code, but section EQ is searched, so the section limits the
        // match.
        row("oxygen code under equipment", 21, "EQ", "OX001");
        // A PA exam searched under section MD is not found.
        row("exam of another department", 25, "MD", "PA001");
        row("unknown doctor", 1, "", "D999");
    }
    void noMatchAnswersFalseWithoutAList() {
        QFETCH(int, kind);
        QFETCH(QString, section);
        QFETCH(QString, typed);
        search().OtherSectionID = section;
        // Cancelled is set first, so the test shows that a plain no-match clears it, which keeps
        // it apart from Esc.
        search().Cancelled = true;
        QString text = typed;
        // found starts true, so a false can only come from the search.
        bool found = true;
        QVERIFY(!searchOpensList([&] { found = search().SearchListing(text, kind); }));
        QVERIFY(!found);
        QVERIFY(!search().Cancelled);
    }

    // "PU" starts two exams; typing on narrows the list to one and Enter picks it.
    void typingNarrowsAndEnterPicks() {
        search().OtherSectionID = QStringLiteral("PA");
        QString text = QStringLiteral("PU");
        int before = 0;
        int after = 0;
        bool found = false;
        QVERIFY(searchOpensList([&] { found = search().SearchListing(text, 25); },
                                [&](QWidget* list) {
                                    before = listedRows(list);
                                    // The box then holds PU followed by ls, which only one exam
                                    // still matches.
                                    QTest::keyClicks(searchBox(list), QStringLiteral("ls"));
                                    after = listedRows(list);
                                    QTest::keyClick(searchBox(list), Qt::Key_Return);
                                }));
        // Both counts are read inside the list while it is still open, two rows before typing and
        // one after.
        QCOMPARE(before, 2);
        QCOMPARE(after, 1);
        QVERIFY(found);
        // Enter picks the only row left, and text becomes its code.
        QCOMPARE(text, QStringLiteral("PA011"));
        const suite::KLVExamRecord& exam = search().KLVExamRecord;
        QCOMPARE(exam.KlvExam, QStringLiteral("PULSE OXIMETRY MONITORING (PER DAY)"));
        QCOMPARE(exam.Fixrate, QStringLiteral("Y"));
        // Every price the windows read, from the exam master (base 600).
        QCOMPARE(exam.RateA, 600.0);
        // Against the base of 600, C is 1.2 times it, F 0.8, H 1.25 and I 1.15, and the outpatient
        // rate equals the base.
        QCOMPARE(exam.RateC, 720.0);
        QCOMPARE(exam.RateF, 480.0);
        QCOMPARE(exam.RateH, 750.0);
        QCOMPARE(exam.RateI, 690.0);
        QCOMPARE(exam.Outpatient, 600.0);
    }

    // An empty text lists every doctor by last name; Down moves to the second and Enter picks it.
    void emptyTextListsAllAndDownMovesTheChoice() {
        QString text;
        int rows = 0;
        bool found = false;
        QVERIFY(searchOpensList([&] { found = search().SearchListing(text, 1); },
                                [&](QWidget* list) {
                                    rows = listedRows(list);
                                    // Down moves the choice from the first row to the second,
                                    // which in last-name order is CASTILLO's row, code D106.
                                    QTest::keyClick(searchBox(list), Qt::Key_Down);
                                    QTest::keyClick(searchBox(list), Qt::Key_Return);
                                }));
        // The demo data holds 8 doctors, and an empty text lists all of them.
        QCOMPARE(rows, 8);
        QVERIFY(found);
        QCOMPARE(text, QStringLiteral("D106"));
        QCOMPARE(search().DoctorRecord.LastName, QStringLiteral("CASTILLO"));
        QCOMPARE(search().DoctorRecord.FirstName, QStringLiteral("LOURDES"));
        QCOMPARE(search().DoctorRecord.MiddleName, QStringLiteral("RAMOS"));
    }

    void escClosesTheListAsCancelled() {
        search().OtherSectionID = QStringLiteral("OX");
        QString text;
        bool found = true;
        QVERIFY(searchOpensList([&] { found = search().SearchListing(text, 21); },
                                [](QWidget* list) { QTest::keyClick(searchBox(list), Qt::Key_Escape); }));
        QVERIFY(!found);
        QVERIFY(search().Cancelled);
        QCOMPARE(text, QString());
    }

    // Without the search mode a code opens the list too.
    void searchModeOffAlwaysLists() {
        search().SearchMode = false;
        search().OtherSectionID = QStringLiteral("EQ");
        QString text = QStringLiteral("EQ003");
        int rows = 0;
        bool found = false;
        QVERIFY(searchOpensList([&] { found = search().SearchListing(text, 21); },
                                [&](QWidget* list) {
                                    rows = listedRows(list);
                                    // Here Enter goes to the grid rather than the search box, so a
                                    // pick also works from the grid.
                                    QTest::keyClick(list->findChild<QTableView*>(QStringLiteral("grdList")),
                                                    Qt::Key_Return);
                                }));
        // With the mode off, even an exact code opens the list, with its one row.
        QCOMPARE(rows, 1);
        QVERIFY(found);
        const suite::OtherRevenueRecord& item = search().OtherRevenueRecord;
        QCOMPARE(item.ResultCode, QStringLiteral("EQ003"));
        QCOMPARE(item.OtherRevenue, QStringLiteral("PULSE OXIMETER RENTAL (PER DAY)"));
        QCOMPARE(item.Fixrate, QStringLiteral("N"));
        // Other revenues carry rates too, here A 200, F 160 and outpatient 210.
        QCOMPARE(item.RateA, 200.0);
        QCOMPARE(item.RateF, 160.0);
        QCOMPARE(item.Outpatient, 210.0);
    }

    // A wildcard typed in the search box is taken as the character it is.
    void wildcardsAreLiteral() {
        search().OtherSectionID = QStringLiteral("PA");
        QString text = QStringLiteral("%");
        bool found = true;
        // A % taken as a wildcard would match every PA exam and open the list; taken as the
        // character itself it matches none, so no list opens and found is false.
        QVERIFY(!searchOpensList([&] { found = search().SearchListing(text, 25); }));
        QVERIFY(!found);
    }

    // The towns keep their list: typed digits narrow it to the zip code, Enter picks.
    void townListPicksWithEnter() {
        QString text;
        bool found = false;
        QVERIFY(searchOpensList([&] { found = search().SearchListing(text, 0); },
                                [](QWidget* list) {
                                    // The digits narrow the town list to zip code 1100, and Enter
                                    // picks QUEZON CITY with that zip as its code.
                                    QTest::keyClicks(searchBox(list), QStringLiteral("1100"));
                                    QTest::keyClick(searchBox(list), Qt::Key_Return);
                                }));
        QVERIFY(found);
        QCOMPARE(search().AddressRecord.Town, QStringLiteral("QUEZON CITY"));
        QCOMPARE(search().AddressRecord.ResultCode, QStringLiteral("1100"));
    }

    // The patient lists of the radiology-style search (admissions, visits) by family name show at most 1000
    // rows and say so when more match; a name with exactly 1000 says nothing.
    void patientListSaysMoreMatched_data() {
        QTest::addColumn<bool>("inPatients");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("notice");
        // The notice names the list and writes the limit as 1,000 with a thousands separator.
        const QString more = QStringLiteral("First 1,000 %1; more match: narrow the search");
        QTest::newRow("admissions, more than shown") << true << 1005 << more.arg(QStringLiteral("admissions"));
        // Exactly 1000 stored rows is the boundary: all of them fit and no notice shows.
        QTest::newRow("admissions, all shown") << true << 1000 << QString();
        QTest::newRow("visits, more than shown") << false << 1001 << more.arg(QStringLiteral("visits"));
    }
    void patientListSaysMoreMatched() {
        QFETCH(bool, inPatients);
        QFETCH(int, stored);
        QFETCH(QString, notice);
        db::Connection& c = m_fixture->db();
        {
            // All the inserts run in one transaction, committed at the end, so the 1005 rows go in
            // as one write.
            db::Transaction tx(c);
            for (int i = 0; i < stored; ++i) {
                // Each added patient gets its own hospital number, 900000 plus its index, and an
                // admission or visit number made of a Z before it.
                const QString number = QString::number(900000 + i);
                c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) VALUES (?, ?, ?)"),
                          {number, QStringLiteral("ZUBIRI"), QStringLiteral("JUAN %1").arg(i)});
                c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..%1 (IdNum, HospNum, AdmDate) VALUES (?, ?, ?)")
                              .arg(inPatients ? QStringLiteral("tbPatient") : QStringLiteral("tbOutPatient")),
                          {QStringLiteral("Z%1").arg(number), number, QStringLiteral("2026-03-01 08:00:00")});
            }
            tx.commit();
        }
        int rows = 0;
        QString shownNotice;
        bool noticeVisible = false;
        QVERIFY(searchOpensList(
            [&] {
                session().RadioSearch->PatientListing(QStringLiteral("ZUBIRI"),
                                                      inPatients ? suite::InPatientList : suite::OutPatientList, true);
            },
            [&](QWidget* list) {
                rows = listedRows(list);
                // The notice label may be absent; then nothing is recorded and only an empty
                // expected notice passes.
                auto* label = list->findChild<QLabel*>(QStringLiteral("lblNotice"));
                if (label) {
                    shownNotice = label->text();
                    noticeVisible = !label->isHidden();
                }
                QTest::keyClick(searchBox(list), Qt::Key_Escape);
            }));
        // The list holds every match up to 1000, and exactly 1000 when more were stored.
        QCOMPARE(rows, std::min(stored, 1000));
        // A hidden notice counts as none, so text left on a hidden label does not pass as shown.
        QCOMPARE(noticeVisible ? shownNotice : QString(), notice);
    }

    void letterRatesByRoomClass_data() {
        QTest::addColumn<QString>("letter");
        QTest::addColumn<bool>("known");
        QTest::addColumn<double>("rate");
        const auto row = [](const char* rowName, const char* letter, bool known, double rate) {
            QTest::newRow(rowName) << QString::fromUtf8(letter) << known << rate;
        };
        row("A", "A", true, 1.0);
        row("I", "I", true, 9.0);
        // Only RateA and RateI are set, to 1 and 9, so the value returned shows which field a
        // letter chose; J, a small c, an empty text and two letters all give no value.
        row("J", "J", false, 0.0);
        row("small c", "c", false, 0.0);
        row("empty", "", false, 0.0);
        row("two letters", "AB", false, 0.0);
    }
    void letterRatesByRoomClass() {
        QFETCH(QString, letter);
        QFETCH(bool, known);
        QFETCH(double, rate);
        suite::ClassRates r;
        r.RateA = 1;
        r.RateI = 9;
        // byLetter's answer tests false when the letter names no rate and otherwise dereferences
        // to the rate.
        const auto got = r.byLetter(letter);
        QCOMPARE(bool(got), known);
        if (got)
            QCOMPARE(*got, rate);
    }
};

// QTEST_MAIN makes the application and runs each private slot, with init before it and cleanup
// after it.
QTEST_MAIN(TestCodeSearch)
#include "test_codesearch.moc"
