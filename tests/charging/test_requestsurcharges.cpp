// The request window's surcharge boxes and markup list on its real widgets: every raise is quantity x
// price x (1 + percent / 100), the Price never changes, and the total follows the Amount column.

#include "charging/surcharges.h"
#include "common/sessionstate.h"
#include "platform/forms/modaltest.h"
#include "requestsupport.h"
#include "suite/recordsetmodel.h"

#include <QComboBox>
#include <QTableView>

using namespace chargingtest;
using namespace requesttest;

class TestRequestSurcharges : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fixture;

    // Types an exam whose price is typed (PA007), at that price and quantity.
    static void typePricedLine(Tessellon::ctlGrid* g, const QString& price, const QString& quantity) {
        typeCell(g, QStringLiteral("PA"));
        typeCell(g, QStringLiteral("PA007"));
        enterUntil(g, charging::Price);
        QTest::keyClick(g, Qt::Key_Backspace);
        typeCell(g, price);
        enterUntil(g, charging::Quantity);
        typeCell(g, quantity);
    }

private Q_SLOTS:
    void init() { m_fixture = requestSession(); }
    void cleanup() { m_fixture.reset(); }

    // One box raises a line of 2 x 150.00 to 390.00 and sets the total in plain figures; unticking it
    // gives 300.00 again.
    void oneBox_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("type");
        QTest::newRow("holiday") << "chkHoliday"
                                 << "ROUTINE";
        QTest::newRow("stat") << "chkStat"
                              << "STAT";
    }
    void oneBox() {
        QFETCH(QString, box);
        QFETCH(QString, type);
        forms::test::ScriptedResponder answers;
        withRequest(ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            Tessellon::ctlGrid* g = grid(&w);
            typePricedLine(g, QStringLiteral("150"), QStringLiteral("2"));
            g->SetCellText(1, charging::Type, QStringLiteral("ROUTINE"));
            QCOMPARE(g->CellText(1, charging::Amount), QStringLiteral("300.00"));
            auto* check = child<QCheckBox>(&w, box.toLatin1().constData());
            check->click();
            QCOMPARE(g->CellText(1, charging::Amount), QStringLiteral("390.00"));
            QCOMPARE(g->CellText(1, charging::Price), QStringLiteral("150.00"));
            QCOMPARE(g->CellText(1, charging::Type), type);
            QCOMPARE(text(&w, "txtGross"), QStringLiteral("390.00"));
            check->click();
            QCOMPARE(g->CellText(1, charging::Amount), QStringLiteral("300.00"));
            QCOMPARE(g->CellText(1, charging::Type), QStringLiteral("ROUTINE"));
        });
    }

    // Both boxes: the second box's click gives 50 % at once, unticking one 30 % at once, so no amount waits
    // for the timer to follow the boxes (a save at that moment would charge what the boxes do not say). The
    // timer keeps the rule of the boxes and also raises what the user types later.
    void bothBoxes() {
        forms::test::ScriptedResponder answers;
        withRequest(ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            Tessellon::ctlGrid* g = grid(&w);
            typePricedLine(g, QStringLiteral("150"), QStringLiteral("2"));
            charging::Surcharges* s = w.surcharges();
            QVERIFY(s->Timer1().isActive());
            QCOMPARE(s->Timer1().interval(), 1000);
            child<QCheckBox>(&w, "chkStat")->click();
            child<QCheckBox>(&w, "chkHoliday")->click();
            QCOMPARE(g->CellText(1, charging::Amount), QStringLiteral("450.00"));
            QCOMPARE(text(&w, "txtGross"), QStringLiteral("450.00"));
            s->Timer1_Timer();
            QCOMPARE(g->CellText(1, charging::Amount), QStringLiteral("450.00"));
            child<QCheckBox>(&w, "chkStat")->click();
            QCOMPARE(g->CellText(1, charging::Amount), QStringLiteral("390.00"));
            g->SetCellText(1, charging::Amount, QStringLiteral("500.00"));
            QTRY_COMPARE_WITH_TIMEOUT(g->CellText(1, charging::Amount), QStringLiteral("390.00"), forms::test::windowWaitMs());
            QCOMPARE(g->CellText(1, charging::Price), QStringLiteral("150.00"));
        });
    }

    // The markup list raises the section's lines by the percent picked, quantity included: 10 % on 3 x
    // 400.00 gives 1,320.00; unticking the box charges 1,200.00 again and sends no markup with the save.
    void markupOnAQuantity() {
        forms::test::ScriptedResponder answers;
        double percent = -1;
        withRequest(ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            Tessellon::ctlGrid* g = grid(&w);
            typePricedLine(g, QStringLiteral("400"), QStringLiteral("3"));
            enterUntil(g, charging::Dept);
            typeLine(g, QStringLiteral("PH"), QStringLiteral("10001"));
            auto* box = child<QCheckBox>(&w, "chkStatFee");
            QVERIFY(box->isVisible());
            box->click();
            auto* panel = child<QWidget>(&w, "pctMarkup");
            QVERIFY(panel->isVisible());
            auto* list = child<QTableView>(&w, "grdMarkup");
            QCOMPARE(list->model()->rowCount(), 3);
            QCOMPARE(list->model()->index(0, 1).data().toString(), QStringLiteral("10"));
            const QRect row = list->visualRect(list->model()->index(0, 2));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
            QCOMPARE(g->CellText(1, charging::Amount), QStringLiteral("1320.00"));
            QCOMPARE(g->CellText(2, charging::Amount), QStringLiteral("32.00"));
            QCOMPARE(text(&w, "txtGross"), QStringLiteral("1,352.00"));
            QVERIFY(!panel->isVisible());
            QVERIFY(box->isChecked());
            QCOMPARE(w.MarkupPercent(), 10.0);
            box->click();
            QCOMPARE(g->CellText(1, charging::Amount), QStringLiteral("1200.00"));
            QCOMPARE(text(&w, "txtGross"), QStringLiteral("1,232.00"));
            percent = w.MarkupPercent();
        });
        QCOMPARE(percent, 0.0);
    }

    // Whatever the order of the edits, a line's amount is quantity x price raised by the ticked boxes and,
    // on the section's own lines, by the markup picked: 2 x 2,200.00 with 10 % is 4,840.00, with STAT too
    // 6,292.00. The request row and the bill line saved say the same amount beside the markup they carry.
    void raisesInAnyOrder_data() {
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("markup");
        QTest::newRow("markup, then quantity") << QStringList{"markup", "quantity"} << "4840.00"
                                               << "10";
        QTest::newRow("quantity, then markup") << QStringList{"quantity", "markup"} << "4840.00"
                                               << "10";
        QTest::newRow("markup, then price") << QStringList{"quantity", "markup", "price"} << "4840.00"
                                            << "10";
        QTest::newRow("markup, then STAT") << QStringList{"markup", "quantity", "stat"} << "6292.00"
                                           << "10";
        QTest::newRow("STAT, then markup, then quantity") << QStringList{"stat", "markup", "quantity"} << "6292.00"
                                                          << "10";
        QTest::newRow("both boxes and markup") << QStringList{"stat", "holiday", "markup", "quantity"} << "7260.00"
                                               << "10";
        QTest::newRow("markup taken off after the quantity") << QStringList{"markup", "quantity", "unmark"} << "4400.00"
                                                             << "0";
    }
    void raisesInAnyOrder() {
        QFETCH(QStringList, edits);
        QFETCH(QString, amount);
        QFETCH(QString, markup);
        forms::test::ScriptedResponder answers;
        QString shown;
        withRequest(ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            Tessellon::ctlGrid* g = grid(&w);
            typePricedLine(g, QStringLiteral("1000"), QStringLiteral("1"));
            auto retype = [&](int col, const QString& value) {
                g->setRow(1);
                g->setCol(col);
                QTest::keyClick(g, Qt::Key_Backspace);
                typeCell(g, value);
            };
            retype(charging::Price, QStringLiteral("2200"));
            for (const QString& edit : edits) {
                if (edit == u"markup" || edit == u"unmark") {
                    auto* box = child<QCheckBox>(&w, "chkStatFee");
                    box->click();
                    if (edit == u"markup") {
                        auto* list = child<QTableView>(&w, "grdMarkup");
                        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                          list->visualRect(list->model()->index(0, 2)).center());
                    }
                } else if (edit == u"quantity") {
                    retype(charging::Quantity, QStringLiteral("2"));
                } else if (edit == u"price") {
                    retype(charging::Price, QStringLiteral("2200"));
                } else {
                    child<QCheckBox>(&w, edit == u"stat" ? "chkStat" : "chkHoliday")->click();
                }
            }
            QCOMPARE(g->CellText(1, charging::Price), QStringLiteral("2200.00"));
            shown = g->CellText(1, charging::Amount);
            QTest::mouseClick(child<QPushButton>(&w, "cmdSave"), Qt::LeftButton);
        });
        QCOMPARE(shown, amount);
        db::Connection& c = m_fixture->db();
        const QString stored = QString::number(amount.toDouble());
        QCOMPARE(rowsOf(c, "SELECT Amount, Quantity FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = 'C1257PA'"),
                 (QList<QStringList>{{stored, "2"}}));
        QCOMPARE(rowsOf(c, "SELECT Amount, Quantity, Markup FROM BILLING..tbBillTransaction WHERE RefNum = 'C1257PA'"),
                 (QList<QStringList>{{stored, "2", markup}}));
    }

    // The markup picked in one opening never goes with the bill lines of the next request.
    void markupOfAnEarlierOpening() {
        forms::test::ScriptedResponder answers;
        withRequest(ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            typePricedLine(grid(&w), QStringLiteral("400"), QStringLiteral("3"));
            child<QCheckBox>(&w, "chkStatFee")->click();
            auto* list = child<QTableView>(&w, "grdMarkup");
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualRect(list->model()->index(1, 2)).center());
            QCOMPARE(w.MarkupPercent(), 15.0);
        });
        withRequest(ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            QCOMPARE(w.MarkupPercent(), 0.0);
            typeLine(grid(&w), QStringLiteral("PA"), QStringLiteral("PA001"));
            QTest::mouseClick(child<QPushButton>(&w, "cmdSave"), Qt::LeftButton);
        });
        QCOMPARE(m_fixture->db()
                     .scalar(QStringLiteral("SELECT Markup FROM BILLING..tbBillTransaction WHERE RefNum = 'C1257PA'"))
                     .toDouble(),
                 0.0);
    }

    // A markup row without a valid percent changes nothing; the list stays open for another pick.
    void markupRowWithoutPercent() {
        m_fixture->db().execute(QStringLiteral("UPDATE BUILD_FILE..tbCoMarkup SET Markup = NULL WHERE MarkupID = '1'"));
        forms::test::ScriptedResponder answers;
        withRequest(ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            Tessellon::ctlGrid* g = grid(&w);
            typePricedLine(g, QStringLiteral("400"), QStringLiteral("3"));
            child<QCheckBox>(&w, "chkStatFee")->click();
            auto* list = child<QTableView>(&w, "grdMarkup");
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualRect(list->model()->index(0, 2)).center());
            QCOMPARE(g->CellText(1, charging::Amount), QStringLiteral("1200.00"));
            QVERIFY(child<QWidget>(&w, "pctMarkup")->isVisible());
            QTest::mouseClick(child<QAbstractButton>(&w, "ToolbarButton1"), Qt::LeftButton);
            QVERIFY(!child<QWidget>(&w, "pctMarkup")->isVisible());
        });
        QVERIFY(answers.prompts().isEmpty());
    }

    // Where the surcharge boxes are in use the STAT box makes a line STAT (and raises it by its surcharge): a
    // type chosen in a line's list that the box does not give is refused in words, and the line keeps its
    // type and amount. Without the boxes the type is the line's own. What is saved agrees with the screen.
    void typeChosenAgainstTheStatBox_data() {
        QTest::addColumn<bool>("boxes"); // the surcharge boxes in use (IsMarkup)
        QTest::addColumn<bool>("stat");  // STAT ticked before the line is typed
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QStringList>("line"); // its type and amount after the choice
        QTest::addColumn<QStringList>("said");
        QTest::newRow("without the boxes, STAT")
            << false << false << "STAT" << QStringList{"STAT", "300.00"} << QStringList{};
        QTest::newRow("STAT unticked, STAT") << true << false << "STAT" << QStringList{"", "300.00"}
                                             << QStringList{"A STAT line carries the Stat surcharge: tick Stat to "
                                                            "make the lines STAT."};
        QTest::newRow("STAT ticked, ROUTINE") << true << true << "ROUTINE" << QStringList{"STAT", "390.00"}
                                              << QStringList{"While Stat is ticked every line is STAT and carries "
                                                             "its surcharge: untick Stat to make the lines ROUTINE."};
        QTest::newRow("STAT ticked, STAT") << true << true << "STAT" << QStringList{"STAT", "390.00"} << QStringList{};
    }
    void typeChosenAgainstTheStatBox() {
        QFETCH(bool, boxes);
        QFETCH(bool, stat);
        QFETCH(QString, chosen);
        QFETCH(QStringList, line);
        QFETCH(QStringList, said);
        settingsForWriting().IsMarkup = boxes;
        forms::test::ScriptedResponder answers;
        QStringList shown;
        QStringList saidByTheList;
        withRequest(ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            Tessellon::ctlGrid* g = grid(&w);
            if (stat)
                child<QCheckBox>(&w, "chkStat")->click();
            g->setFocus();
            typePricedLine(g, QStringLiteral("150"), QStringLiteral("2"));
            g->setRow(1);
            g->setCol(charging::Type);
            answers.clear();
            QTest::keyClick(g, Qt::Key_F2);
            auto* list = qobject_cast<QComboBox*>(QApplication::focusWidget());
            QVERIFY(list);
            list->setCurrentIndex(list->findText(chosen));
            QTest::keyClick(list, Qt::Key_Return);
            saidByTheList = answers.texts();
            if (g->isEditing())
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            shown = QStringList{g->CellText(1, charging::Type), g->CellText(1, charging::Amount)};
            answers.clear();
            QTest::mouseClick(child<QPushButton>(&w, "cmdSave"), Qt::LeftButton);
        });
        QCOMPARE(saidByTheList, said);
        QCOMPARE(shown, line);
        QCOMPARE(chargingtest::rowsOf(m_fixture->db(),
                                      "SELECT Amount, Stat FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = 'C1257PA'"),
                 (QList<QStringList>{{QString::number(line[1].toDouble()), line[0] == u"STAT" ? "Y" : "N"}}));
    }

    // With IsMarkup off the boxes are hidden and the timer changes nothing.
    void surchargesNeedTheSetting() {
        settingsForWriting().IsMarkup = false;
        forms::test::ScriptedResponder answers;
        withRequest(ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            Tessellon::ctlGrid* g = grid(&w);
            typePricedLine(g, QStringLiteral("150"), QStringLiteral("2"));
            QVERIFY(!child<QCheckBox>(&w, "chkStat")->isVisible());
            QVERIFY(!child<QCheckBox>(&w, "chkHoliday")->isVisible());
            child<QCheckBox>(&w, "chkHoliday")->setChecked(true);
            w.surcharges()->Timer1_Timer();
            QCOMPARE(g->CellText(1, charging::Amount), QStringLiteral("300.00"));
        });
    }
};

QTEST_MAIN(TestRequestSurcharges)
#include "test_requestsurcharges.moc"
