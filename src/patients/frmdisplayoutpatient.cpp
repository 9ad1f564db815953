/*
 * A shared search window that lists out-patients through a stored procedure chosen by mode, writes
 * the row under the cursor back into the search box, and on a choice hands the chosen visit's full
 * record over to the window that opened it. An opener first shapes it through
 * SetupDisplayOutPatient, names the mode, flags and itself, then fills the search box and calls
 * exec. The first accessor call loads the window; done unloads it, runs the hand-over and forgets
 * the opener. m_writeGuard stops the search box and the grid from feeding each other while one of
 * them is being filled.
 */
#include "patients/frmdisplayoutpatient.h"

#include "common/connections.h"
#include "common/sessionstate.h"
#include "patients/formparts.h"
#include "patients/frmdisplayoutpatientqueries.h"
#include "platform/forms/boundary.h"
#include "suite/recordsetmodel.h"

#include "ui_frmdisplayoutpatient.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTimer>

namespace {

// Carries the hand-over out on the opener: a control takes the value as its text, a member as a property.
void apply(QObject* opener, const QList<displaylist::Write>& writes) {
    if (!opener)
        return;
    for (const displaylist::Write& w : writes) {
        if (w.member) {
            opener->setProperty(w.name.toUtf8().constData(), w.value);
            continue;
        }
        // A control in a control array is found by its name and index, for example name "txtName"
        // with index 2 gives "txtName_2".
        const QString name = w.index < 0 ? w.name : QStringLiteral("%1_%2").arg(w.name).arg(w.index);
        if (QObject* control = opener->findChild<QObject*>(name))
            control->setProperty("text", w.value);
        else
            qWarning("display list: the opener has no control %s", qPrintable(name));
    }
}

} // namespace

frmDisplayOutPatient& frmDisplayOutPatient::instance() {
    // One window for the program, never deleted; its state between openings rests on m_loaded and
    // the fields done resets.
    static frmDisplayOutPatient* window = new frmDisplayOutPatient;
    return *window;
}

frmDisplayOutPatient::frmDisplayOutPatient() : ui(std::make_unique<Ui::frmDisplayOutPatient>()) {
    ui->setupUi(this);
    bindList(ui->grdDispWindow, ui->lblListNotice, ui->txtSearchStr);
    ui->grdDispWindow->verticalHeader()->hide();
    // Writing a row into the box also changes its text; with the guard down, that change runs no
    // search.
    forms::on(ui->txtSearchStr, &QLineEdit::textChanged, this, [this] {
        if (m_writeGuard && ui->chkAutoSearch->isChecked())
            Data_Displayer();
    });
    forms::on(ui->chkAutoSearch, &QCheckBox::toggled, this, [this] {
        ui->txtSearchStr->end(false);
        ui->txtSearchStr->setFocus();
    });
    forms::on(ui->grdDispWindow->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (m_writeGuard)
            WriteToBox();
    });
    // Search closes the window without a choice, so done hands nothing over.
    forms::on(ui->cmdSearch, &QPushButton::clicked, this, &QDialog::reject);
}

frmDisplayOutPatient::~frmDisplayOutPatient() = default;

QLabel* frmDisplayOutPatient::lblTitle() const {
    return ui->lblTitle;
}

QLabel* frmDisplayOutPatient::lblSTitle() const {
    return ui->lblSTitle;
}

QLabel* frmDisplayOutPatient::lblHelpTip() const {
    return ui->lblHelpTip;
}

void frmDisplayOutPatient::ensureLoaded() {
    // done clears m_loaded, so the first access after a closing loads the window afresh.
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
}

// The controls go back to the form's design at each load: the captions, the grid's shape, AutoSearch.
void frmDisplayOutPatient::Form_Load() {
    // Cleared at each load so that a closing without a choice hands nothing over.
    session().DisplaySelectionMade = false;
    m_writeGuard = true;
    setWindowTitle(QStringLiteral("Displayer Window"));
    ui->lblSTitle->setText(QStringLiteral("Search Patient"));
    ui->lblTitle->setText(QStringLiteral("Search Patient "));
    ui->lblHelpTip->setText(QStringLiteral("Help Tip"));
    {
        // The blockers keep these resets from firing the focus and search handlers.
        const QSignalBlocker block(ui->chkAutoSearch);
        ui->chkAutoSearch->setChecked(true);
    }
    {
        const QSignalBlocker block(ui->txtSearchStr);
        ui->txtSearchStr->clear();
    }
    InitDisplayGrid();
    ui->txtSearchStr->setFocus();
    ui->txtSearchStr->end(false);
}

void frmDisplayOutPatient::InitDisplayGrid() {
    clearAnswer();
    // The header's own height again, after a restyle fixed it.
    ui->grdDispWindow->horizontalHeader()->setMinimumHeight(0);
    ui->grdDispWindow->horizontalHeader()->setMaximumHeight(QWIDGETSIZE_MAX);
    for (int c = 0; c < 6; ++c)
        suite::setMinimumColumnWidth(ui->grdDispWindow, c, 0);
    // Six columns with one fixed column; an opener's SetupDisplayOutPatient replaces this shape
    // after the load.
    setGridShape(6, 2, 1, 1, QStringLiteral(" | Name | Id. Num | Hosp. Num | Billing Date | Adm. Date "));
}

void frmDisplayOutPatient::setGridShape(int columns, int, int fixedColumns, int, const QString& format) {
    m_fixedColumns = qMax(0, fixedColumns);
    m_formatHeaders = displaylist::formatHeaders(format, columns);
    // Headers from the format show only on an empty grid; a filled grid keeps the result's names.
    if (model()->rowCount() == 0)
        model()->setHeaders(m_formatHeaders);
}

QLineEdit* frmDisplayOutPatient::txtSearchStr() {
    ensureLoaded();
    return ui->txtSearchStr;
}

QCheckBox* frmDisplayOutPatient::chkAutoSearch() {
    ensureLoaded();
    return ui->chkAutoSearch;
}

QTableView* frmDisplayOutPatient::grdDispWindow() {
    ensureLoaded();
    return ui->grdDispWindow;
}

int frmDisplayOutPatient::exec() {
    ensureLoaded();
    // The caret stays after the opener's text, where the load put it: showing the window would select it all.
    QTimer::singleShot(0, this, [this] {
        forms::guard([this] {
            ui->txtSearchStr->deselect();
            ui->txtSearchStr->end(false);
        });
    });
    return QDialog::exec();
}

void frmDisplayOutPatient::Data_Displayer() {
    const db::Recordset rs =
        common::userConnection().call(displaylist::searchProcedure(m_mode), {ui->txtSearchStr->text()});
    // Refilling the model can move the current row, which with the guard up would write a row into
    // the box and search again; the guard's earlier value comes back at the end.
    const bool guard = m_writeGuard;
    m_writeGuard = false;
    // The designed shape keeps a narrow fixed column in front of the result's columns.
    QStringList names(m_fixedColumns, QString());
    names << rs.columns();
    model()->setColumnNames(m_fixedColumns > 0 ? names : QStringList());
    // An empty result keeps the format's headers, so the grid still shows its columns.
    model()->setHeaders(rs.isEmpty() ? m_formatHeaders : QStringList());
    showAnswer(rs);
    m_writeGuard = guard;
}

void frmDisplayOutPatient::WriteToBox() {
    const QModelIndex current = ui->grdDispWindow->currentIndex();
    if (!current.isValid())
        return;
    // Dropped while the box is written, so that the new text starts no search.
    m_writeGuard = false;
    ui->grdDispWindow->setUpdatesEnabled(false);
    ui->txtSearchStr->setText(model()->text(current.row(), 0));
    Highlight_SelectedRow();
    ui->grdDispWindow->setUpdatesEnabled(true);
    m_writeGuard = true;
}

void frmDisplayOutPatient::HighLight_DisplayRow(int row, bool highlight) {
    // A row out of range is ignored.
    if (row >= 0 && row < model()->rowCount())
        model()->setRowBackground(row, highlight ? QColor(0, 255, 255) : QColor(Qt::white));
}

void frmDisplayOutPatient::Highlight_SelectedRow() {
    const QModelIndex current = ui->grdDispWindow->currentIndex();
    if (current.isValid())
        ui->grdDispWindow->selectRow(current.row());
}

void frmDisplayOutPatient::HitSelect() {
    // With AutoSearch on the list is already current, so Enter chooses a row; with it off Enter
    // runs the search.
    if (ui->chkAutoSearch->isChecked()) {
        if (model()->rowCount() > 0)
            choose();
    } else {
        Data_Displayer();
    }
}

void frmDisplayOutPatient::choose() {
    if (model()->rowCount() == 0)
        return;
    const QModelIndex current = ui->grdDispWindow->currentIndex();
    // With no current row the first row is chosen.
    const int row = current.isValid() ? current.row() : 0;
    // The visit number by its name: the grid's column positions differ between the list's two shapes.
    const db::Recordset& rs = model()->recordset();
    const int column = rs.indexOf(QStringLiteral("IDNum"));
    // Without an IDNum column, the grid's second column is read instead.
    m_idNum = column >= 0 ? rs.at(row, column).toString() : model()->text(row, 1);
    session().DisplaySelectionMade = true;
    accept();
}

void frmDisplayOutPatient::handOver() {
    const QModelIndex current = ui->grdDispWindow->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    // Mode 3 calls the cash-patient procedure with the row's third-column text and writes nothing
    // on the opener.
    if (m_mode == 3) {
        common::userConnection().call(displaylist::queries::spSearchFullCashPatient, {model()->text(row, 2)});
        return;
    }
    const db::Recordset full =
        common::userConnection().call(displaylist::queries::spSearchFullRegisteredOPD, {m_idNum.trimmed()});
    // A visit the full search does not return hands nothing over.
    if (full.eof())
        return;
    apply(m_opener, displaylist::handOver(m_neb, m_proc, m_idNum, full));
}

void frmDisplayOutPatient::done(int r) {
    // The dialog closes before the hand-over, so writes land on the opener after this window is
    // gone.
    m_loaded = false;
    QDialog::done(r);
    // A failed hand-over is caught here, and the opener fields below are still reset.
    forms::guard([this] {
        if (session().DisplaySelectionMade)
            handOver();
    });
    // The opening is over: the next opener names itself afresh.
    m_neb = false;
    m_proc = false;
    m_opener = nullptr;
}

bool frmDisplayOutPatient::searchBoxKey(QKeyEvent* key) {
    if (displaylist::searchesBeforeKey(key->key(), ui->txtSearchStr->text(), ui->txtSearchStr->selectedText())) {
        // The key still acts after a search that failed, so the box holds what the user did.
        forms::guard([this] { Data_Displayer(); });
    }
    return PatientListWindow::searchBoxKey(key);
}

void frmDisplayOutPatient::searchBoxEnter() {
    HitSelect();
}

void frmDisplayOutPatient::searchBoxDown() {
    // A negative row means there is no row to go down to.
    const int row = displaylist::rowForDownArrow(model()->rowCount());
    if (row < 0)
        return;
    ui->grdDispWindow->setCurrentIndex(model()->index(row, 0));
    ui->grdDispWindow->setFocus();
}

bool frmDisplayOutPatient::gridKey(QKeyEvent* key) {
    // Backspace in the grid sends the user back to the search box with its text selected, ready to
    // be typed over.
    if (key->key() == Qt::Key_Backspace) {
        ui->txtSearchStr->setFocus();
        ui->txtSearchStr->selectAll();
        return true;
    }
    return PatientListWindow::gridKey(key);
}

void frmDisplayOutPatient::gridChosen() {
    choose();
}

bool frmDisplayOutPatient::watch(QObject* watched, QEvent* event) {
    // Entering a filled grid clears the first row's highlight and writes the current row into the
    // box.
    if (event->type() == QEvent::FocusIn && watched == ui->grdDispWindow && model()->rowCount() > 0) {
        HighLight_DisplayRow(0, false);
        WriteToBox();
    }
    return false;
}

namespace modMain {

void SetupDisplayOutPatient(qint32, qint32, qint32 columns, qint32 rows, qint32 fixedColumns, qint32 fixedRows,
                            const QString& format, const QString& helpText, const QString& widths,
                            const QString& heights, const QString& caption) {
    frmDisplayOutPatient& w = frmDisplayOutPatient::instance();
    // The first accessor loads the window, so the captions and shape set below are not overwritten
    // by the load's defaults.
    QTableView* grid = w.grdDispWindow();
    w.setWindowTitle(caption);
    w.lblTitle()->setText(QStringLiteral("   ") + caption);
    w.lblSTitle()->setText(QStringLiteral("   ") + caption);
    w.setGridShape(columns, rows, fixedColumns, fixedRows, format);
    w.lblHelpTip()->setText(helpText);
    const QList<std::optional<int>> widthList = displaylist::twipsList(widths);
    for (int j = 0; j < widthList.size(); ++j) {
        // An empty place in the widths list leaves that column as it is; widths are given in twips
        // and converted to pixels.
        if (widthList[j])
            suite::setMinimumColumnWidth(grid, j, suite::twipsToPixels(grid, *widthList[j]));
    }
    const QList<std::optional<int>> heightList = displaylist::twipsList(heights);
    for (int j = 0; j < heightList.size(); ++j) {
        if (!heightList[j])
            continue;
        const int px = suite::twipsToPixels(grid, *heightList[j]);
        // The first height is the header's; each later one is the height of the grid row before
        // it, and a height for a row the grid lacks is skipped. For example, "600,,," fixes only
        // the header height, at 600 twips.
        if (j == 0)
            grid->horizontalHeader()->setFixedHeight(px);
        else if (j - 1 < grid->model()->rowCount())
            grid->setRowHeight(j - 1, px);
    }
}

void ShowRegisteredOPDList(QObject* opener, const QString& searchText, bool neb, bool proc) {
    SetupDisplayOutPatient(1, 0, 4, 2, 0, 1, QStringLiteral("  FullName       |  BillingDate  |  AdmDate |  Admission#  "),
                           QStringLiteral("Up,Down,PgUp & PgDown Keys to Scroll"), QStringLiteral("3500,1000,1000,1000"),
                           QStringLiteral("600,,,"), QStringLiteral("Registered OPD List"));
    frmDisplayOutPatient& list = frmDisplayOutPatient::instance();
    // Mode, flags and opener are set before the search text: setting the text with AutoSearch on
    // runs the search at once.
    list.setMode(1);
    list.setNeb(neb);
    list.setProc(proc);
    list.setOpener(opener);
    list.txtSearchStr()->setText(searchText);
    list.exec();
}

} // namespace modMain
