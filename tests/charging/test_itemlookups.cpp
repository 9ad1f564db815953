// The item look-ups that turn a typed code into a priced line, end to end on the demo database: the code
// search, the drug components, the pricing and the window's messages.

#include "charging/itemlookups.h"
#include "chargingsupport.h"
#include "common/holidaytoday.h"
#include "platform/forms/clock.h"

#include <QLineEdit>

using namespace chargingtest;
using namespace charging;

namespace {

// Builds the in-patient request most tests use. Profile and PatientType keep RequestContext's
// defaults, which these tests treat as the in-patient window, unlike outPatient below. The id
// number and room class letter are parameters so rows can choose a demo admission or an unusual
// class, e.g. otherRevenuePrice passes "Z".
RequestContext inPatient(const QString& idNum = QStringLiteral("250103"), const QString& letter = QStringLiteral("C")) {
    RequestContext c;
    c.IdNum = idNum;
    c.HospNum = QStringLiteral("100103");
    c.Room = QStringLiteral("305");
    c.RoomClassLetter = letter;
    return c;
}

// The out-patient request sets Profile to OutPatient and PatientType to "O". Only the id number
// varies; the class letter is fixed at "A", though assessmentExam overwrites it afterwards with
// the row's visit class.
RequestContext outPatient(const QString& idNum = QStringLiteral("310201B")) {
    RequestContext c;
    c.Profile = PricingProfile::OutPatient;
    c.PatientType = QStringLiteral("O");
    c.IdNum = idNum;
    c.HospNum = QStringLiteral("100115");
    c.Room = QStringLiteral("OPD");
    c.RoomClassLetter = QStringLiteral("A");
    return c;
}

// A grid line holding only a department and, optionally, a code, which the lookup is expected to
// complete. Tests compare whole lines, so every field set here is part of what a refused lookup
// must leave untouched.
ChargeLine lineOf(const QString& dept, const QString& code = QString()) {
    ChargeLine l;
    l[Dept] = dept;
    l[Code] = code;
    return l;
}

} // namespace

class TestItemLookups : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fixture;
    // Dereferences the fixture, so it is usable only between init and cleanup.
    db::Connection& db() { return m_fixture->db(); }

private Q_SLOTS:
    // Qt Test runs init before every test function and every data row, so each row works on its
    // own fixture from demoSession.
    void init() { m_fixture = demoSession(); }
    // Resetting the pointer destroys the fixture after each test or row, before the next init
    // builds a new one.
    void cleanup() { m_fixture.reset(); }

    // Baseline exam: the code is typed in lower case and stored as "PA001". A rate lock of "Y"
    // locks the price column. With quantity 1, Price, BasePrice and Amount all equal 1740.00, and
    // no message box appears.
    void examLineIsPriced() {
        // The responder records every message box shown while it is alive, so the test can assert
        // that none appeared.
        forms::test::ScriptedResponder answers;
        ChargeLine line = lineOf(QStringLiteral("PA"));
        // The arguments are the line to fill, the typed text, the request, the whole grid and the
        // index of the edited line in that grid; here the grid is just this line at index 0.
        const LookupResult r = LookupItemCode(line, QStringLiteral("pa001"), inPatient(), {line}, 0);
        QVERIFY(r.filled);
        QCOMPARE(r.rejected, std::optional<bool>(false));
        QCOMPARE(line[Code], QStringLiteral("PA001"));
        QCOMPARE(line[Description], QStringLiteral("ARTERIAL BLOOD GAS (ABG)"));
        QCOMPARE(line[Quantity], QStringLiteral("1"));
        QCOMPARE(line[Dept], QStringLiteral("PA"));
        QCOMPARE(line[RateLock], QStringLiteral("Y"));
        QCOMPARE(line[Price], QStringLiteral("1740.00"));
        QCOMPARE(line[BasePrice], QStringLiteral("1740.00"));
        QCOMPARE(line[Amount], QStringLiteral("1740.00"));
        QCOMPARE(r.priceColumn, ColumnLock::Lock);
        QVERIFY(!r.holidayRepriced);
        QVERIFY(answers.prompts().isEmpty());
    }

    // Counterpart of the baseline: an exam whose RateLock is "N" leaves the price column unlocked
    // so the user can type a price.
    void editablePriceOpensItsColumn() {
        ChargeLine line = lineOf(QStringLiteral("PA"));
        const LookupResult r = LookupItemCode(line, QStringLiteral("PA007"), inPatient(), {line}, 0);
        QCOMPARE(line[RateLock], QStringLiteral("N"));
        QCOMPARE(r.priceColumn, ColumnLock::Unlock);
    }

    // Each row gives the typed code, the single message expected and the column the cursor returns
    // to. Only an unknown code sends it back to Dept; the other two refusals keep it on Code.
    void refusals_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("column");
        const auto row = [](const char* rowName, const char* code, const char* message, int column) {
            QTest::newRow(rowName) << QString::fromUtf8(code) << QString::fromUtf8(message) << column;
        };
        row("restricted exam", "PA012",
            "Non-Emergency items cannot be charged for CASH-BASIS patient(s). Please "
            "proceed to Cash Assessment entry.",
            int(Code));
        row("already on another line", "PA002", "You have already entered that item code", int(Code));
        row("unknown code", "ZZ1", "Item Code does not exist.", int(Dept));
    }
    // A refused lookup must set rejected, show exactly one message titled "Message", and leave the
    // edited line equal to its copy in the grid.
    void refusals() {
        QFETCH(QString, code);
        QFETCH(QString, message);
        QFETCH(int, column);
        forms::test::ScriptedResponder answers;
        const ChargeLines lines{lineOf(QStringLiteral("PA"), QStringLiteral("PA002")), lineOf(QStringLiteral("PA"))};
        ChargeLine line = lines[1];
        const LookupResult r = LookupItemCode(line, code, inPatient(), lines, 1);
        QVERIFY(!r.filled);
        QCOMPARE(r.rejected, std::optional<bool>(true));
        QCOMPARE(r.nextColumn, std::optional<int>(column));
        QCOMPARE(answers.texts(), QStringList{message});
        QCOMPARE(answers.last().title, QStringLiteral("Message"));
        QCOMPARE(line, lines[1]);
    }

    // Correcting a line's code to the code it already holds is no duplicate; in a cash-basis grid (no blank
    // last line) the last line is compared too.
    void duplicatesSkipTheLineBeingEdited() {
        // Two filled lines and no blank last line, the cash-basis shape the comment above
        // describes.
        forms::test::ScriptedResponder answers;
        ChargeLines lines{lineOf(QStringLiteral("PA"), QStringLiteral("PA003")),
                          lineOf(QStringLiteral("PA"), QStringLiteral("PA001"))};
        ChargeLine corrected = lines[1];
        QVERIFY(LookupItemCode(corrected, QStringLiteral("PA001"), inPatient(), lines, 1).filled);
        ChargeLine first = lines[0];
        QVERIFY(!LookupItemCode(first, QStringLiteral("PA001"), inPatient(), lines, 0).filled);
        QCOMPARE(answers.texts(), QStringList{QStringLiteral("You have already entered that item code")});
    }

    // Closing the exam list: the in-patient window says "Doctor code not exist!", the out-patient one that
    // the code does not exist; both send the cursor back to the code.
    void closedExamList_data() {
        QTest::addColumn<bool>("in");
        QTest::addColumn<QString>("message");
        QTest::newRow("in-patient") << true << "Doctor code not exist!";
        QTest::newRow("out-patient") << false << "Item Code does not exist.";
    }
    // Nothing is typed here, so the lookup opens the exam list as a modal.
    void closedExamList() {
        QFETCH(bool, in);
        QFETCH(QString, message);
        forms::test::ScriptedResponder answers;
        ChargeLine line = lineOf(QStringLiteral("PA"));
        LookupResult r;
        // opensModal runs the first lambda and, while the modal is up, hands the list widget to
        // the second. Escape in its txtSearch box closes the list without a choice. The QVERIFY
        // checks that a modal did open.
        QVERIFY(opensModal([&] { r = LookupItemCode(line, QString(), in ? inPatient() : outPatient(), {line}, 0); },
                           [](QWidget* list) {
                               QTest::keyClick(list->findChild<QLineEdit*>(QStringLiteral("txtSearch")),
                                               Qt::Key_Escape);
                           }));
        // Closing the list counts as a rejection, and the cursor goes back to Code on both
        // windows.
        QCOMPARE(r.rejected, std::optional<bool>(true));
        QCOMPARE(r.nextColumn, std::optional<int>(Code));
        QCOMPARE(answers.texts(), QStringList{message});
    }

    // "MD" typed as a code picks a doctor from the list and makes the line a doctor's fee.
    void mdPicksADoctor_data() {
        QTest::addColumn<bool>("in");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("column");
        const auto row = [](const char* rowName, bool in, const char* typed, int column) {
            QTest::newRow(rowName) << in << QString::fromUtf8(typed) << column;
        };
        // The in-patient window accepts MD in any case and moves the cursor to Amount. The
        // out-patient rows accept only all capitals or all small letters and move it to Type.
        row("in-patient, any case", true, "Md", int(Amount));
        row("out-patient, capitals", false, "MD", int(Type));
        row("out-patient, small letters", false, "md", int(Type));
    }
    void mdPicksADoctor() {
        QFETCH(bool, in);
        QFETCH(QString, typed);
        QFETCH(int, column);
        ChargeLine line = lineOf(QStringLiteral("PA"));
        LookupResult r;
        // Typing "sant" filters the doctor list and Return takes the highlighted doctor.
        QVERIFY(opensModal([&] { r = LookupItemCode(line, typed, in ? inPatient() : outPatient(), {line}, 0); },
                           [](QWidget* list) {
                               auto* box = list->findChild<QLineEdit*>(QStringLiteral("txtSearch"));
                               QTest::keyClicks(box, QStringLiteral("sant"));
                               QTest::keyClick(box, Qt::Key_Return);
                           }));
        QVERIFY(r.filled);
        // The line starts in department PA and ends in MD, so picking a doctor also changes the
        // line's department.
        QCOMPARE(line[Dept], QStringLiteral("MD"));
        QCOMPARE(line[Code], QStringLiteral("D101"));
        QCOMPARE(line[Description], QStringLiteral("SANTIAGO,RAMON LEGASPI"));
        QCOMPARE(line[Quantity], QStringLiteral("1"));
        QCOMPARE(r.nextColumn, std::optional<int>(column));
    }

    // Any other mix of cases is an ordinary code on the out-patient window.
    void outPatientMdInMixedCaseIsACode() {
        forms::test::ScriptedResponder answers;
        ChargeLine line = lineOf(QStringLiteral("PA"));
        // opensModal returning false shows that no doctor list opened; "Md" goes through the
        // ordinary code search and is rejected as unknown.
        QVERIFY(!opensModal([&] { LookupItemCode(line, QStringLiteral("Md"), outPatient(), {line}, 0); }));
        QCOMPARE(answers.texts(), QStringList{QStringLiteral("Item Code does not exist.")});
    }

    // Equipment and oxygen take their rate lock from their own item, whatever exam was searched before.
    void otherRevenueRateLockIsItsOwn_data() {
        QTest::addColumn<QString>("examBefore");
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("rateLock");
        QTest::addColumn<int>("lock");
        const auto row = [](const char* rowName, const char* examBefore, const char* dept, const char* code,
                            const char* rateLock, int lock) {
            QTest::newRow(rowName) << QString::fromUtf8(examBefore) << QString::fromUtf8(dept)
                                   << QString::fromUtf8(code) << QString::fromUtf8(rateLock) << lock;
        };
        // Each row pairs an exam with the opposite rate lock: fixed PA001 with editable EQ003, and
        // editable PA007 with fixed OX001.
        row("editable equipment after a fixed exam", "PA001", "EQ", "EQ003", "N", int(ColumnLock::Unlock));
        row("fixed oxygen after an editable exam", "PA007", "OX", "OX001", "Y", int(ColumnLock::Lock));
    }
    void otherRevenueRateLockIsItsOwn() {
        QFETCH(QString, examBefore);
        QFETCH(QString, dept);
        QFETCH(QString, code);
        QFETCH(QString, rateLock);
        QFETCH(int, lock);
        ChargeLine exam = lineOf(QStringLiteral("PA"));
        // The exam is filled first so that any rate-lock state its search left behind would show
        // on the next line.
        QVERIFY(LookupItemCode(exam, examBefore, inPatient(), {exam}, 0).filled);
        ChargeLine line = lineOf(dept);
        // The grid now holds both lines, with the item at index 1.
        const LookupResult r = LookupItemCode(line, code, inPatient(), {exam, line}, 1);
        QVERIFY(r.filled);
        QCOMPARE(line[RateLock], rateLock);
        // Equipment and oxygen report their lock through amountColumn and leave priceColumn
        // Unchanged, whereas exams set priceColumn.
        QCOMPARE(int(r.amountColumn), lock);
        QCOMPARE(r.priceColumn, ColumnLock::Unchanged);
    }

    void otherRevenuePrice_data() {
        QTest::addColumn<bool>("in");
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("price");
        const auto row = [](const char* rowName, bool in, const char* idNum, const char* letter, const char* price) {
            QTest::newRow(rowName) << in << QString::fromUtf8(idNum) << QString::fromUtf8(letter)
                                   << QString::fromUtf8(price);
        };
        row("in-patient, class C", true, "250103", "C", "95.00");
        row("in-patient, class outside A to I", true, "250103", "Z", "0.00");
        // Rows named foundation price OX001 at 70.00 on both windows, while the other in-patient
        // and out-patient rows differ (95.00 and 85.00).
        row("in-patient foundation, setting off", true, "250108", "A", "70.00");
        row("out-patient", false, "310201B", "A", "85.00");
        row("out-patient foundation", false, "310206B", "A", "70.00");
    }
    void otherRevenuePrice() {
        QFETCH(bool, in);
        QFETCH(QString, idNum);
        QFETCH(QString, letter);
        QFETCH(QString, price);
        ChargeLine line = lineOf(QStringLiteral("OX"));
        const RequestContext context = in ? inPatient(idNum, letter) : outPatient(idNum);
        // With quantity 1, Amount equals Price.
        QVERIFY(LookupItemCode(line, QStringLiteral("OX001"), context, {line}, 0).filled);
        QCOMPARE(line[Price], price);
        QCOMPARE(line[Amount], price);
        QCOMPARE(line[Dept], QStringLiteral("OX"));
    }

    // On a holiday an exam line gets the holiday rate at once; equipment does not.
    void holidayRate() {
        // The test sets both the session flag and the day the holiday state was read to today.
        session().IsHolidayToday = true;
        // The day's holiday state, as the main window read it for today.
        modMain::HolidayStateDay() = Clock::today();
        // The holiday rate is 20 percent: 1740.00 × 1.20 = 2088.00, which becomes Price and
        // Amount. BasePrice keeps 1740.00, the rate before the holiday increase.
        settingsForWriting().HolidayRate = 20;
        ChargeLine line = lineOf(QStringLiteral("PA"));
        const LookupResult r = LookupItemCode(line, QStringLiteral("PA001"), inPatient(), {line}, 0);
        QVERIFY(r.holidayRepriced);
        // A repriced line sends the cursor to Type.
        QCOMPARE(r.nextColumn, std::optional<int>(Type));
        QCOMPARE(line[Price], QStringLiteral("2088.00"));
        QCOMPARE(line[Amount], QStringLiteral("2088.00"));
        QCOMPARE(line[BasePrice], QStringLiteral("1740.00"));
        ChargeLine equipment = lineOf(QStringLiteral("EQ"));
        // EQ001 on the same holiday keeps its price of 170.00 and is not flagged as repriced.
        QVERIFY(!LookupItemCode(equipment, QStringLiteral("EQ001"), inPatient(), {equipment}, 0).holidayRepriced);
        QCOMPARE(equipment[Price], QStringLiteral("170.00"));
    }

    // The same code and location give 32.00 to an in-patient and 30.00 to an out-patient.
    void drugByNumericCode_data() {
        QTest::addColumn<bool>("in");
        QTest::addColumn<QString>("price");
        QTest::newRow("in-patient price") << true << "32.00";
        QTest::newRow("out-patient price") << false << "30.00";
    }
    void drugByNumericCode() {
        QFETCH(bool, in);
        QFETCH(QString, price);
        ChargeLine line = lineOf(QStringLiteral("PH"));
        LookupResult r;
        // A numeric code is looked up directly, and the assertion requires that no drug list
        // opens.
        QVERIFY(!opensModal([&] {
            // LookupDrugOrSupply takes the line, the typed text, the stock location and the
            // request. It gets no grid, so no duplicate check is exercised here.
            r = LookupDrugOrSupply(line, QStringLiteral("10001"), QStringLiteral("20"),
                                   in ? inPatient() : outPatient());
        }));
        QVERIFY(r.filled);
        QCOMPARE(line[Code], QStringLiteral("10001"));
        QCOMPARE(line[Description], QStringLiteral("VENTOLIN NEBULES 2.5MG/2.5ML"));
        QCOMPARE(line[Price], price);
        QCOMPARE(line[BasePrice], price);
        // The location argument is written into LocationID.
        QCOMPARE(line[LocationID], QStringLiteral("20"));
        QCOMPARE(line[Quantity], QStringLiteral("1"));
        // Unlike an exam line, a drug line leaves Amount empty and sends the cursor to Type.
        QCOMPARE(line[Amount], QString());
        QCOMPARE(r.nextColumn, std::optional<int>(Type));
    }

    // A name opens the drug list; the item picked there is the line's.
    void drugByNameOpensTheList() {
        ChargeLine line = lineOf(QStringLiteral("CS"));
        LookupResult r;
        QVERIFY(opensModal(
            [&] { r = LookupDrugOrSupply(line, QStringLiteral("NASAL"), QStringLiteral("21"), inPatient()); },
            [](QWidget* list) {
                // Return with nothing typed in the search box takes the list's current item, here
                // 20002.
                QTest::keyClick(list->findChild<QLineEdit*>(QStringLiteral("txtSearch")), Qt::Key_Return);
            }));
        QVERIFY(r.filled);
        QCOMPARE(line[Code], QStringLiteral("20002"));
        QCOMPARE(line[Price], QStringLiteral("55.00"));
    }

    void drugRefusals_data() {
        QTest::addColumn<bool>("in");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        const auto row = [](const char* rowName, bool in, const char* code, const char* location, const char* message,
                            const char* title) {
            QTest::newRow(rowName) << in << QString::fromUtf8(code) << QString::fromUtf8(location)
                                   << QString::fromUtf8(message) << QString::fromUtf8(title);
        };
        // Item 10001 is found at location 20 in drugByNumericCode but refused at 21 with the same
        // message as an unknown code. An inactive item gets its own text under the title
        // "Message".
        row("not found", true, "99999", "20", "Item not found on file.", "Pulmonary Section");
        row("not stocked there", true, "10001", "21", "Item not found on file.", "Pulmonary Section");
        row("inactive", true, "10008", "20", "Record is inactive...please reenter...", "Message");
    }
    void drugRefusals() {
        QFETCH(bool, in);
        QFETCH(QString, code);
        QFETCH(QString, location);
        QFETCH(QString, message);
        QFETCH(QString, title);
        // The program title is set so rows whose message box carries no title can be compared
        // against it.
        forms::setProgramTitle(QStringLiteral("Pulmonary Section"));
        forms::test::ScriptedResponder answers;
        ChargeLine line = lineOf(QStringLiteral("PH"));
        const ChargeLine before = line;
        QVERIFY(!LookupDrugOrSupply(line, code, location, in ? inPatient() : outPatient()).filled);
        QCOMPARE(answers.texts(), QStringList{message});
        // An empty box title falls back to the program title, so "Pulmonary Section" matches a box
        // shown under the program's name.
        QCOMPARE(answers.last().title.isEmpty() ? forms::programTitle() : answers.last().title, title);
        // Every refusal here leaves the line exactly as it was.
        QCOMPARE(line, before);
    }

    // With AllowZeroOnHand the out-patient window refuses an item out of stock and empties its location.
    void outOfStock() {
        // The responder is created after the setting is written.
        settingsForWriting().AllowZeroOnHand = true;
        forms::test::ScriptedResponder answers;
        ChargeLine line = lineOf(QStringLiteral("CS"));
        // Location and description are filled beforehand so the test can show that the refusal
        // clears them.
        line[LocationID] = QStringLiteral("21");
        line[Description] = QStringLiteral("PULMO SUPPLIES");
        QVERIFY(!LookupDrugOrSupply(line, QStringLiteral("20003"), QStringLiteral("21"), outPatient()).filled);
        QCOMPARE(answers.texts(), QStringList{QStringLiteral("OXYGEN FACE MASK WITH TUBING has no stocks left. The "
                                                             "system can't process the specified item.")});
        // The refusal is partial: the typed code stays on the line, while LocationID and
        // Description are emptied.
        QCOMPARE(line[Code], QStringLiteral("20003"));
        QCOMPARE(line[LocationID], QString());
        QCOMPARE(line[Description], QString());
        // The in-patient window does not look at the stock.
        ChargeLine admitted = lineOf(QStringLiteral("CS"));
        // The same item at the same location is accepted for an in-patient, with AllowZeroOnHand
        // still on.
        QVERIFY(LookupDrugOrSupply(admitted, QStringLiteral("20003"), QStringLiteral("21"), inPatient()).filled);
    }

    // A dialysis-classified drug off the formulary asks a PHIC patient's request; No refuses the line.
    void formularyQuestion_data() {
        QTest::addColumn<forms::Answer>("answer");
        QTest::addColumn<bool>("filled");
        QTest::newRow("proceed") << forms::Answer::Yes << true;
        QTest::newRow("refuse") << forms::Answer::No << false;
    }
    void formularyQuestion() {
        QFETCH(forms::Answer, answer);
        QFETCH(bool, filled);
        // The formulary question depends on ActivatePNF; this test turns it on.
        settingsForWriting().ActivatePNF = true;
        forms::test::ScriptedResponder answers;
        // The scripted answer is given to the question the lookup asks.
        answers.answer(answer);
        ChargeLine line = lineOf(QStringLiteral("PH"));
        // Price starts at 1.00 so the refuse row can show that the price is emptied rather than
        // left as it was.
        line[Price] = QStringLiteral("1.00");
        QCOMPARE(
            LookupDrugOrSupply(line, QStringLiteral("10007"), QStringLiteral("20"), inPatient(QStringLiteral("250101")))
                .filled,
            filled);
        QCOMPARE(answers.texts(),
                 QStringList{QStringLiteral("EPOETIN ALFA 4000IU is not under PNF List. Do you want to Proceed?")});
        QCOMPARE(line[Code], QStringLiteral("10007"));
        // Yes gives the item's price of 1350.00; No leaves the code but an empty price.
        QCOMPARE(line[Price], filled ? QStringLiteral("1350.00") : QString());
        // A patient who is no PHIC member is not asked.
        answers.clear();
        ChargeLine other = lineOf(QStringLiteral("PH"));
        QVERIFY(LookupDrugOrSupply(other, QStringLiteral("10007"), QStringLiteral("20"),
                                   inPatient(QStringLiteral("250102")))
                    .filled);
        QVERIFY(answers.prompts().isEmpty());
        // Nor are late charges.
        RequestContext late = inPatient(QStringLiteral("250101"));
        // The same patient as the asked case, with only LateCharges changed.
        late.LateCharges = true;
        ChargeLine lateLine = lineOf(QStringLiteral("PH"));
        QVERIFY(LookupDrugOrSupply(lateLine, QStringLiteral("10007"), QStringLiteral("20"), late).filled);
        QVERIFY(answers.prompts().isEmpty());
    }

    // At site QVLB a company account pays the company price; where that is missing, the item's own selling
    // price, never the price of the item before.
    void companyPriceAtQvlb() {
        // ClientName selects the company-price path the comment above describes.
        settingsForWriting().ClientName = QStringLiteral("QVLB");
        ChargeLine first = lineOf(QStringLiteral("PH"));
        QVERIFY(LookupDrugOrSupply(first, QStringLiteral("10001"), QStringLiteral("20"),
                                   outPatient(QStringLiteral("310203B")))
                    .filled);
        QCOMPARE(first[Price], QStringLiteral("36.00"));
        // For the rest of this scope, sp_Get_CompanyPrice returns no rows, only its two columns,
        // so 10002 has no company price.
        ProcedureOverride noCompanyPrice("Inventory..sp_Get_CompanyPrice", [](db::Connection&, const QVariantList&) {
            return db::Recordset({QStringLiteral("CompanyPrice"), QStringLiteral("ItemID")}, {});
        });
        ChargeLine second = lineOf(QStringLiteral("PH"));
        QVERIFY(LookupDrugOrSupply(second, QStringLiteral("10002"), QStringLiteral("20"),
                                   outPatient(QStringLiteral("310203B")))
                    .filled);
        // Without a company price the line gets 10002's own selling price, 60.00, and not the
        // 36.00 of the line before.
        QCOMPARE(second[Price], QStringLiteral("60.00"));
        // A personal account pays the selling price.
        ChargeLine personal = lineOf(QStringLiteral("PH"));
        QVERIFY(LookupDrugOrSupply(personal, QStringLiteral("10001"), QStringLiteral("20"),
                                   inPatient(QStringLiteral("250101")))
                    .filled);
        // This account gets 32.00, the same in-patient price drugByNumericCode expects for 10001.
        QCOMPARE(personal[Price], QStringLiteral("32.00"));
    }

    // With the socialized-pricing switch the admission number goes with the search.
    void socializedPrice() {
        RequestContext context = inPatient();
        // With the switch on, 10001 costs 24.00 instead of the usual in-patient 32.00.
        context.SocializedPricing = true;
        ChargeLine line = lineOf(QStringLiteral("PH"));
        QVERIFY(LookupDrugOrSupply(line, QStringLiteral("10001"), QStringLiteral("20"), context).filled);
        QCOMPARE(line[Price], QStringLiteral("24.00"));
    }

    void assessmentExam_data() {
        QTest::addColumn<bool>("in");
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QString>("visitClass");
        QTest::addColumn<QString>("amount");
        const auto row = [](const char* rowName, bool in, const char* idNum, const char* visitClass,
                            const char* amount) {
            QTest::newRow(rowName) << in << QString::fromUtf8(idNum) << QString::fromUtf8(visitClass)
                                   << QString::fromUtf8(amount);
        };
        // The row names give the rate column used. In-patient rows pass an empty visit class,
        // while out-patient rows choose between RateC and RateD by class.
        row("in-patient: RateA", true, "250103", "", "1450.00");
        row("special admission: RateF", true, "250109", "", "1160.00");
        row("out-patient class I: RateC", false, "310201B", "I", "1740.00");
        row("out-patient other class: RateD", false, "310201B", "A", "1885.00");
    }
    void assessmentExam() {
        QFETCH(bool, in);
        QFETCH(QString, idNum);
        QFETCH(QString, visitClass);
        QFETCH(QString, amount);
        // RoomClassLetter is replaced by the row's visit class, so the in-patient rows run with an
        // empty letter.
        RequestContext context = in ? inPatient(idNum) : outPatient(idNum);
        context.RoomClassLetter = visitClass;
        ChargeLine line = lineOf(QStringLiteral("PA"));
        // LookupAssessmentExam takes the same arguments as LookupItemCode, including the grid and
        // the edited index.
        QVERIFY(LookupAssessmentExam(line, QStringLiteral("PA001"), context, {line}, 0).filled);
        QCOMPARE(line[Code], QStringLiteral("PA001"));
        // Only the code and Amount are checked: 1740.00, 1885.00, 1450.00 or 1160.00 depending on
        // the row.
        QCOMPARE(line[Amount], amount);
    }

    void assessmentExamOnAnotherLine() {
        forms::test::ScriptedResponder answers;
        const ChargeLines lines{lineOf(QStringLiteral("PA"), QStringLiteral("PA001")), lineOf(QStringLiteral("PA"))};
        ChargeLine line = lines[1];
        const LookupResult r = LookupAssessmentExam(line, QStringLiteral("PA001"), inPatient(), lines, 1);
        QVERIFY(!r.filled);
        // Here the refusal asks for the current cell to be emptied. The message is titled
        // "Assessment" and shows the exclamation icon.
        QVERIFY(r.emptyCurrentCell);
        QCOMPARE(answers.texts(), QStringList{QStringLiteral("Exam already selected.")});
        QCOMPARE(answers.last().title, QStringLiteral("Assessment"));
        QCOMPARE(answers.last().icon, forms::Icon::Exclamation);
        // Searched in the line's own department: no exam is a doctor's fee.
        ChargeLine fee = lineOf(QStringLiteral("MD"));
        // The exam is searched in the line's own MD department, where PA001 is not found.
        QVERIFY(!LookupAssessmentExam(fee, QStringLiteral("PA001"), inPatient(), {fee}, 0).filled);
    }

    void readerDoctor() {
        ChargeLine line = lineOf(QStringLiteral("MD"));
        // LookupReaderDoctor takes only the line and the typed code.
        LookupResult r = LookupReaderDoctor(line, QStringLiteral("D102"));
        QVERIFY(r.filled);
        QCOMPARE(line[Code], QStringLiteral("D102"));
        QCOMPARE(line[Description], QStringLiteral("VILLANUEVA,CORAZON"));
        // The price fields are set to "0", without decimals, and the price column is unlocked for
        // a fee to be typed.
        QCOMPARE(line[Price], QStringLiteral("0"));
        QCOMPARE(line[Amount], QStringLiteral("0"));
        QCOMPARE(line[Quantity], QStringLiteral("1"));
        QCOMPARE(line[BasePrice], QStringLiteral("0"));
        QCOMPARE(r.priceColumn, ColumnLock::Unlock);
    }

    // A closed doctor list says so and still opens the fee of a doctor's-fee line.
    void readerDoctorListClosed() {
        forms::test::ScriptedResponder answers;
        ChargeLine line = lineOf(QStringLiteral("MD"));
        LookupResult r;
        // An empty code opens the doctor list; Escape closes it without a choice.
        QVERIFY(opensModal([&] { r = LookupReaderDoctor(line, QString()); },
                           [](QWidget* list) {
                               QTest::keyClick(list->findChild<QLineEdit*>(QStringLiteral("txtSearch")),
                                               Qt::Key_Escape);
                           }));
        QVERIFY(!r.filled);
        // Even when refused, the price column is unlocked, as the comment above says.
        QCOMPARE(r.priceColumn, ColumnLock::Unlock);
        QCOMPARE(answers.texts(), QStringList{QStringLiteral("Invalid Doctor!")});
        QCOMPARE(answers.last().title, QStringLiteral("Invalid Code"));
    }
};

// QTEST_MAIN supplies main() for this test class. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestItemLookups)
#include "test_itemlookups.moc"
