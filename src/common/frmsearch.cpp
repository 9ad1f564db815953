/*
 * Runs the code picker, one shared window that calls the caller's procedure with the typed text
 * bound for each placeholder and lists the rows it returns. Column 0 stays blank, column 1 shows
 * the description and column 2 the code. exec resets the result and the grid, runs a first search
 * unless searching is disabled, then opens the modal loop, and each later edit searches again.
 * Selecting the row through a button, Enter or a double click goes through cmdSelect_Click, which
 * stores the code and sets m_valid before accepting; every reject clears m_valid. Callers set the
 * caption, query, criteria and disable flag before exec, which reads them.
 */
#include "common/frmsearch.h"

#include "common/connections.h"
#include "common/frmsearchqueries.h"
#include "common/frmsearchrules.h"
#include "common/sessionstate.h"
#include "platform/forms/boundary.h"
#include "ui_frmsearch.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTimer>

// The kind "0" is sent as given; runSearch swaps the placeholder for the typed text.
SearchQuery SearchQuery::RevenueCodes() {
    return {search::queries::SearchRevenue, {QStringLiteral("0"), search::Placeholder}};
}

// The window is built on first use and held by a function-local static pointer that is never freed
// here, so each caller gets the same window and any settings the previous caller left.
frmSearch& frmSearch::instance() {
    static frmSearch* window = new frmSearch;
    return *window;
}

frmSearch::frmSearch() : ui(std::make_unique<Ui::frmSearch>()) {
    ui->setupUi(this);
    QFont boldHeader = ui->grdDispWindow->horizontalHeader()->font();
    boldHeader.setBold(true);
    ui->grdDispWindow->horizontalHeader()->setFont(boldHeader);
    // Worked widths: 200/15 = 13, 4150/15 = 276 and 1500/15 = 100 pixels, with integer division.
    for (int c = 0; c < 3; ++c)
        ui->grdDispWindow->setColumnWidth(c, search::columnWidth(c));
    // Both filters let eventFilter see keys and focus changes before the box and grid act on them.
    ui->txtSearchStr->installEventFilter(this);
    ui->grdDispWindow->installEventFilter(this);
    forms::on(ui->txtSearchStr, &QLineEdit::textEdited, this, &frmSearch::txtSearchStr_Change);
    // Only the new row is used, so moving between columns of the same row does nothing new.
    forms::on(ui->grdDispWindow, &QTableWidget::currentCellChanged, this,
              [this](int row, int, int, int) { grdDispWindow_RowColChange(row); });
    forms::on(ui->grdDispWindow, &QTableWidget::cellDoubleClicked, this, &frmSearch::grdDispWindow_DblClick);
    forms::on(ui->cmdSelect, &QPushButton::clicked, this, &frmSearch::cmdSelect_Click);
    forms::on(ui->cmdCancel, &QPushButton::clicked, this, &frmSearch::cmdCancel_Click);
}

frmSearch::~frmSearch() = default;

int frmSearch::exec() {
    ui->lblHospital->setText(settings().Company);
    setWindowTitle(m_searchCaption);
    ui->lblTitle->setText(m_searchCaption);
    ui->lblSTitle->setText(m_searchCaption);
    // Cleared before the first search, so a picker closed without a choice reports invalid even
    // after an earlier success.
    m_valid = false;
    ui->grdDispWindow->setRowCount(0);
    ui->cmdSelect->setEnabled(false);
    ui->txtSearchStr->setEnabled(!m_disableSearch);
    // The caller's criteria fill the box, and m_criteria is what the first search binds.
    ui->txtSearchStr->setText(m_criteria);
    // A first search that fails is shown, and the picker still opens for another try.
    if (!m_disableSearch)
        forms::guard([this] { runSearch(); });
    // With searching off the box is disabled and the list stays empty, so focus goes to the grid.
    if (m_disableSearch)
        ui->grdDispWindow->setFocus();
    else
        ui->txtSearchStr->setFocus();
    ui->txtSearchStr->selectAll();
    return QDialog::exec();
}

// The cursor is saved and restored because setText moves it to the end: typing "a" after "XR"
// gives "XRA" with the cursor still at 3. setText does not emit textEdited, so this does not
// recurse.
void frmSearch::txtSearchStr_Change(const QString& text) {
    const QString upper = search::typedCriteria(text);
    if (upper != text) {
        const int pos = ui->txtSearchStr->cursorPosition();
        ui->txtSearchStr->setText(upper);
        ui->txtSearchStr->setCursorPosition(pos);
    }
    m_criteria = upper;
    runSearch();
}

void frmSearch::grdDispWindow_RowColChange(int row) {
    // setText here does not emit textEdited, so copying the description into the box starts no new
    // search. A row without a column-1 item is skipped.
    if (row >= 0 && ui->grdDispWindow->item(row, 1))
        ui->txtSearchStr->setText(ui->grdDispWindow->item(row, 1)->text());
}

void frmSearch::grdDispWindow_DblClick() {
    // Select is enabled only while the list has rows, so a double click on an empty grid does
    // nothing.
    if (ui->cmdSelect->isEnabled())
        cmdSelect_Click();
}

void frmSearch::runSearch() {
    QTableWidget* grid = ui->grdDispWindow;
    // The blocker silences currentCellChanged while rows are rebuilt and row 0 is chosen;
    // otherwise the first description would overwrite the text being typed.
    const QSignalBlocker quiet(grid);
    grid->setRowCount(0);
    ui->cmdSelect->setEnabled(false);
    // Failures are not caught here; exec wraps its first call in forms::guard.
    const db::Recordset rs =
        common::sharedConnection().call(m_query.procedure, search::boundValues(m_query.values, m_criteria));
    // Headers come from the first two field names; a missing field leaves its header blank.
    grid->setHorizontalHeaderLabels({QString(), rs.fieldCount() > 0 ? rs.fieldName(0) : QString(),
                                     rs.fieldCount() > 1 ? rs.fieldName(1) : QString()});
    grid->setRowCount(rs.recordCount());
    for (int r = 0; r < rs.recordCount(); ++r) {
        // Only the first two fields are shown, in columns 1 and 2; further fields are dropped.
        for (int c = 0; c < 2 && c < rs.fieldCount(); ++c)
            grid->setItem(r, c + 1, new QTableWidgetItem(rs.at(r, c).toString()));
    }
    if (rs.recordCount() > 0)
        grid->setCurrentCell(0, 1);
    ui->cmdSelect->setEnabled(search::selectEnabled(grid->rowCount()));
}

void frmSearch::chooseTopRow() {
    // rowAt(0) is the row at the top of the visible area, and -1 on an empty grid, which qMax
    // turns into 0.
    const int top = qMax(0, ui->grdDispWindow->rowAt(0));
    ui->grdDispWindow->setCurrentCell(top, 1);
}

void frmSearch::cmdSelect_Click() {
    const int row = ui->grdDispWindow->currentRow();
    // With no current row or a disabled Select the window stays open. A row without a column-2
    // item still returns, with an empty code and m_valid set.
    if (row < 0 || !ui->cmdSelect->isEnabled())
        return;
    m_resultCode = ui->grdDispWindow->item(row, 2) ? ui->grdDispWindow->item(row, 2)->text() : QString();
    m_valid = true;
    accept();
}

void frmSearch::cmdCancel_Click() {
    reject();
}

// Cancel, Escape and closing the window all come here, so every close other than a choice leaves
// m_valid false.
void frmSearch::reject() {
    m_valid = false;
    QDialog::reject();
}

bool frmSearch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && watched == ui->txtSearchStr)
        QTimer::singleShot(0, ui->txtSearchStr, &QLineEdit::selectAll);
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    // A true answer from keyPressed consumes the key; false passes it on to QDialog.
    return forms::guardFilter([&] { return keyPressed(watched, key); }) || QDialog::eventFilter(watched, event);
}

bool frmSearch::keyPressed(QObject* watched, int key) {
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == ui->txtSearchStr) {
        // Down from the box moves to the grid's top visible row. Enter in the box chooses that row
        // and selects it, and is consumed even on an empty list so it never reaches the dialog.
        if (key == Qt::Key_Down && ui->grdDispWindow->rowCount() > 0) {
            chooseTopRow();
            ui->grdDispWindow->setFocus();
            return true;
        }
        if (enter) {
            if (ui->grdDispWindow->rowCount() > 0) {
                chooseTopRow();
                cmdSelect_Click();
            }
            return true;
        }
    }
    // Enter in the grid takes the current row, not the top one.
    if (watched == ui->grdDispWindow && enter) {
        if (ui->cmdSelect->isEnabled())
            cmdSelect_Click();
        return true;
    }
    return false;
}
