/*
 * A modal dialog that holds a grid of exam rows on a FlexEntryGrid, with itself as the grid's
 * host. open reloads the grid and runs the dialog. Enter on a cell does that column's work: it
 * formats the price or amount, or recomputes the row amount and gross total after a quantity. It
 * then looks the code up in look-up columns and moves the cursor on. The cursor moves through
 * nextCell and stops on Save after the last item.
 */
#include "cashpatients/frmassess.h"

#include "cashpatients/frmassessrules.h"
#include "charging/itemlookups.h"
#include "platform/forms/msgbox.h"
#include "ui_frmassess.h"

using namespace earlyassessment;

frmAssess& frmAssess::instance() {
    // The window is built on the first call and the same one is returned for the rest of the run.
    static frmAssess* window = new frmAssess;
    return *window;
}

frmAssess::frmAssess() : ui(std::make_unique<Ui::frmAssess>()) {
    ui->setupUi(this);
    setWindowTitle(QString());
    resize(720, 460);
    m_grid = new cashpatients::FlexEntryGrid(ui->grdTable, ui->txtEntry, nullptr, *this, this);
}

frmAssess::~frmAssess() = default;

void frmAssess::open() {
    InitAssessmentGrid();
    exec();
}

void frmAssess::InitAssessmentGrid() {
    // Row 0 holds the headers and rows 1 to kItemRows hold the items, the rows the total loop
    // reads.
    m_grid->setUp(headers(), widthsTwips(), kItemRows + 1);
    m_grid->ColLocked = lockedColumns();
    m_grid->ColLookup = lookupColumns();
    m_grid->ColKeyFilter = keyFilters();
    for (int col : {int(ExamPrice), int(Quantity), int(Amount)})
        m_grid->setColumnAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
    m_grid->setRow(1);
    m_grid->setCol(ExamCode);
    ui->txtGross->clear();
}

bool frmAssess::MoveToNextCell() {
    const auto next = nextCell(m_grid->Row(), m_grid->Col(), m_grid->ColLocked);
    // No next cell means the last item is done, so the cursor stays where it is.
    if (!next) {
        forms::msgBox(QStringLiteral("Data entry is limited to 8 items only."), forms::Buttons::Ok,
                      forms::Icon::Information);
        ui->cmdSave->setFocus(Qt::OtherFocusReason);
        return false;
    }
    m_grid->setRow(next->row);
    m_grid->setCol(next->col);
    return true;
}

void frmAssess::moveOn() {
    // The editor leaves its cell before the cursor moves, and it re-enters only when a next cell
    // was found.
    m_grid->LeaveCell();
    if (MoveToNextCell())
        m_grid->EnterCell();
}

// The price and the amount are never typed: the editor passes them by.
void frmAssess::editorFocused() {
    if (m_grid->Col() == ExamPrice || m_grid->Col() == Amount)
        moveOn();
}

void frmAssess::ComputeRowAmount() {
    const int row = m_grid->Row();
    m_grid->setTextMatrix(row, Amount, rowAmount(m_grid->TextMatrix(row, ExamPrice), m_grid->TextMatrix(row, Quantity)));
}

void frmAssess::ComputeGrossTotal() {
    QStringList amounts;
    // Every item row's amount, empty rows included, goes to total.
    for (int row = 1; row <= kItemRows; ++row)
        amounts << m_grid->TextMatrix(row, Amount);
    ui->txtGross->setText(total(amounts));
}

void frmAssess::editorEnter() {
    const int col = m_grid->Col();
    if (col == ExamPrice) {
        m_grid->setText(formatted(m_grid->Text()));
    } else if (col == Quantity) {
        ComputeRowAmount();
        ComputeGrossTotal();
    } else if (col == Amount) {
        m_grid->setText(formatted(m_grid->Text()));
        ComputeGrossTotal();
    }
    // A failed look-up does not move on, so the cursor stays on the code cell.
    if (!m_grid->ColLookup.value(col)) {
        moveOn();
        return;
    }
    if (LookupAssessmentExam(m_grid->Text()))
        moveOn();
}

bool frmAssess::LookupAssessmentExam(const QString& code) {
    Lunadrel::clsCodeSearch& search = charging::lookupCodeSearch();
    QString criteria = code;
    const bool found = search.SearchListing(criteria, suite::OtherRevenueList);
    // The code list may have been shown: the keyboard comes back to the grid.
    activateWindow();
    if (!found)
        return false;
    const suite::OtherRevenueRecord item = search.OtherRevenueRecord;
    const int row = m_grid->Row();
    // The current row is skipped, so entering its own code again is not counted as a duplicate.
    for (int r = 1; r <= kItemRows; ++r) {
        if (r != row && m_grid->TextMatrix(r, ExamCode) == item.ResultCode) {
            forms::msgBox(QStringLiteral("Exam already selected."), forms::Buttons::Ok, forms::Icon::Exclamation,
                          QStringLiteral("Assessment"));
            // The duplicate code is wiped from the cell and the editor reopens on it empty.
            m_grid->LeaveCell();
            m_grid->setText(QString());
            m_grid->EnterCell();
            return false;
        }
    }
    m_grid->setTextMatrix(row, ExamCode, item.ResultCode);
    m_grid->setTextMatrix(row, ExamName, item.OtherRevenue);
    m_grid->setTextMatrix(row, ExamPrice, formatted(QString::number(item.RateA, 'f', 2)));
    return true;
}
