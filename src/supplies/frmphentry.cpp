/*
 * A request entry window shared by the pharmacy and the central supply. The kind handed to the
 * constructor picks its caption, its location and the rules it uses, and frmPHEntry and frmCSEntry
 * each keep one window. A patient type is chosen and a name typed. Enter validates that patient
 * and fills the header, and only then are the item grid and Save turned on. A floating line editor
 * stands over the current cell: Enter puts its text through enterPressed and moves on, adding a
 * row once the row is complete. The grid helpers count rows from 1, one above the table's own
 * index. A depth counter keeps the grid's enter and leave handling quiet while code moves the
 * cursor itself.
 */
#include "supplies/frmphentry.h"

#include "common/actionrights.h"
#include "common/connections.h"
#include "common/modglobals.h"
#include "common/sessionstate.h"
#include "common/sessiontrail.h"
#include "common/userwindows.h"
#include "patients/formparts.h"
#include "patients/patientsearch.h"
#include "platform/db/unknownoutcome.h"
#include "platform/forms/boundary.h"
#include "platform/forms/entryguard.h"
#include "platform/forms/msgbox.h"
#include "suite/components.h"
#include "suite/recordsetmodel.h"
#include "supplies/supplyrequestqueries.h"
#include "supplies/supplyrequestsave.h"
#include "supplies/supplystatusrules.h"

#include "ui_frmphentry.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QScrollBar>

#include <algorithm>

using namespace supplyrequest;
namespace q = supplyrequest::queries;

namespace {

void trail(const QString& text) {
    // Each trail line is written under the employee code of the session.
    SessionTrail().Update_LogFile(session().EmployeeCode, text);
}

void information(const QString& text, const QString& title = QStringLiteral("Message")) {
    forms::msgBox(text, forms::Buttons::Ok, forms::Icon::Information, title);
}

void tell(const AccountRefusal& refusal) {
    // An empty refusal text means there is nothing to tell, and no box is shown. The exclamation
    // flag picks the icon.
    if (!refusal.text.isEmpty())
        forms::msgBox(refusal.text, forms::Buttons::Ok,
                      refusal.exclamation ? forms::Icon::Exclamation : forms::Icon::Information, refusal.title);
}

// Moves the grid's cursor without the grid's enter and leave handling.
class Silently {
public:
    // A depth counter rather than a flag: nested or back-to-back Silently scopes keep the handlers
    // quiet until the last one ends.
    explicit Silently(int& depth) : m_depth(depth) { ++m_depth; }
    ~Silently() { --m_depth; }
    Silently(const Silently&) = delete;
    Silently& operator=(const Silently&) = delete;

private:
    int& m_depth;
};

} // namespace

frmPHEntry& frmPHEntry::instance() {
    // Each window is made on first use and reused; open reloads it each time it is shown.
    static frmPHEntry* window = new frmPHEntry;
    return *window;
}

frmCSEntry& frmCSEntry::instance() {
    static frmCSEntry* window = new frmCSEntry;
    return *window;
}

bool frmCSEntry::IsRegistrationActive(const QString& idNum) {
    // A missing row is passed to registrationActive as not found with a null status, and the
    // status is read only when a row exists.
    const db::Recordset rs = common::userConnection().open(q::registration.sql, {idNum.trimmed()});
    return registrationActive(!rs.eof(), rs.eof() ? QVariant() : rs.value(QStringLiteral("OPDStatus")));
}

// m_twin is taken from the kind before the form is built and gives the caption, the kind and the
// stock location used below.
SupplyEntryWindow::SupplyEntryWindow(Kind kind) : m_twin(twin(kind)), ui(std::make_unique<Ui::frmPHEntry>()) {
    ui->setupUi(this);
    setWindowTitle(m_twin.caption);
    userwindows::add(this);
    QTableWidget* grid = ui->mshflexEntry;
    // The grid itself never edits. All typing goes through txtEntry, which the event filter below
    // drives.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->setTabKeyNavigation(false);
    ui->txtEntry->setFrame(false);
    ui->txtEntry->hide();
    ui->txtEntry->installEventFilter(this);
    ui->txtPname->installEventFilter(this);
    // The patient type chosen, the name is what is typed next. Alt+C chooses "&Confined Patients"; Cancel
    // underlines its A.
    for (QRadioButton* option : {ui->optType_1, ui->optType_2}) {
        option->installEventFilter(this);
        forms::on(option, &QRadioButton::clicked, this, [this] { focusPatientName(); });
    }
    // The table's rows count from 0. The row left is turned into the window's 1-based row before
    // the leave handling. Nothing runs while Silently is active, or when the table has no current
    // row, as right after it is cleared.
    forms::on(grid, &QTableWidget::currentCellChanged, this, [this](int row, int, int prevRow, int prevCol) {
        if (m_silent || row < 0)
            return;
        if (prevRow >= 0)
            mshflexEntry_LeaveCell(prevRow + 1, prevCol);
        mshflexEntry_EnterCell();
    });
    // A click on the cell that is already current changes no cell, so the editor is brought back
    // here only when it is hidden.
    forms::on(grid, &QTableWidget::cellClicked, this, [this](int, int) {
        if (!ui->txtEntry->isVisible())
            mshflexEntry_EnterCell();
    });
    forms::on(ui->txtEntry, &QLineEdit::textChanged, this, [this] { txtEntry_Change(); });
    // The editor refused a key (too long, or not allowed). Enter reads the flag to refuse a value
    // that was kept only in part. Any later change of the text clears it.
    forms::on(ui->txtEntry, &QLineEdit::inputRejected, this, [this] { m_editorLostKeys = true; });
    // Keeps the floating editor over its cell as the grid scrolls.
    const auto follow = [this] {
        if (ui->txtEntry->isVisible())
            placeEditor();
    };
    forms::on(grid->verticalScrollBar(), &QScrollBar::valueChanged, this, follow);
    forms::on(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, follow);
    // Index 0 saves, 1 closes and 2 deletes the current line.
    forms::on(ui->cmdMedOption_0, &QPushButton::clicked, this, [this] { cmdMedOption_Click(0); });
    forms::on(ui->cmdMedOption_1, &QPushButton::clicked, this, [this] { cmdMedOption_Click(1); });
    forms::on(ui->cmdMedOption_2, &QPushButton::clicked, this, [this] { cmdMedOption_Click(2); });
}

SupplyEntryWindow::~SupplyEntryWindow() = default;

void SupplyEntryWindow::open(openers::Showing showing) {
    // An open window is only brought to the front: its lines and its patient are kept.
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    // A load that fails stops the showing.
    if (!forms::guard([this] { Form_Load(); }))
        return;
    if (showing == openers::Showing::Modal) {
        setModal(true);
        exec();
    } else {
        setModal(false);
        show();
    }
}

void SupplyEntryWindow::Form_Load() {
    // Quiet for the whole load, so that clearing the grid and setting its cursor run no enter or
    // leave handling.
    const Silently quiet(m_silent);
    m_codeEntered = false;
    m_patientAccepted = false;
    m_rowCounter = 1;
    m_doctorCode.clear();
    m_patient = {};
    m_linesCheckedFor.clear();
    for (QRadioButton* option : {ui->optType_1, ui->optType_2}) {
        // An auto-exclusive radio button that is checked cannot be unchecked. Exclusivity is
        // turned off for a moment so that both can be cleared.
        option->setAutoExclusive(false);
        option->setChecked(false);
        option->setAutoExclusive(true);
    }
    // The keyboard starts on the first patient type, drawn as holding it: Space or an arrow chooses.
    ui->optType_1->setFocus(Qt::OtherFocusReason);
    for (QLineEdit* box : {ui->txtPname, ui->txtHospNum, ui->txtIdNum, ui->txtAgeSex, ui->txtRoomNo})
        box->clear();
    // The lines and Save stay off until txtPname_Enter accepts a patient.
    ui->fmeItemList->setEnabled(false);
    ui->cmdMedOption_0->setEnabled(false);
    ui->cmdMedOption_1->setEnabled(true);
    ui->cmdMedOption_2->setEnabled(true);

    QTableWidget* grid = ui->mshflexEntry;
    grid->clear();
    grid->setColumnCount(ColumnCount);
    // The last two columns have no caption and are hidden by setColumnWidths.
    grid->setHorizontalHeaderLabels({QStringLiteral("#"), QStringLiteral("Code"), QStringLiteral("Item Description"),
                                     QStringLiteral("Freq."), QStringLiteral("Quantity"), QStringLiteral("Amount"),
                                     QStringLiteral("Remarks"), QString(), QString()});
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // One empty row, numbered 1, with m_rowCounter matching it.
    grid->setRowCount(1);
    setTextMatrix(1, RowNumber, QStringLiteral("1"));

    setColumnWidths();
    grid->setCurrentCell(0, Code);
    ui->lblMessage->setText(hintFor(Code));
    guardEditor(Code);
    ui->txtEntry->setFixedHeight(grid->verticalHeader()->defaultSectionSize());
    // With the item frame disabled, this only hides the editor. It is shown once a patient is
    // accepted.
    PutTextBox(Code, 1);
    if (pharmacy())
        trail(QStringLiteral("Open Pharmacy Request Entry Form; "));
}

// Widths in twips, each from the one before as the form sets them. The grid's width is known only once the
// window is laid out, so they are set again when it shows.
void SupplyEntryWindow::setColumnWidths() {
    QTableWidget* grid = ui->mshflexEntry;
    // Pixels times 15 gives twips at 96 DPI (1440 / 96). For example, a grid 660 pixels wide is
    // 9900 twips, so Quantity gets 900 and Remarks 2300.
    const int gridTwips = grid->width() * 15;
    int w[ColumnCount] = {};
    w[Quantity] = gridTwips / 11;
    // The row-number column is a third of the width of "Freq.  " in twips, plus 50. Code,
    // Description and Freq. are built on it.
    w[RowNumber] = grid->fontMetrics().horizontalAdvance(QStringLiteral("Freq.  ")) * 15 / 3 + 50;
    w[Code] = w[RowNumber] + 500;
    w[Description] = w[Code] * 4 + (pharmacy() ? 0 : 1000);
    w[Freq] = pharmacy() ? w[RowNumber] + 500 : 0;
    w[Amount] = pharmacy() ? 1 : 0;
    w[Remarks] = w[Quantity] * 2 + 500;
    w[GenericFlag] = 1;
    w[LinePrice] = 1;
    for (int c = 0; c < ColumnCount; ++c) {
        // A width of 0 or 1 hides the column. Amount, GenericFlag and LinePrice are always hidden,
        // and Freq. is hidden for the central supply.
        grid->setColumnHidden(c, w[c] <= 1);
        grid->setColumnWidth(c, suite::twipsToPixels(grid, w[c]));
    }
}

void SupplyEntryWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    setColumnWidths();
}

// ---- the grid ----

int SupplyEntryWindow::Rows() const {
    // Like a grid with one fixed header row: with 3 table rows Rows() is 4, and the lines are rows
    // 1 to 3.
    return ui->mshflexEntry->rowCount() + 1;
}

int SupplyEntryWindow::Row() const {
    // No current cell reads as row 1, column 0, so callers always get a line to work on.
    return std::max(0, ui->mshflexEntry->currentRow()) + 1;
}

int SupplyEntryWindow::Col() const {
    return std::max(0, ui->mshflexEntry->currentColumn());
}

QString SupplyEntryWindow::TextMatrix(int row, int col) const {
    const QTableWidgetItem* item = ui->mshflexEntry->item(row - 1, col);
    // A cell never written has no item and reads as empty text, and so does a row or column
    // outside the table.
    return item ? item->text() : QString();
}

void SupplyEntryWindow::setTextMatrix(int row, int col, const QString& text) {
    // Writes outside the lines are dropped. A new item can be selected but not edited, like the
    // rest of the grid.
    if (row < 1 || row >= Rows() || col < 0 || col >= ColumnCount)
        return;
    QTableWidgetItem* item = ui->mshflexEntry->item(row - 1, col);
    if (!item) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        ui->mshflexEntry->setItem(row - 1, col, item);
    }
    item->setText(text);
}

QList<Line> SupplyEntryWindow::lines() const {
    // One Line for each grid row holding every column's text; the line for row r is at index r -
    // 1.
    QList<Line> out;
    for (int r = 1; r < Rows(); ++r) {
        Line line;
        for (int c = 0; c < ColumnCount; ++c)
            line << TextMatrix(r, c);
        out << line;
    }
    return out;
}

QVector<int> SupplyEntryWindow::exempt() const {
    // Which columns the editor skips depends on the kind and on whether a code has been entered.
    QVector<int> columns = exemptColumns(m_twin.kind, m_codeEntered);
    // The central supply's Freq. column is hidden: the editor never stops in it.
    if (!pharmacy() && !columns.contains(Freq))
        columns << Freq;
    return columns;
}

bool SupplyEntryWindow::ExcemptCol(int col) const {
    return exempt().contains(col);
}

bool SupplyEntryWindow::CompleteRow(int row) const {
    // A row outside the lines is never complete.
    return row >= 1 && row < Rows() && isComplete(lines().at(row - 1), m_twin.kind);
}

bool SupplyEntryWindow::QualifiedRow(int row) const {
    return row >= 1 && row < Rows() && isQualified(lines().at(row - 1));
}

bool SupplyEntryWindow::Check_Code(const QString& code) const {
    // The current row is passed so that the line being typed is not counted against itself.
    return isDuplicate(lines(), code, Row());
}

void SupplyEntryWindow::AddRow(int row) {
    // mayAppend decides from the lines whether a row may be added after this one. When it refuses,
    // the counter is not touched.
    if (!mayAppend(lines(), row, m_twin.kind))
        return;
    ++m_rowCounter;
    const Silently quiet(m_silent);
    ui->mshflexEntry->setRowCount(ui->mshflexEntry->rowCount() + 1);
    // The new row's number comes from m_rowCounter, not from its position.
    setTextMatrix(Rows() - 1, RowNumber, QString::number(m_rowCounter));
}

void SupplyEntryWindow::placeEditor() {
    QTableWidget* grid = ui->mshflexEntry;
    const QModelIndex index = grid->model()->index(Row() - 1, Col());
    // Scrolled first so that the cell is in view when its rectangle is read. The rectangle is
    // mapped from the viewport to the editor's parent and inset by a pixel so that the grid lines
    // still show.
    grid->scrollTo(index);
    const QRect cell = grid->visualRect(index);
    const QPoint topLeft = grid->viewport()->mapTo(ui->txtEntry->parentWidget(), cell.topLeft());
    ui->txtEntry->setGeometry(topLeft.x() + 1, topLeft.y() + 1, std::max(0, cell.width() - 1), cell.height() - 1);
}

void SupplyEntryWindow::PutTextBox(int col, int row) {
    // A skipped column or a row outside the lines leaves the editor as it was.
    if (ExcemptCol(col) || row < 1 || row >= Rows())
        return;
    // Until a patient is accepted nothing can be typed into the lines: no editor stands over the grid.
    if (!ui->fmeItemList->isEnabled()) {
        ui->txtEntry->hide();
        return;
    }
    placeEditor();
    ui->txtEntry->show();
    ui->txtEntry->raise();
    // Signals are blocked so that loading the cell's text does not run txtEntry_Change.
    ui->txtEntry->blockSignals(true);
    ui->txtEntry->setText(TextMatrix(row, col));
    // Selected, so that what is typed next replaces what the cell shows.
    ui->txtEntry->selectAll();
    ui->txtEntry->blockSignals(false);
    // The text now matches the cell, so no refused key is pending.
    m_editorLostKeys = false;
}

// The floating editor takes the column's length and is said by the column's caption.
void SupplyEntryWindow::guardEditor(int col) {
    // A column with no caption item gives the editor an empty accessible name.
    const QTableWidgetItem* caption = ui->mshflexEntry->horizontalHeaderItem(col);
    ui->txtEntry->setAccessibleName(caption ? caption->text() : QString());
    forms::guardEntry(ui->txtEntry, editorMaxLength(col));
}

void SupplyEntryWindow::mshflexEntry_EnterCell() {
    // Each column's length holds as a refusal, never as a cut.
    guardEditor(Col());
    PutTextBox(Col(), Row());
    // Focus goes to the editor only when it is shown and enabled and the window is on screen, so a
    // load or a refused patient does not take the keyboard.
    if (ui->txtEntry->isVisible() && ui->txtEntry->isEnabled() && isVisible())
        ui->txtEntry->setFocus(Qt::OtherFocusReason);
}

// row is 1-based. The editor is cleared with signals blocked, so its change handling does not run.
void SupplyEntryWindow::mshflexEntry_LeaveCell(int row, int col) {
    // Text that was not confirmed with Enter is dropped.
    ui->txtEntry->hide();
    ui->txtEntry->blockSignals(true);
    ui->txtEntry->clear();
    ui->txtEntry->blockSignals(false);
    // Leaving any shown column (before GenericFlag) of a complete row may add the next row.
    if (col < GenericFlag && CompleteRow(row))
        AddRow(row);
}

void SupplyEntryWindow::txtEntry_Change() {
    m_editorLostKeys = false;
    const QString hint = hintFor(Col());
    // A column with no hint leaves the last one shown.
    if (!hint.isEmpty())
        ui->lblMessage->setText(hint);
}

void SupplyEntryWindow::moveTo(int row, int col) {
    // Moving to the current cell raises no cell change, so the enter handling is run here instead.
    if (row == Row() && col == Col()) {
        mshflexEntry_EnterCell();
        return;
    }
    // The grid's own change runs the leave and enter handling.
    ui->mshflexEntry->setCurrentCell(row - 1, col);
}

// ---- the editor's keys ----

bool SupplyEntryWindow::txtEntry_KeyPress(QKeyEvent* key) {
    const QString typed = key->text();
    // Only keys that type one character are looked at; the rest go to the editor as they are.
    if (typed.size() != 1)
        return false;
    const QChar c = typed.at(0);
    // A number is typed as it stands; Enter refuses what is no number, so no key is dropped on the way.
    if (Col() == Quantity || Col() == Amount)
        return false;
    // The pharmacy uppercases through the session's KeyPressHelper, the central supply with
    // QChar::toUpper. A character already upper is left for the editor to type. Otherwise the
    // upper form is inserted and the key is taken.
    const QChar upper = pharmacy() ? session().KeyPressHelper->AllUppers(c) : c.toUpper();
    if (upper == c)
        return false;
    ui->txtEntry->insert(QString(upper));
    return true;
}

bool SupplyEntryWindow::txtEntry_KeyDown(QKeyEvent* key) {
    // Home and End jump past the skipped columns, read once for this key.
    const QVector<int> columns = exempt();
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const int col = Col();
        // A number or a code the editor kept only part of is not what was typed: refused whole, to be typed
        // again (a "1234,50" left as 123 is never a quantity of 123).
        if (m_editorLostKeys && readWhole(col, ui->txtEntry->text())) {
            forms::msgBox(keptOnlyText(forms::boxName(ui->txtEntry), ui->txtEntry->text(), editorMaxLength(col)),
                          forms::Buttons::Ok, forms::Icon::Exclamation);
            ui->txtEntry->selectAll();
            return true;
        }
        // enterPressed checks and stores the text; only when it accepts does the cursor move on.
        if (enterPressed(col))
            enterTail(col);
        return true;
    }
    case Qt::Key_Home:
        moveTo(Row(), homeColumn(Col(), columns));
        return true;
    case Qt::Key_End:
        moveTo(Row(), endColumn(Col(), columns));
        return true;
    case Qt::Key_Up:
        // Up in row 1 and Down in the last row stay put, and moveTo re-enters the same cell.
        moveTo(Row() > 1 ? Row() - 1 : Row(), Col());
        return true;
    case Qt::Key_Down:
        moveTo(Row() < Rows() - 1 ? Row() + 1 : Row(), Col());
        return true;
    case Qt::Key_F3:
        // F3 deletes the current row from inside the editor too.
        DeleteRow(Row());
        return true;
    default:
        return txtEntry_KeyPress(key);
    }
}

void SupplyEntryWindow::enterTail(int col) {
    // A complete row adds the next one first. Enter in Remarks on the last row thus reaches the
    // new row's Code: AddRow has already made Rows() larger.
    if (col < GenericFlag && CompleteRow(Row()))
        AddRow(Row());
    if (col == Remarks) {
        moveTo(Row() < Rows() - 1 ? Row() + 1 : Row(), Code);
        return;
    }
    // Past the last column the cursor stays in the last column.
    moveTo(Row(), std::min(nextColumn(col, exempt()), ColumnCount - 1));
}

// ---- rows ----

void SupplyEntryWindow::DeleteRow(int row) {
    // Row 1 is never removed: its typed columns are cleared, so the grid always keeps a line.
    if (row <= 1) {
        for (int c = Code; c <= Remarks; ++c)
            setTextMatrix(1, c, QString());
    } else {
        const Silently quiet(m_silent);
        ui->mshflexEntry->removeRow(row - 1);
        --m_rowCounter;
    }
    const int last = Rows() - 1;
    {
        const Silently quiet(m_silent);
        // The cursor goes quietly to the last row's Code, and the editor is placed by hand below.
        ui->mshflexEntry->setCurrentCell(last - 1, Code);
    }
    guardEditor(Code);
    PutTextBox(Code, last);
    // The central supply moves the focus only when row 1 was cleared.
    if (pharmacy() || row <= 1)
        ui->txtEntry->setFocus(Qt::OtherFocusReason);
}

void SupplyEntryWindow::cmdMedOption_Click(int index) {
    if (index == 0) {
        save();
        return;
    }
    if (index == 1) {
        if (pharmacy())
            trail(QStringLiteral("Click Close; "));
        reject();
        return;
    }
    const int row = Row();
    // An unqualified row has nothing to delete, and nothing changes.
    if (!QualifiedRow(row)) {
        information(QStringLiteral("Row cannot be deleted because there are no entries yet."),
                    QStringLiteral("MESSAGE"));
        return;
    }
    if (forms::msgBox(QStringLiteral("Are you sure to delete the request?"), forms::Buttons::YesNo,
                      forms::Icon::Question, QStringLiteral("MESSAGE")) == forms::Answer::Yes) {
        // With more than one line the current row is removed. The only line is cleared instead,
        // with every column from Code to the end.
        if (Rows() > 2) {
            {
                const Silently quiet(m_silent);
                ui->mshflexEntry->removeRow(row - 1);
            }
            PutTextBox(Col(), Row());
        } else {
            ui->txtEntry->clear();
            for (int c = Code; c < ColumnCount; ++c)
                setTextMatrix(1, c, QString());
            if (pharmacy())
                trail(QStringLiteral("Click Delete; "));
        }
    }
    // Runs whatever the answer. The lines are renumbered 1 to n and the counter is set to n, so
    // the next AddRow continues from it.
    for (int r = 1; r < Rows(); ++r)
        setTextMatrix(r, RowNumber, QString::number(r));
    m_rowCounter = Rows() - 1;
}

// ---- the patient ----

void SupplyEntryWindow::txtPname_Enter() {
    const QString name = ui->txtPname->text();
    bool accepted = false;
    // The first type is checked as an out-patient, the second as a confined in-patient. With
    // neither chosen nothing is validated.
    if (ui->optType_1->isChecked())
        accepted = ValidateOutPatient(name);
    else if (ui->optType_2->isChecked())
        accepted = ValidateInPatient(name);
    else {
        information(QStringLiteral("Please select Patient Classification."));
        return;
    }
    if (!accepted) {
        patientRefused();
        return;
    }
    m_patientAccepted = true;
    // The accepted patient is taken from the header as it stands now, with the doctor code that
    // validation found.
    m_patient = {ui->txtHospNum->text(), ui->txtIdNum->text(), ui->txtPname->text(), ui->optType_1->isChecked(),
                 m_doctorCode};
    // Lines already typed are this patient's now: checked for them, at their price.
    const QString idNum = m_patient.idNum.trimmed();
    // Lines typed for another patient are checked again only when the admission number has changed
    // since the last check. Form_Load clears it, so the first patient always checks.
    if (idNum != m_linesCheckedFor)
        recheckLines(idNum);
    m_linesCheckedFor = idNum;
    // Every line with a code is priced again for this patient.
    for (int r = 1; r < Rows(); ++r)
        if (!TextMatrix(r, Code).isEmpty())
            priceLine(r);
    ui->fmeItemList->setEnabled(true);
    ui->cmdMedOption_0->setEnabled(true);
    // The editor is placed over the current cell. When that column is skipped and no editor shows,
    // the grid takes the keyboard.
    mshflexEntry_EnterCell();
    if (!ui->txtEntry->isVisible())
        ui->mshflexEntry->setFocus();
}

// A refused patient may have left the header with numbers that cannot be charged: nothing can be saved for
// them until a patient is accepted again.
void SupplyEntryWindow::patientRefused() {
    // The header's text fields are left as they are: Save and the lines stay off until a patient
    // is accepted again.
    m_patientAccepted = false;
    m_patient = {};
    ui->fmeItemList->setEnabled(false);
    ui->cmdMedOption_0->setEnabled(false);
    ui->txtEntry->hide();
}

bool SupplyEntryWindow::ValidateInPatient(const QString& name) {
    SessionState& s = session();
    // A failed or cancelled search leaves the header as it was and refuses the patient.
    if (!s.RadioSearch->PatientListing(name, suite::InPatientList, true))
        return false;
    const suite::RadioPatientRecord& p = s.RadioSearch->Inpatient;
    ui->txtHospNum->setText(p.HospitalNumber);
    ui->txtIdNum->setText(p.IdNumber);
    ui->txtPname->setText(confinedName(p.LastName, p.FirstName, p.MiddleName));
    ui->txtRoomNo->setText(p.RoomClassID);
    m_doctorCode.clear();
    // The doctor code is filled only when the admission validates; otherwise it stays empty.
    if (s.PatientSearch && s.PatientSearch->ValidateAdmission(p.IdNumber.trimmed()))
        m_doctorCode = s.PatientSearch->Admission().AttendingDoctor1().code;
    const db::Recordset rs = common::userConnection().open(q::confinedAccount.sql, {ui->txtIdNum->text().trimmed()});
    // No account row means no refusal.
    const QString refusal = rs.eof() ? QString()
                                     : confinedRefusal(true, rs.value(QStringLiteral("Askcashbasis")),
                                                       rs.value(QStringLiteral("okeyklv")), m_twin.kind);
    if (refusal.isEmpty())
        return true;
    information(refusal);
    ui->txtPname->setFocus();
    return false;
}

// Any billing date refuses the out-patient at once, before the header is filled.
bool SupplyEntryWindow::ValidateOutPatient(const QString& name) {
    clsOutpatientSearch search;
    if (!search.ValidatePatient(name))
        return false;
    if (!search.BillingDate().isEmpty()) {
        tell(outPatientRefusal(search.BillingDate(), false, QVariant(), true, m_twin.kind));
        return false;
    }
    ui->txtHospNum->setText(search.HospitalNumber());
    ui->txtIdNum->setText(search.IdNumber());
    ui->txtPname->setText(outPatientName(search.LastName(), search.FirstName(), search.MiddleName()));
    ui->txtRoomNo->setText(QStringLiteral("OPD"));
    const QString idNum = ui->txtIdNum->text().trimmed();
    m_doctorCode.clear();
    const db::Recordset rs = common::userConnection().open(q::outPatientAccount.sql, {idNum});
    const AccountRefusal refusal = outPatientRefusal(
        QString(), !rs.eof(), rs.eof() ? QVariant() : rs.value(QStringLiteral("AskCashbasis")),
        pharmacy() || frmCSEntry::IsRegistrationActive(idNum), m_twin.kind);
    tell(refusal);
    return refusal.text.isEmpty();
}

// ---- save and closing ----

// A value typed into the editor and not yet confirmed with Enter goes into the line as Enter would put it,
// with the same checks; false when a check refused it (the check said why, and the editor keeps it).
bool SupplyEntryWindow::commitPendingEdit() {
    QLineEdit* editor = ui->txtEntry;
    // Nothing is pending when the editor is hidden, stands in a skipped column, or holds what the
    // cell already shows.
    if (!editor->isVisible() || Row() < 1 || ExcemptCol(Col()) || editor->text() == TextMatrix(Row(), Col()))
        return true;
    return enterPressed(Col());
}

void SupplyEntryWindow::save() {
    // Save is enabled only for an accepted patient. The check here also stops a call made some
    // other way.
    if (!m_patientAccepted)
        return;
    // The window stays open beside the main window: the right that opened it is asked at the press, and
    // again by the save inside its transaction.
    const rights::Gate gate(pharmacy() ? rights::Action::PharmacyRequestSave : rights::Action::SupplyRequestSave);
    if (!gate.press())
        return;
    // A pending edit that a check refuses stops the save, and the editor keeps the value.
    if (!commitPendingEdit())
        return;
    const QList<Line> typed = lines();
    // At least one complete line is needed. After that, a line begun and left incomplete stops the
    // save.
    if (std::none_of(typed.begin(), typed.end(), [this](const Line& l) { return isComplete(l, m_twin.kind); })) {
        information(noCompleteLineText(m_twin.kind));
        return;
    }
    if (const auto begun = firstIncompleteLine(typed, m_twin.kind)) {
        const Line& line = typed[*begun];
        const QString named = line.value(Description).trimmed();
        // The line is numbered from 1 and named by its description, or by its code when the
        // description is empty.
        information(incompleteLineText(m_twin.kind, *begun + 1, named.isEmpty() ? line.value(Code) : named));
        return;
    }
    try {
        // The gate is handed on so that the save can ask for the right again inside its
        // transaction.
        SaveRequest(gate, common::sharedConnection(), m_twin, m_patient, typed, currentEmployeeCode(), settings().ClientName);
    } catch (const AccountRefused& refused) {
        // The account changed since the patient was accepted: the lines stay, and the patient must be
        // accepted again before they can be sent.
        tell(refused.refusal());
        patientRefused();
        return;
    } catch (const std::exception& e) {
        // A request whose commit went unanswered, or could not be undone on the disk, may be kept: the lines
        // stay, and the list of the patient's requests tells.
        if (db::outcomeUnknown(e)) {
            forms::msgBoxWithDetails(
                db::outcomeUnknownText(e,
                                       pharmacy() ? QStringLiteral("the request was sent to the pharmacy")
                                                  : QStringLiteral("the request was sent to the central supply"),
                                       supplystatus::lookBeforeSendingAgain(
                                           pharmacy() ? supplystatus::pharmacy() : supplystatus::centralSupply())),
                QString::fromUtf8(e.what()), forms::Icon::Critical, QStringLiteral("Warning"));
            return;
        }
        // Any other error leaves the window and its lines as they were.
        forms::msgBox(QStringLiteral("Error While Saving Pharmacy Requests  ") + QString::fromUtf8(e.what()));
        return;
    }
    if (pharmacy())
        trail(QStringLiteral("Click Save; "));
    else
        forms::msgBox(QStringLiteral("Data Successfully Saved."), forms::Buttons::Ok, forms::Icon::None,
                      QStringLiteral("Message"));
    // Only a save that returned closes the window; every failure above returns first.
    accept();
}

void SupplyEntryWindow::GetStockOnHand(const QString& code) {
    // Stock on hand is looked up at this kind's own location.
    modGlobals::GetOnHand(code, m_twin.location);
}

void SupplyEntryWindow::focusPatientName() {
    ui->txtPname->setFocus(Qt::OtherFocusReason);
    ui->txtPname->selectAll();
}

bool SupplyEntryWindow::eventFilter(QObject* watched, QEvent* event) {
    // A patient type's Alt key chooses it at once, without the button's delayed click, so that no key
    // typed right after it goes to the button.
    if (event->type() == QEvent::Shortcut && (watched == ui->optType_1 || watched == ui->optType_2)) {
        auto* option = static_cast<QRadioButton*>(watched);
        if (!option->isEnabled())
            return true;
        option->setChecked(true);
        focusPatientName();
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == ui->txtEntry)
        return forms::guardFilter([&] { return txtEntry_KeyDown(key); });
    if (watched == ui->txtPname && formparts::isEnter(key))
        return forms::guardFilter([&] {
            txtPname_Enter();
            return true;
        });
    // F3 in the name box is not taken here; it is left to the normal key handling.
    if (watched == ui->txtPname && key->key() == Qt::Key_F3)
        return false;
    return QDialog::eventFilter(watched, event);
}

void SupplyEntryWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F3) {
        // F3 elsewhere deletes the current row, under the guard.
        forms::guard([this] { DeleteRow(Row()); });
        return;
    }
    QDialog::keyPressEvent(event);
}

void SupplyEntryWindow::done(int result) {
    if (pharmacy())
        trail(QStringLiteral("Exit Pharmacy Request Entry Form; "));
    // The editor is hidden so that the next showing starts without it.
    ui->txtEntry->hide();
    QDialog::done(result);
}
