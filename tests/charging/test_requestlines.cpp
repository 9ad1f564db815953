// The request window's item grid, typed with the keyboard on the demo data: an exam priced for each rate
// class through the cascade, the doctor's fee, oxygen and medicine lines, duplicates, the quantity,
// price and amount checks at entry, which cells each line opens, and the entry checks of the save buttons.

#include "common/sessionstate.h"
#include "requestsupport.h"

using namespace chargingtest;
using namespace requesttest;
using charging::ChargeLine;

class TestRequestLines : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fixture;
    db::Connection& db() { return m_fixture->db(); }

private Q_SLOTS:
    void init() { m_fixture = requestSession(); }
    void cleanup() { m_fixture.reset(); }

    // "PA001" typed for admissions of each rate class: the class rate, the international company's rate,
    // the intensive-care rate and the foundation's rate (the demo sets IsInterNationalRate, isAllowICURate
    // and IsVelanto).
    void examPricedByRateClass_data() {
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QString>("price");
        QTest::newRow("class A") << "250101"
                                 << "1450.00";
        QTest::newRow("class B") << "250102"
                                 << "1595.00";
        QTest::newRow("class C, an HMO without HMO pricing") << "250103"
                                                             << "1740.00";
        QTest::newRow("class D, international company") << "250104"
                                                        << "2320.00";
        QTest::newRow("class E") << "250105"
                                 << "2103.00";
        QTest::newRow("intensive care") << "250106"
                                        << "2320.00";
        QTest::newRow("foundation patient") << "250108"
                                            << "1160.00";
    }
    void examPricedByRateClass() {
        QFETCH(QString, idNum);
        QFETCH(QString, price);
        forms::test::ScriptedResponder answers; // a same-day charge notice, where one is due
        ChargeLine line;
        QString gross;
        int col = -1;
        withRequest(ordinary(idNum), [&](frmRequest& w) {
            Tessellon::ctlGrid* g = grid(&w);
            typeCell(g, QStringLiteral("pa"));
            QCOMPARE(g->Col(), int(charging::Code));
            typeCell(g, QStringLiteral("PA001"));
            col = g->Col();
            line = lineAt(&w, 1);
            gross = text(&w, "txtGross");
        });
        QCOMPARE(line.Dept, QStringLiteral("PA"));
        QCOMPARE(line.Description, QStringLiteral("ARTERIAL BLOOD GAS (ABG)"));
        QCOMPARE(line.Price, price);
        QCOMPARE(line.BasePrice, price);
        QCOMPARE(line.Amount, price);
        QCOMPARE(line.Quantity, QStringLiteral("1"));
        QCOMPARE(col, int(charging::Type));
        QCOMPARE(gross, grouped(price));
    }

    // A doctor's fee (its price typed), oxygen by the room's class, and a medicine by its quantity.
    void otherKindsOfLine() {
        forms::test::ScriptedResponder answers;
        QList<ChargeLine> lines;
        QString gross;
        withRequest(ordinary(QStringLiteral("250102")), [&](frmRequest& w) {
            Tessellon::ctlGrid* g = grid(&w);
            typeCell(g, QStringLiteral("MD"));
            typeCell(g, QStringLiteral("D102"));
            QVERIFY(!g->IsCellLocked(1, charging::Price));
            enterUntil(g, charging::Price);
            typeCell(g, QStringLiteral("500"));
            enterUntil(g, charging::Dept);
            typeLine(g, QStringLiteral("OX"), QStringLiteral("OX001"));
            typeLine(g, QStringLiteral("PH"), QStringLiteral("10001"), QStringLiteral("2"));
            for (int r = 1; r <= 3; ++r)
                lines << lineAt(&w, r);
            gross = text(&w, "txtGross");
        });
        QCOMPARE(lines[0].Dept, QStringLiteral("MD"));
        QCOMPARE(lines[0].Description, QStringLiteral("VILLANUEVA,CORAZON"));
        QCOMPARE(lines[0].Price, QStringLiteral("500.00"));
        QCOMPARE(lines[0].Amount, QStringLiteral("500.00"));
        QCOMPARE(lines[1].Code, QStringLiteral("OX001"));
        QCOMPARE(lines[1].Price, QStringLiteral("90.00"));
        QCOMPARE(lines[1].Amount, QStringLiteral("90.00"));
        QCOMPARE(lines[2].Description, QStringLiteral("VENTOLIN NEBULES 2.5MG/2.5ML"));
        QCOMPARE(lines[2].LocationID, QStringLiteral("20"));
        QCOMPARE(lines[2].Price, QStringLiteral("32.00"));
        QCOMPARE(lines[2].Amount, QStringLiteral("64.00"));
        QCOMPARE(gross, QStringLiteral("654.00"));
    }

    // The same exam twice: typed as the first line's code it is refused at once (and the emptied code
    // offers the exam list); typed another way, the exam found is refused by the look-up.
    void duplicateRefused_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("the same code") << "PA001"
                                       << QStringList{"You have already entered that item.", "Doctor code not exist!"};
        QTest::newRow("the same exam, typed in small letters")
            << "pa001" << QStringList{"You have already entered that item code"};
    }
    void duplicateRefused() {
        QFETCH(QString, typed);
        QFETCH(QStringList, messages);
        forms::test::ScriptedResponder answers;
        ChargeLine second;
        withRequest(ordinary(QStringLiteral("250103")), [&](frmRequest& w) {
            Tessellon::ctlGrid* g = grid(&w);
            typeLine(g, QStringLiteral("PA"), QStringLiteral("PA001"));
            answers.clear();
            typeCell(g, QStringLiteral("PA"));
            opensModal([&] { typeCell(g, typed); }, [](QWidget* list) { list->close(); });
            second = lineAt(&w, 2);
            // The refused code waits to be typed again; moving on goes back to the department.
            QCOMPARE(g->Col(), int(charging::Code));
            QTest::keyClick(g, Qt::Key_Return);
            QCOMPARE(g->Col(), int(charging::Dept));
        });
        QCOMPARE(answers.texts(), messages);
        QCOMPARE(answers.last().title, QStringLiteral("Message"));
        QVERIFY(second.Amount.isEmpty());
        QVERIFY(second.Code.isEmpty() || second.Code == typed);
    }

    // A quantity is a whole number from 1 to 32767, checked as it is typed: a refused one keeps the cell
    // open with what was typed and leaves the amount as it was. Text that is no plain number is refused as
    // it stands, never read for the digits in it ("1e999" is not 1999); a quantity whose amount would pass
    // the highest amount is refused too.
    void quantityCheckedAtEntry_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal"); // empty: taken
        QTest::addColumn<QString>("amount");
        const QString quantity = QStringLiteral("Please enter the quantity as a whole number from 1 to 32767.");
        QTest::newRow("three") << "3" << "" << "4350.00";
        QTest::newRow("zero") << "0" << quantity << "1450.00";
        QTest::newRow("a half") << "2.5" << quantity << "1450.00";
        QTest::newRow("too many") << "40000" << quantity << "1450.00";
        QTest::newRow("an exponent") << "1e999" << quantity << "1450.00";
        QTest::newRow("a typographic minus") << QStringLiteral("\u22125") << quantity << "1450.00";
        QTest::newRow("grouped by thousands") << "1,000" << "" << "1450000.00";
        QTest::newRow("a decimal comma") << "1,5" << quantity << "1450.00";
        QTest::newRow("commas between digits") << "1,2,3" << quantity << "1450.00";
        QTest::newRow("letters among the digits") << "12x" << quantity << "1450.00";
        QTest::newRow("an amount past the highest")
            << "7000" << "The line's amount would pass 9,999,999.99. Please check the quantity and the price."
            << "1450.00";
    }
    void quantityCheckedAtEntry() {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(QString, amount);
        const bool taken = refusal.isEmpty();
        forms::test::ScriptedResponder answers;
        QString shown;
        withRequest(ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            Tessellon::ctlGrid* g = grid(&w);
            typeCell(g, QStringLiteral("PA"));
            typeCell(g, QStringLiteral("PA001"));
            enterUntil(g, charging::Quantity);
            answers.clear();
            forms::test::typeText(g, typed);
            QTest::keyClick(g, Qt::Key_Return);
            QCOMPARE(g->isEditing(), !taken);
            QCOMPARE(g->CellText(1, charging::Amount), amount);
            // A grouped quantity is charged and kept as the number it is.
            QCOMPARE(g->CellText(1, charging::Quantity), taken ? QString(typed).remove(u',') : QStringLiteral("1"));
            if (!taken) {
                // The edit stays open with the text as typed.
                for (QLineEdit* editor : g->findChildren<QLineEdit*>())
                    if (editor->isVisible())
                        shown = editor->text();
                QTest::keyClick(g, Qt::Key_Escape);
            }
        });
        QCOMPARE(answers.texts(), taken ? QStringList() : QStringList{refusal});
        if (!taken)
            QCOMPARE(shown, typed);
    }

    // Price and Amount open for the line whose own mark or department says so, never for the whole column.
    void priceAndAmountOpenPerLine() {
        forms::test::ScriptedResponder answers;
        withRequest(ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            Tessellon::ctlGrid* g = grid(&w);
            typeLine(g, QStringLiteral("PA"), QStringLiteral("PA007"));
            typeLine(g, QStringLiteral("PA"), QStringLiteral("PA001"));
            QCOMPARE(g->CellText(1, charging::RateLock), QStringLiteral("N"));
            QCOMPARE(g->CellText(2, charging::RateLock), QStringLiteral("Y"));
            g->setFocus();
            g->setRow(1);
            g->setCol(charging::Price);
            QVERIFY(!g->IsCellLocked(1, charging::Price));
            QVERIFY(!g->IsCellLocked(1, charging::Amount));
            QVERIFY(g->IsCellLocked(2, charging::Price));
            QVERIFY(g->IsCellLocked(2, charging::Amount));
            // The editable line's new price charges its quantity at once.
            QTest::keyClick(g, Qt::Key_F2);
            QTest::keyClick(g, Qt::Key_A, Qt::ControlModifier);
            typeCell(g, QStringLiteral("400"));
            QCOMPARE(g->CellText(1, charging::Price), QStringLiteral("400.00"));
            QCOMPARE(g->CellText(1, charging::Amount), QStringLiteral("400.00"));
            QCOMPARE(text(&w, "txtGross"), QStringLiteral("1,850.00"));
            // The other line's price takes no typing.
            g->setRow(2);
            g->setCol(charging::Price);
            QTest::keyClicks(g, QStringLiteral("9"));
            QVERIFY(!g->isEditing());
            QCOMPARE(g->CellText(2, charging::Price), QStringLiteral("1450.00"));
        });
    }

    // A department typed over a priced line: another department takes the line's item away (code, price,
    // quantity, amount, rate mark and reader) for the code to be looked up there; the same department, in
    // any case, keeps it.
    void departmentRetypedOverAnItem_data() {
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("retyped");
        QTest::addColumn<bool>("kept");
        QTest::newRow("medicine as the section's") << "PH"
                                                   << "10001"
                                                   << "PA" << false;
        QTest::newRow("exam as a doctor's fee") << "PA"
                                                << "PA001"
                                                << "MD" << false;
        QTest::newRow("editable exam as oxygen") << "PA"
                                                 << "PA007"
                                                 << "OX" << false;
        QTest::newRow("exam as itself") << "PA"
                                        << "PA001"
                                        << "pa" << true;
        QTest::newRow("medicine as itself") << "PH"
                                            << "10001"
                                            << "PH" << true;
    }
    void departmentRetypedOverAnItem() {
        QFETCH(QString, dept);
        QFETCH(QString, code);
        QFETCH(QString, retyped);
        QFETCH(bool, kept);
        forms::test::ScriptedResponder answers;
        withRequest(ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            Tessellon::ctlGrid* g = grid(&w);
            typeLine(g, dept, code);
            const ChargeLine typed = lineAt(&w, 1);
            QVERIFY(!typed.Amount.isEmpty());
            const QString gross = text(&w, "txtGross");
            g->setRow(1);
            g->setCol(charging::Dept);
            typeCell(g, retyped);
            const ChargeLine now = lineAt(&w, 1);
            QCOMPARE(now.Dept, retyped.toUpper());
            if (kept) {
                for (int c :
                     {charging::RateLock, charging::Code, charging::Price, charging::Quantity, charging::Amount})
                    QCOMPARE(now[c], typed[c]);
                QCOMPARE(text(&w, "txtGross"), gross);
                return;
            }
            for (int c : {charging::RateLock, charging::Code, charging::Price, charging::Quantity, charging::Amount,
                          charging::ReaderID, charging::BasePrice})
                QVERIFY2(now[c].isEmpty(), qPrintable(QString::number(c) + u' ' + now[c]));
            QCOMPARE(text(&w, "txtGross"), QStringLiteral("0.00"));
        });
    }

    // F3 takes the line and its amount away; on the line being typed it empties it.
    void deletingALine() {
        forms::test::ScriptedResponder answers;
        withRequest(ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            Tessellon::ctlGrid* g = grid(&w);
            typeLine(g, QStringLiteral("PA"), QStringLiteral("PA001"));
            typeLine(g, QStringLiteral("PH"), QStringLiteral("10001"));
            QCOMPARE(text(&w, "txtGross"), QStringLiteral("1,482.00"));
            g->setRow(1);
            QTest::keyClick(g, Qt::Key_F3);
            QCOMPARE(g->CellText(1, charging::Code), QStringLiteral("10001"));
            QCOMPARE(text(&w, "txtGross"), QStringLiteral("32.00"));
            g->setRow(2);
            typeCell(g, QStringLiteral("PA"));
            QTest::keyClick(g, Qt::Key_F3);
            QCOMPARE(lineAt(&w, 2), ChargeLine());
            QCOMPARE(text(&w, "txtGross"), QStringLiteral("32.00"));
        });
    }

    // Esc takes back a cell's edit; pressed again it leaves the window and its lines as they are.
    void escapeKeepsTheLines() {
        forms::test::ScriptedResponder answers;
        bool open = false;
        withRequest(ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            Tessellon::ctlGrid* g = grid(&w);
            typeLine(g, QStringLiteral("PA"), QStringLiteral("PA001"));
            QTest::keyClicks(g, QStringLiteral("PH"));
            QTest::keyClick(g, Qt::Key_Escape);
            QTest::keyClick(g, Qt::Key_Escape);
            open = w.isVisible();
            QCOMPARE(g->CellText(1, charging::Code), QStringLiteral("PA001"));
        });
        QVERIFY(open);
    }

    // An amount below the price is set back to the price.
    void amountBelowThePrice() {
        forms::test::ScriptedResponder answers;
        withRequest(ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            Tessellon::ctlGrid* g = grid(&w);
            typeCell(g, QStringLiteral("PA"));
            typeCell(g, QStringLiteral("PA010"));
            enterUntil(g, charging::Amount);
            QCOMPARE(g->Col(), int(charging::Amount));
            answers.clear();
            QTest::keyClick(g, Qt::Key_Backspace);
            typeCell(g, QStringLiteral("100"));
            QCOMPARE(g->CellText(1, charging::Amount), QStringLiteral("320.00"));
        });
        QCOMPARE(answers.texts(), QStringList{"You cannot enter amount lesser than the price."});
    }

    // A department the revenue table does not know is emptied, and the cursor stays on it.
    void unknownDepartment() {
        forms::test::ScriptedResponder answers;
        withRequest(ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            Tessellon::ctlGrid* g = grid(&w);
            typeCell(g, QStringLiteral("ZZ"));
            QCOMPARE(g->CellText(1, charging::Dept), QString());
            QCOMPARE(g->Col(), int(charging::Dept));
            typeCell(g, QStringLiteral("PA"));
            QCOMPARE(g->Col(), int(charging::Code));
            QCOMPARE(g->CellText(1, charging::Description), QStringLiteral("PULMONARY / RESPIRATORY CARE"));
        });
        QCOMPARE(answers.texts(), QStringList{"Item does not exists."});
    }

    // The entry checks of Save, in order; each stops the save with its message and keeps the window open.
    void entryChecks_data() {
        QTest::addColumn<QString>("doctor");
        QTest::addColumn<QStringList>("line"); // Dept, Code, Description, Amount
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::newRow("no requesting doctor")
            << "" << QStringList{"PA", "PA001", "ABG", "1450.00"} << "Incomplete Data. Enter requesting doctor."
            << "Message";
        // The three without a title of their own show the program's title.
        QTest::newRow("a description alone")
            << "D101" << QStringList{"", "", "ABG", ""} << "Please check your entry for RevenueID and Code."
            << "";
        QTest::newRow("a code without department")
            << "D101" << QStringList{"", "PA001", "ABG", ""} << "RevenueID is Missing. Please check your entry."
            << "";
        QTest::newRow("a department without code")
            << "D101" << QStringList{"PA", "", "ABG", ""} << "Code is Missing. Please check your entry."
            << "";
        QTest::newRow("a zero amount") << "D101" << QStringList{"PA", "PA001", "ABG", "0.00"}
                                       << "You cannot post zero amount. Please check your entry."
                                       << "Message";
        QTest::newRow("an amount of letters") << "D101" << QStringList{"PA", "PA001", "ABG", "ABC"}
                                              << "You cannot post zero amount. Please check your entry."
                                              << "Message";
    }
    void entryChecks() {
        QFETCH(QString, doctor);
        QFETCH(QStringList, line);
        QFETCH(QString, message);
        QFETCH(QString, title);
        forms::test::ScriptedResponder answers;
        const int before = db().scalar(QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoMaster")).toInt();
        bool open = false;
        withRequest(ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            child<QLineEdit>(&w, "txtDoctorID")->setText(doctor);
            child<QLineEdit>(&w, "txtDoctor")->setText(doctor.isEmpty() ? QString() : QStringLiteral("DR. X"));
            Tessellon::ctlGrid* g = grid(&w);
            const int cols[] = {charging::Dept, charging::Code, charging::Description, charging::Amount};
            for (int i = 0; i < 4; ++i)
                g->SetCellText(1, cols[i], line[i]);
            QTest::mouseClick(child<QPushButton>(&w, "cmdSave"), Qt::LeftButton);
            open = w.isVisible();
            QCOMPARE(g->CellText(1, charging::Description), line[2]);
        });
        QVERIFY(open);
        QCOMPARE(answers.texts(), QStringList{message});
        QCOMPARE(answers.last().title, title.isEmpty() ? forms::programTitle() : title);
        QCOMPARE(answers.last().icon, forms::Icon::Information);
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoMaster")).toInt(), before);
    }

    // A quantity that is no number reads 0 when the lines are raised, and the save refuses the line.
    void emptyQuantityReadsZero() {
        forms::test::ScriptedResponder answers;
        withRequest(ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            Tessellon::ctlGrid* g = grid(&w);
            typeLine(g, QStringLiteral("PA"), QStringLiteral("PA001"));
            g->SetCellText(1, charging::Quantity, QString());
            child<QCheckBox>(&w, "chkHoliday")->click();
            QCOMPARE(g->CellText(1, charging::Amount), QStringLiteral("0.00"));
            answers.clear();
            QTest::mouseClick(child<QPushButton>(&w, "cmdSave"), Qt::LeftButton);
            QVERIFY(w.isVisible());
        });
        QCOMPARE(answers.texts(), QStringList{"You cannot post zero amount. Please check your entry."});
    }

private:
    static QString grouped(const QString& plain) {
        const double v = plain.toDouble();
        return QLocale(QLocale::English).toString(v, 'f', 2);
    }
};

QTEST_MAIN(TestRequestLines)
#include "test_requestlines.moc"
