// The item grid driven from the keyboard as a clerk enters a charge line: the events and their order,
// the cursor, the blank row, F3, locks and the editors.
#include "gridfixture.h"

#include "platform/forms/modaltest.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QShortcut>
#include <QSignalSpy>
#include <string_view>

using namespace gridtest;
using forms::test::ScriptedResponder;

class TestGridEditing : public QObject {
    Q_OBJECT
    std::unique_ptr<Window> w;

    ctlGrid& grid() { return *w->grid; }
    void type(const QString& keys) { QTest::keyClicks(w->grid, keys); }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(w->grid, key, modifiers);
    }
    // Lines 1..n filled through the windows' own writes, and a blank row after them.
    void fillLines(const QStringList& codes) {
        grid().setRows(static_cast<int>(codes.size()) + 2);
        for (int i = 0; i < codes.size(); ++i) {
            grid().SetCellText(i + 1, Dept, QStringLiteral("PA"));
            grid().SetCellText(i + 1, Code, codes.at(i));
            grid().SetCellText(i + 1, Amount, QStringLiteral("100.00"));
        }
    }

private Q_SLOTS:
    void init() {
        w = std::make_unique<Window>();
        QVERIFY(QTest::qWaitForWindowActive(&w->widget, forms::test::windowWaitMs()));
        QVERIFY(w->grid->hasFocus());
        QCOMPARE(grid().Row(), 1);
        QCOMPARE(grid().Col(), int(Dept));
    }
    void cleanup() { w.reset(); }

    // Typed and committed with Enter: ValidateEdit (the cell already holds the text), the change, AfterEdit,
    // then the cursor moves to the next open cell and EnterCell names it; Row/Col name the edited cell
    // until the cursor moves.
    void committedCellRaisesItsEventsInOrder() {
        EventLog log(grid());
        type(QStringLiteral("PA"));
        QVERIFY(grid().isEditing());
        QCOMPARE(grid().CellText(1, Dept), QString());
        press(Qt::Key_Return);
        QCOMPARE(log.take(), (QStringList{QStringLiteral("ValidateEdit 1,1 PA"), QStringLiteral("CellChange 1,1 PA"),
                                          QStringLiteral("AfterEdit 1,1 PA"), QStringLiteral("EnterCell 1,2 ")}));
        QCOMPARE(grid().CellText(1, Dept), QStringLiteral("PA"));
        QVERIFY(!grid().isEditing());
        QCOMPARE(grid().Col(), int(Code));
    }

    // Re-committing the same text is an edit but no change.
    void unchangedTextRaisesNoCellChange() {
        grid().SetCellText(1, Dept, QStringLiteral("PA"));
        EventLog log(grid());
        press(Qt::Key_F2);
        QVERIFY(grid().isEditing());
        press(Qt::Key_Return);
        QCOMPARE(log.take(), (QStringList{QStringLiteral("ValidateEdit 1,1 PA"), QStringLiteral("AfterEdit 1,1 PA"),
                                          QStringLiteral("EnterCell 1,2 ")}));
    }

    // The handlers of a commit read the cell's text before the edit; outside a commit there is none.
    void handlersReadTheTextBeforeTheEdit() {
        grid().SetCellText(1, Dept, QStringLiteral("PH"));
        QStringList seen;
        const auto read = [&](const char* event) {
            seen << QStringLiteral("%1 %2>%3").arg(QLatin1String(event), grid().TextBeforeEdit(), grid().Text());
        };
        forms::on(&grid(), &ctlGrid::ValidateEdit, &grid(), [&] { read("ValidateEdit"); });
        forms::on(&grid(), &ctlGrid::AfterEdit, &grid(), [&] { read("AfterEdit"); });
        type(QStringLiteral("PA"));
        press(Qt::Key_Return);
        QCOMPARE(seen, (QStringList{QStringLiteral("ValidateEdit PH>PA"), QStringLiteral("AfterEdit PH>PA")}));
        QCOMPARE(grid().TextBeforeEdit(), QString());
    }

    // A ValidateEdit handler that rewrites the edited cell (an empty Amount becomes 0) makes one change,
    // raised after it, from the text before the edit to the handler's.
    void validationRewritingTheCellIsOneChange() {
        grid().SetCellText(1, Amount, QStringLiteral("150.00"));
        grid().SetCellLocked(1, Amount, false);
        grid().setCol(Amount);
        EventLog log(grid());
        forms::on(&grid(), &ctlGrid::ValidateEdit, &grid(), [this] {
            if (grid().Text().isEmpty())
                grid().SetCellText(grid().Row(), grid().Col(), 0);
        });
        press(Qt::Key_Delete);
        press(Qt::Key_Return);
        QCOMPARE(log.take(), (QStringList{QStringLiteral("ValidateEdit 1,7 "), QStringLiteral("CellChange 1,7 0"),
                                          QStringLiteral("AfterEdit 1,7 0"), QStringLiteral("EnterCell 2,1 ")}));
        QCOMPARE(grid().CellText(1, Amount), QStringLiteral("0"));
    }

    // A cancelled validation keeps the edit open with what was typed and raises nothing more; the cell
    // keeps its earlier text until a later commit passes.
    void cancelledValidationKeepsTheTypedText() {
        grid().SetCellText(1, Dept, QStringLiteral("MD"));
        EventLog log(grid());
        forms::on(&grid(), &ctlGrid::ValidateEdit, &grid(), [this](bool& cancel) { cancel = grid().Text() == "XX"; });
        type(QStringLiteral("XX"));
        press(Qt::Key_Return);
        QCOMPARE(log.take(), QStringList{QStringLiteral("ValidateEdit 1,1 XX")});
        QVERIFY(grid().isEditing());
        auto* editor = qobject_cast<QLineEdit*>(w->editor());
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("XX"));
        QCOMPARE(grid().CellText(1, Dept), QStringLiteral("MD"));
        QCOMPARE(grid().Col(), int(Dept));

        press(Qt::Key_Backspace);
        type(QStringLiteral("P"));
        press(Qt::Key_Return);
        QCOMPARE(log.take(), (QStringList{QStringLiteral("ValidateEdit 1,1 XP"), QStringLiteral("CellChange 1,1 XP"),
                                          QStringLiteral("AfterEdit 1,1 XP"), QStringLiteral("EnterCell 1,2 ")}));
        QCOMPARE(grid().CellText(1, Dept), QStringLiteral("XP"));
    }

    // Esc gives the cell back its text and raises nothing; the cursor stays.
    void escCancelsTheEdit() {
        grid().SetCellText(1, Dept, QStringLiteral("MD"));
        EventLog log(grid());
        type(QStringLiteral("PA"));
        press(Qt::Key_Escape);
        QVERIFY(!grid().isEditing());
        QCOMPARE(grid().CellText(1, Dept), QStringLiteral("MD"));
        QCOMPARE(log.take(), QStringList());
        QCOMPARE(grid().Col(), int(Dept));
        QVERIFY(w->grid->hasFocus());
        type(QStringLiteral("OX"));
        press(Qt::Key_Return);
        QCOMPARE(grid().CellText(1, Dept), QStringLiteral("OX"));
    }

    // What the windows' handlers do: ValidateEdit moves the cursor (Col = 7) and AfterEdit still reads the
    // edited cell; the move happens once the commit is over, and EnterCell routes it again (column 3 to 1).
    void handlersChooseWhereTheCursorGoes() {
        QStringList seen;
        forms::on(&grid(), &ctlGrid::ValidateEdit, &grid(), [&] {
            grid().setCol(Amount);
            seen << QStringLiteral("validate reads %1").arg(grid().Col());
        });
        forms::on(&grid(), &ctlGrid::AfterEdit, &grid(),
                  [&] { seen << QStringLiteral("after reads %1").arg(grid().Col()); });
        forms::on(&grid(), &ctlGrid::EnterCell, &grid(), [&] {
            seen << QStringLiteral("enter %1").arg(grid().Col());
            if (grid().Col() == Amount)
                grid().setCol(Description);
            if (grid().Col() == Description)
                grid().setCol(Dept);
        });
        type(QStringLiteral("RT"));
        press(Qt::Key_Return);
        QCOMPARE(seen, (QStringList{QStringLiteral("validate reads 1"), QStringLiteral("after reads 1"),
                                    QStringLiteral("enter 7"), QStringLiteral("enter 1")}));
        QCOMPARE(grid().Col(), int(Dept));
    }

    // A handler that puts the cursor back on the edited cell keeps it there: no move, no EnterCell.
    void handlerKeepingTheCellStopsTheMove() {
        forms::on(&grid(), &ctlGrid::AfterEdit, &grid(), [&] { grid().setCol(Dept); });
        EventLog log(grid());
        type(QStringLiteral("ZZ"));
        press(Qt::Key_Return);
        QCOMPARE(log.take(), (QStringList{QStringLiteral("ValidateEdit 1,1 ZZ"), QStringLiteral("CellChange 1,1 ZZ"),
                                          QStringLiteral("AfterEdit 1,1 ZZ")}));
        QCOMPARE(grid().Col(), int(Dept));
    }

    // The line being typed stays the last row (rows 1 to Rows - 2 never include it); once the cursor leaves
    // it, a blank row waits after it, with the line's editors.
    void blankRowFollowsTheTypedLine() {
        QList<int> lastRowWhileValidating;
        forms::on(&grid(), &ctlGrid::ValidateEdit, &grid(),
                  [&] { lastRowWhileValidating << grid().Rows() - 1 - grid().Row(); });
        type(QStringLiteral("PA"));
        press(Qt::Key_Return);
        type(QStringLiteral("X1"));
        press(Qt::Key_Return);
        QCOMPARE(grid().Col(), int(Type));
        type(QStringLiteral("S"));
        press(Qt::Key_Return);
        type(QStringLiteral("2"));
        press(Qt::Key_Return);
        QCOMPARE(lastRowWhileValidating, (QList<int>{0, 0, 0, 0}));
        QCOMPARE(grid().Rows(), 3);
        QCOMPARE(grid().Row(), 2);
        QCOMPARE(grid().Col(), int(Dept));
        QCOMPARE(grid().CellText(1, Type), QStringLiteral("STAT"));
        QCOMPARE(grid().CellText(1, Quantity), QStringLiteral("2"));
        for (int c = 0; c < grid().Cols(); ++c)
            QCOMPARE(grid().CellText(2, c), QString());
        grid().setCol(Type);
        type(QStringLiteral("R"));
        QVERIFY(qobject_cast<QComboBox*>(w->editor()));
        press(Qt::Key_Escape);

        // Down from a filled last line makes the next blank row too; from the blank row it goes nowhere.
        grid().setCol(Dept);
        type(QStringLiteral("EQ"));
        press(Qt::Key_Down);
        QCOMPARE(grid().Rows(), 4);
        QCOMPARE(grid().Row(), 3);
        press(Qt::Key_Down);
        QCOMPARE(grid().Rows(), 4);
        QCOMPARE(grid().Row(), 3);
    }

    // Enter across the blank row's open cells ends on the Save button handed over at set-up.
    void enterPastTheBlankRowGoesToSave() {
        EventLog log(grid());
        for (int i = 0; i < 3; ++i)
            press(Qt::Key_Return);
        QCOMPARE(log.take(), (QStringList{QStringLiteral("EnterCell 1,2 "), QStringLiteral("EnterCell 1,4 "),
                                          QStringLiteral("EnterCell 1,6 ")}));
        press(Qt::Key_Return);
        QVERIFY(w->save->hasFocus());
        QCOMPARE(grid().Rows(), 2);
    }

    // With the set-up flag false, Enter commits and stays.
    void enterStaysWhenTheSetUpSaysSo() {
        grid().SetUp(112, w->save, 27, false);
        type(QStringLiteral("PA"));
        press(Qt::Key_Return);
        QCOMPARE(grid().CellText(1, Dept), QStringLiteral("PA"));
        QCOMPARE(grid().Col(), int(Dept));
        QCOMPARE(grid().options(), 112);
        QCOMPARE(grid().saveButton(), w->save);
        QCOMPARE(grid().cancelKey(), qint16(27));
    }

    // F3 removes the current line and the cursor stays on the line that followed; the window hears of it.
    void f3DeletesTheCurrentLine() {
        fillLines({QStringLiteral("A1"), QStringLiteral("B2"), QStringLiteral("C3")});
        grid().SetCellLocked(3, Amount, false);
        grid().setRow(2);
        grid().setCol(Code);
        EventLog log(grid());
        int windowF3 = 0; // a window's own F3 (the main menu has one) does not take it from the grid
        auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F3), &w->widget);
        connect(shortcut, &QShortcut::activated, this, [&] { ++windowF3; });
        press(Qt::Key_F3);
        QCOMPARE(windowF3, 0);
        QCOMPARE(grid().Rows(), 4);
        QCOMPARE(grid().CellText(1, Code), QStringLiteral("A1"));
        QCOMPARE(grid().CellText(2, Code), QStringLiteral("C3"));
        QCOMPARE(grid().CellText(3, Code), QString());
        QCOMPARE(grid().Row(), 2);
        QCOMPARE(log.take(), (QStringList{QStringLiteral("LineDeleted 2"), QStringLiteral("CellChange 2,2 C3"),
                                          QStringLiteral("EnterCell 2,2 C3")}));
        QCOMPARE(grid().ColumnTotal(Amount, 1, grid().Rows() - 1), 200.0);
        QVERIFY(!grid().IsCellLocked(2, Amount)); // a line's own lock goes up with it
        QVERIFY(grid().IsCellLocked(3, Amount));
    }

    // F3 on the blank row leaves it; on a line typed at the end it empties the line, which stays the blank
    // row; an open edit is dropped first.
    void f3OnTheLastRowKeepsABlankRow() {
        fillLines({QStringLiteral("A1")});
        grid().setRow(2);
        EventLog log(grid());
        press(Qt::Key_F3);
        QCOMPARE(grid().Rows(), 3);
        QCOMPARE(log.take(), QStringList());

        grid().SetCellText(2, Dept, QStringLiteral("PH"));
        grid().SetCellLocked(2, Price, false);
        log.take();
        type(QStringLiteral("Z"));
        press(Qt::Key_F3);
        QVERIFY(!grid().isEditing());
        QCOMPARE(grid().Rows(), 3);
        QCOMPARE(grid().CellText(2, Dept), QString());
        QVERIFY(grid().IsCellLocked(2, Price));
        QCOMPARE(grid().CellText(1, Code), QStringLiteral("A1"));
        QCOMPARE(log.take(), (QStringList{QStringLiteral("CellChange 2,1 "), QStringLiteral("EnterCell 2,1 ")}));
    }

    // A locked column takes no typing on any row, until it is unlocked.
    void lockedColumnRefusesTyping() {
        fillLines({QStringLiteral("A1")});
        EventLog log(grid());
        for (int row : {1, 2}) {
            grid().setRow(row);
            grid().setCol(Description);
            type(QStringLiteral("x"));
            QVERIFY(!grid().isEditing());
            press(Qt::Key_F2);
            QVERIFY(!grid().isEditing());
            QCOMPARE(grid().CellText(row, Description), QString());
        }
        QCOMPARE(log.take(), QStringList());
        grid().UnlockColumn(Description);
        type(QStringLiteral("x"));
        press(Qt::Key_Return);
        QCOMPARE(grid().CellText(2, Description), QStringLiteral("x"));
        grid().LockColumn(Description);
        QVERIFY(grid().IsCellLocked(2, Description));
    }

    // One line opens its Amount while the column stays locked for the others; one cell of an open column
    // can be closed; ResetCellLock follows the column again.
    void cellLockOverridesItsColumn() {
        fillLines({QStringLiteral("A1"), QStringLiteral("B2")});
        grid().SetCellLocked(1, Amount, false);
        grid().SetCellLocked(2, Quantity, true);
        QVERIFY(grid().IsColumnLocked(Amount));

        grid().setRow(1);
        grid().setCol(Amount);
        type(QStringLiteral("150"));
        press(Qt::Key_Return);
        QCOMPARE(grid().CellText(1, Amount), QStringLiteral("150"));

        grid().setRow(2);
        grid().setCol(Amount);
        type(QStringLiteral("150"));
        QVERIFY(!grid().isEditing());
        grid().setCol(Quantity);
        type(QStringLiteral("3"));
        QVERIFY(!grid().isEditing());
        grid().setRow(1);
        type(QStringLiteral("3"));
        QVERIFY(grid().isEditing());
        press(Qt::Key_Escape);

        grid().ResetCellLock(1, Amount);
        QVERIFY(grid().IsCellLocked(1, Amount));
        grid().ResetCellLock(2, Quantity);
        QVERIFY(!grid().IsCellLocked(2, Quantity));
    }

    // Enter skips what is locked for this line only.
    void enterSkipsCellsLockedForTheLine() {
        grid().SetCellLocked(1, Type, true);
        press(Qt::Key_Return);
        press(Qt::Key_Return);
        QCOMPARE(grid().Col(), int(Quantity));
    }

    // Kind 2 offers exactly its items and takes only one of them; kind 3 is a free text box.
    void listEditorOffersItsItems() {
        grid().setCol(Type);
        type(QStringLiteral("s"));
        auto* list = qobject_cast<QComboBox*>(w->editor());
        QVERIFY(list);
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->itemText(0), QStringLiteral("ROUTINE"));
        QCOMPARE(list->itemText(1), QStringLiteral("STAT"));
        QCOMPARE(list->currentText(), QStringLiteral("STAT"));
        QVERIFY(!list->isEditable());
        press(Qt::Key_Return);
        QCOMPARE(grid().CellText(1, Type), QStringLiteral("STAT"));

        grid().setCol(Code);
        type(QStringLiteral("c"));
        QVERIFY(qobject_cast<QLineEdit*>(w->editor()));
        press(Qt::Key_Escape);

        // F4 opens the list itself.
        grid().setCol(Type);
        press(Qt::Key_F4);
        list = nullptr;
        for (QComboBox* open : w->grid->findChildren<QComboBox*>())
            if (open->isVisible())
                list = open; // the earlier editors are closed, maybe not yet deleted
        QVERIFY(list);
        QTRY_VERIFY_WITH_TIMEOUT(list->view()->isVisible(), forms::test::windowWaitMs());
        QCOMPARE(list->currentText(), QStringLiteral("STAT"));
    }

    // A number column shows what is typed as it is typed (right-aligned) and takes it only when it is a
    // number as every typed number is read (a comma groups thousands, nothing else): any other text is refused as it stands, with the column's words, before any handler
    // sees it; nothing typed is dropped on the way ("12x.5" is never 12.5).
    void numberColumnRefusesWhatIsNoNumber_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("taken");
        QTest::newRow("a decimal") << "12.5" << true;
        QTest::newRow("a minus") << "-3" << true;
        QTest::newRow("a letter among the digits") << "12x.5" << false;
        QTest::newRow("an exponent") << "1e999" << false;
        QTest::newRow("grouped by thousands") << "1,250" << true;
        QTest::newRow("a decimal comma") << "1250,50" << false;
        QTest::newRow("commas between digits") << "1,2,3" << false;
        QTest::newRow("a typographic minus") << QStringLiteral("\u22125") << false;
        QTest::newRow("a lone minus") << "-" << false;
        QTest::newRow("two points") << "1.2.3" << false;
        QTest::newRow("a letter first") << "a" << false;
    }
    void numberColumnRefusesWhatIsNoNumber() {
        QFETCH(QString, typed);
        QFETCH(bool, taken);
        ScriptedResponder responder;
        grid().SetColumnRefusal(Amount, QStringLiteral("Please enter the amount as a number."));
        EventLog log(grid());
        grid().setCol(Quantity);
        forms::test::typeText(w->grid, typed);
        auto* editor = qobject_cast<QLineEdit*>(w->editor());
        QVERIFY(editor);
        QCOMPARE(editor->text(), typed);
        QVERIFY(editor->alignment() & Qt::AlignRight);
        log.take();
        press(Qt::Key_Return);
        if (taken) {
            QCOMPARE(grid().CellText(1, Quantity), typed);
            QVERIFY(responder.prompts().isEmpty());
            return;
        }
        QCOMPARE(responder.texts(), QStringList{QStringLiteral("Please enter a number.")});
        QVERIFY(grid().isEditing());
        QCOMPARE(qobject_cast<QLineEdit*>(w->editor())->text(), typed);
        QCOMPARE(grid().CellText(1, Quantity), QString());
        QCOMPARE(log.take(), QStringList{});
        // A column that names its own words refuses with them.
        press(Qt::Key_Escape);
        grid().UnlockColumn(Amount);
        grid().setCol(Amount);
        forms::test::typeText(w->grid, typed);
        press(Qt::Key_Return);
        QCOMPARE(responder.texts().last(), QStringLiteral("Please enter the amount as a number."));
        QCOMPARE(grid().CellText(1, Amount), QString());
    }

    // A cell takes no control character and no invisible one, on either road a text reaches it: a paste
    // into its open editor, or a key typed on the grid that opens the editor with it. Each is refused whole
    // with a word naming the cell by its column; what was there stays, and the cell commits as it was.
    void invisibleCharactersAreRefused_data() {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("character");
        const QList<std::pair<const char*, char16_t>> characters{
            {"NUL", 0x0000},
            {"right-to-left override", 0x202E},
            {"line separator", 0x2028},
            {"paragraph separator", 0x2029},
            {"zero-width space", 0x200B},
            {"byte-order mark", 0xFEFF}};
        // A key's own control character (Enter's, Tab's) is the key, not text: keys bring the invisible ones.
        for (const char* road : {"paste", "key"}) {
            for (const auto& [name, code] : characters) {
                if (code >= 0x20 || road == std::string_view("paste"))
                    QTest::addRow("%s: %s", road, name) << QString::fromLatin1(road) << QString(QChar(code));
            }
        }
    }
    void invisibleCharactersAreRefused() {
        QFETCH(QString, road);
        QFETCH(QString, character);
        ScriptedResponder responder;
        if (road == u"paste") {
            type(QStringLiteral("PA"));
            auto* editor = qobject_cast<QLineEdit*>(w->editor());
            QVERIFY(editor);
            QGuiApplication::clipboard()->setText(QStringLiteral("00") + character + QStringLiteral("1"));
            editor->paste();
            QCOMPARE(editor->text(), QStringLiteral("PA"));
        } else {
            grid().SetCellText(1, Dept, QStringLiteral("PA"));
            QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
            QApplication::sendEvent(w->grid, &key);
            if (auto* editor = qobject_cast<QLineEdit*>(w->editor()))
                QVERIFY2(!editor->text().contains(character), "the key's character is in the open cell");
        }
        QCOMPARE(responder.texts().size(), 1);
        QVERIFY2(responder.texts().first().startsWith(QStringLiteral("The box \"Dept.\"")) &&
                     responder.texts().first().contains(QStringLiteral("invisible character")),
                 qPrintable(responder.texts().first()));
        if (grid().isEditing())
            press(Qt::Key_Return);
        QCOMPARE(grid().CellText(1, Dept), QStringLiteral("PA"));
    }

    // A cell whose text the window set with an invisible character in it (a stored value) opens with F2 as
    // it stands, without a word, and commits unchanged: what the program puts in a cell is not taken for
    // what the user types.
    void storedInvisibleCharacterOpensAsItStands() {
        ScriptedResponder responder;
        const QString stored = QStringLiteral("P") + QChar(0x200B) + QStringLiteral("A");
        grid().SetCellText(1, Dept, stored);
        press(Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(w->editor());
        QVERIFY(editor);
        QCOMPARE(editor->text(), stored);
        press(Qt::Key_Return);
        QCOMPARE(grid().CellText(1, Dept), stored);
        QVERIFY(responder.texts().isEmpty());
    }

    // The focus leaving for another control commits the cell where it stands; moving between the grid and
    // its editor is no focus change for the window.
    void leavingTheGridCommits() {
        EventLog log(grid());
        type(QStringLiteral("PA"));
        w->other->setFocus(Qt::MouseFocusReason);
        QCOMPARE(log.take(), (QStringList{QStringLiteral("ValidateEdit 1,1 PA"), QStringLiteral("CellChange 1,1 PA"),
                                          QStringLiteral("AfterEdit 1,1 PA")}));
        QVERIFY(w->other->hasFocus());
        QCOMPARE(grid().Col(), int(Dept));
        w->grid->setFocus(Qt::TabFocusReason);
        QCOMPARE(log.take(), QStringList{QStringLiteral("GotFocus 1,1 PA")});

        // Another window taking the focus and giving it back (a message box) is no GotFocus.
        QLineEdit elsewhere;
        elsewhere.show();
        elsewhere.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&elsewhere, forms::test::windowWaitMs()));
        w->widget.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w->widget, forms::test::windowWaitMs()));
        QVERIFY(w->grid->hasFocus());
        QCOMPARE(log.take(), QStringList());
    }

    // A click on another cell commits the open one first; when the validation refuses, the click is lost
    // and the edit stays.
    void clickCommitsOrIsRefused() {
        bool refuse = true;
        forms::on(&grid(), &ctlGrid::ValidateEdit, &grid(), [&](bool& cancel) { cancel = refuse; });
        type(QStringLiteral("PA"));
        QTableWidget* table = w->table();
        const QPoint code = table->visualRect(table->model()->index(1, Code)).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, code);
        QVERIFY(grid().isEditing());
        QCOMPARE(grid().Col(), int(Dept));
        refuse = false;
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, code);
        QVERIFY(!grid().isEditing());
        QCOMPARE(grid().CellText(1, Dept), QStringLiteral("PA"));
        QCOMPARE(grid().Col(), int(Code));
    }

    // A button's Alt key pressed while a cell is being typed acts on the committed cell, as a click on the
    // button does; a cell that refuses its text keeps it open, and the button is not pressed.
    void altKeyCommitsBeforeTheButton_data() {
        QTest::addColumn<bool>("refuse");
        QTest::newRow("committed") << false;
        QTest::newRow("refused") << true;
    }
    void altKeyCommitsBeforeTheButton() {
        QFETCH(bool, refuse);
        forms::on(&grid(), &ctlGrid::ValidateEdit, &grid(), [&](bool& cancel) { cancel = refuse; });
        QStringList seen;
        QObject::connect(w->save, &QPushButton::clicked, w->save, [&] { seen << grid().CellText(1, Dept); });
        type(QStringLiteral("PA"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Alt, Qt::AltModifier);
        QVERIFY(grid().isEditing()); // the Alt key alone commits nothing
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
        QTest::qWait(300); // a mnemonic clicks its button a moment after the key
        QCOMPARE(grid().isEditing(), refuse);
        QCOMPARE(seen, refuse ? QStringList{} : QStringList{QStringLiteral("PA")});
        QCOMPARE(grid().CellText(1, Dept), refuse ? QString() : QStringLiteral("PA"));
    }

    // A refused commit on leaving keeps the edit open and the focus where the user sent it.
    void refusedLeavingKeepsTheFocusAway() {
        forms::on(&grid(), &ctlGrid::ValidateEdit, &grid(), [](bool& cancel) { cancel = true; });
        type(QStringLiteral("PA"));
        EventLog log(grid());
        w->save->setFocus(Qt::MouseFocusReason);
        QVERIFY(w->save->hasFocus());
        QVERIFY(grid().isEditing());
        QCOMPARE(log.take(), QStringList{QStringLiteral("ValidateEdit 1,1 PA")});
        QCOMPARE(grid().CellText(1, Dept), QString());
    }

    // A double click opens the cell with its text.
    void doubleClickOpensTheCell() {
        grid().SetCellText(1, Code, QStringLiteral("X1"));
        QTableWidget* table = w->table();
        const QPoint code = table->visualRect(table->model()->index(1, Code)).center();
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, code);
        QVERIFY(grid().isEditing());
        QCOMPARE(qobject_cast<QLineEdit*>(w->editor())->text(), QStringLiteral("X1"));
        type(QStringLiteral("2"));
        press(Qt::Key_Return);
        QCOMPARE(grid().CellText(1, Code), QStringLiteral("X12"));
    }

    // Writes made by other code move the cursor and change cells quietly as to EnterCell; every data-cell
    // change is still raised, with Row/Col the cursor's; captions are not.
    void writesFromOtherCode() {
        EventLog log(grid());
        QSignalSpy changes(&grid(), &ctlGrid::CellChanged);
        grid().setCol(Quantity);
        grid().SetCellText(1, Amount, 450.0);
        grid().SetCellText(1, Amount, QStringLiteral("450"));
        grid().SetCellText(0, Amount, QStringLiteral("Total"));
        QCOMPARE(log.take(), QStringList{QStringLiteral("CellChange 1,6 ")});
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.first(), (QList<QVariant>{1, int(Amount)}));
        QCOMPARE(w->table()->horizontalHeaderItem(Amount)->text(), QStringLiteral("Total"));

        // Moving the cursor from code under an open edit drops it: the typed text was never validated.
        grid().setCol(Dept);
        type(QStringLiteral("PA"));
        grid().setCol(Code);
        QVERIFY(!grid().isEditing());
        QCOMPARE(grid().CellText(1, Dept), QString());
        QCOMPARE(log.take(), QStringList());
    }

    // A handler connected without the boundary that throws is stopped at the grid: one message, the typed
    // text is still open for the user, and the grid goes on working.
    void throwingHandlerDoesNotEscape() {
        ScriptedResponder responder;
        bool fail = true;
        QObject::connect(&grid(), &ctlGrid::ValidateEdit, &grid(), [&](bool&) {
            if (fail)
                throw std::runtime_error("look-up failed");
        });
        type(QStringLiteral("PA"));
        press(Qt::Key_Return);
        QCOMPARE(responder.prompts().size(), 1);
        QVERIFY(responder.last().details.contains(QStringLiteral("look-up failed")));
        QVERIFY(grid().isEditing());
        QCOMPARE(qobject_cast<QLineEdit*>(w->editor())->text(), QStringLiteral("PA"));
        QCOMPARE(grid().CellText(1, Dept), QString());
        fail = false;
        press(Qt::Key_Return);
        QCOMPARE(grid().CellText(1, Dept), QStringLiteral("PA"));
        QCOMPARE(responder.prompts().size(), 1);
    }

    // Two EnterCell handlers that keep moving the cursor cannot hold the grid for ever.
    void bouncingEnterCellHandlersStop() {
        int raised = 0;
        forms::on(&grid(), &ctlGrid::EnterCell, &grid(), [&] {
            ++raised;
            grid().setCol(grid().Col() == Code ? Dept : Code);
        });
        press(Qt::Key_Right);
        QCOMPARE(raised, ctlGrid::kEnterCellRounds);
    }

    // Two lines entered as the request windows enter them, their handlers reduced to what touches the
    // grid: the department fills the description and sends the cursor to Code; a code is priced (or
    // refused as a duplicate of an earlier line, rows 1 to Rows - 2) and sends it to Type; Quantity writes
    // the amount and sends it to Amount; every change recounts the gross total.
    void chargeLinesAsTheWindowsEnterThem() {
        ScriptedResponder responder;
        double gross = 0;
        auto isItemInGrid = [&](const QString& code, const QString& dept) {
            for (int i = 1; i <= grid().Rows() - 2; ++i)
                if (grid().CellText(i, Code) == code && grid().CellText(i, Dept) == dept)
                    return true;
            return false;
        };
        forms::on(&grid(), &ctlGrid::ValidateEdit, &grid(), [&] {
            const int row = grid().Row();
            if (grid().Col() == Dept) {
                grid().SetCellText(row, Description, QStringLiteral("Pulmonary"));
                grid().setCol(Code);
            } else if (grid().Col() == Code) {
                grid().SetCellEditor(row, Type, ctlGrid::DropDownList, QStringLiteral("ROUTINE\r\nSTAT\r\n"));
                if (isItemInGrid(grid().CellText(row, Code), grid().CellText(row, Dept))) {
                    forms::msgBox(QStringLiteral("You have already entered that item."), forms::Buttons::Ok,
                                  forms::Icon::Information, QStringLiteral("Message"));
                    grid().SetCellText(row, Code, QString());
                    grid().setCol(Code);
                    return;
                }
                grid().SetCellText(row, Price, QStringLiteral("150.00"));
                grid().SetCellText(row, Quantity, QStringLiteral("1"));
                grid().SetCellText(row, Amount, QStringLiteral("150.00"));
                grid().setCol(Type);
            } else if (grid().Col() == Quantity) {
                const double amount =
                    grid().CellText(row, Quantity).toDouble() * grid().CellText(row, Price).toDouble();
                grid().SetCellText(row, Amount, amount);
                grid().setCol(Amount);
            }
        });
        forms::on(&grid(), &ctlGrid::CellChange, &grid(),
                  [&] { gross = grid().ColumnTotal(Amount, 1, grid().Rows() - 1); });

        type(QStringLiteral("PA"));
        press(Qt::Key_Return);
        type(QStringLiteral("X1"));
        press(Qt::Key_Return);
        QCOMPARE(grid().Col(), int(Type));
        QCOMPARE(gross, 150.0);
        type(QStringLiteral("S"));
        press(Qt::Key_Return);
        QCOMPARE(grid().Col(), int(Quantity));
        type(QStringLiteral("3"));
        press(Qt::Key_Return);
        QCOMPARE(grid().Col(), int(Amount));
        QCOMPARE(grid().CellText(1, Amount), QStringLiteral("450"));
        QCOMPARE(gross, 450.0);
        press(Qt::Key_Return);
        QCOMPARE(grid().Rows(), 3);
        QCOMPARE(grid().Row(), 2);
        QCOMPARE(grid().Col(), int(Dept));

        type(QStringLiteral("PA"));
        press(Qt::Key_Return);
        type(QStringLiteral("X1"));
        press(Qt::Key_Return);
        QCOMPARE(responder.texts(), QStringList{QStringLiteral("You have already entered that item.")});
        QCOMPARE(grid().CellText(2, Code), QString());
        QCOMPARE(grid().Col(), int(Code));
        type(QStringLiteral("X2"));
        press(Qt::Key_Return);
        QCOMPARE(grid().Col(), int(Type));
        QCOMPARE(gross, 600.0);
        QCOMPARE(responder.prompts().size(), 1);
    }

    // Arrows move without editing and never reach the fixed column; EnterCell follows each move.
    void arrowsMoveTheCursor() {
        EventLog log(grid());
        press(Qt::Key_Left);
        QCOMPARE(grid().Col(), int(Dept));
        press(Qt::Key_Right);
        press(Qt::Key_Right);
        QCOMPARE(grid().Col(), int(Description));
        press(Qt::Key_Up);
        QCOMPARE(grid().Row(), 1);
        QCOMPARE(log.take(), (QStringList{QStringLiteral("EnterCell 1,2 "), QStringLiteral("EnterCell 1,3 ")}));
    }
};

QTEST_MAIN(TestGridEditing)
#include "test_gridediting.moc"
