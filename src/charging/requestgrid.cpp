#include "charging/requestgrid.h"

#include "charging/clsrevenuecode.h"
#include "charging/itemlookups.h"
#include "charging/pricingrules.h"
#include "charging/requestrules.h"
#include "common/sessionstate.h"
#include "platform/compat/money.h"
#include "platform/compat/vbnumbers.h"
#include "platform/forms/boundary.h"
#include "platform/forms/msgbox.h"
#include "platform/grid/ctlgrid.h"

#include <QLineEdit>

namespace charging {

namespace {

const QString kTypes = QStringLiteral("ROUTINE\r\nSTAT\r\n");

QString stockCS() {
    return session().StockCardRevenueCS;
}

QString stockPH() {
    return session().StockCardRevenuePH;
}

} // namespace

RequestGrid::RequestGrid(Tessellon::ctlGrid* grid, QLineEdit* txtGross, RequestGridHost& host, RequestGridLayout layout,
                         QObject* parent)
    : QObject(parent), m_grid(grid), m_txtGross(txtGross), m_host(host), m_layout(std::move(layout)) {
    using Tessellon::ctlGrid;
    // A refused or failed validation keeps the edit open with what was typed.
    connect(grid, &ctlGrid::ValidateEdit, this, [this](bool& cancel) {
        bool refused = false;
        if (!forms::guard([&] { grdInput_ValidateEdit(refused); }))
            refused = true;
        cancel = cancel || refused;
    });
    forms::on(grid, &ctlGrid::AfterEdit, this, &RequestGrid::grdInput_AfterEdit);
    forms::on(grid, &ctlGrid::EnterCell, this, &RequestGrid::grdInput_EnterCell);
    forms::on(grid, &ctlGrid::CellChange, this, &RequestGrid::grdInput_CellChange);
    forms::on(grid, &ctlGrid::GotFocus, this, &RequestGrid::grdInput_GotFocus);
    // F3 takes a line and its amount away.
    forms::on(grid, &ctlGrid::LineDeleted, this, [this] {
        m_host.linesEdited();
        showGross();
    });
}

void RequestGrid::Initialize_TableInput(int rows, QWidget* saveButton) {
    using Tessellon::ctlGrid;
    Tessellon::ctlGrid& g = *m_grid;
    g.SetUp(112, saveButton, 27, true);
    g.setFixedRows(1);
    g.setFixedCols(0);
    g.setCols(kChargeColumns);
    g.ClearGrid();
    g.setFixedCols(1);
    g.setRows(std::max(rows, 2));
    g.ClearGrid();
    const int r = m_layout.readerWidth;
    const int h = m_layout.hiddenWidth;
    g.SetColumnWidths({100, 1000, 1000, 4000, 1500, 1000, 1000, 1000, r, r, r, h, h, h, h});
    const QStringList captions{QString(),
                               QStringLiteral("Dept."),
                               QStringLiteral("Code"),
                               QStringLiteral("Examimantion Description"),
                               QStringLiteral("Type"),
                               QStringLiteral("Price"),
                               QStringLiteral("Quantity"),
                               QStringLiteral("Amount"),
                               QStringLiteral("ReaderID"),
                               m_layout.readerNameCaption,
                               m_layout.readerFeeCaption,
                               QStringLiteral("WithItems"),
                               QStringLiteral("LocationID"),
                               QString(),
                               QStringLiteral("InventoryCode")};
    for (int c = 1; c < kChargeColumns; ++c)
        g.SetCellText(0, c, captions[c]);
    for (int r = 1; r < g.Rows(); ++r) {
        g.SetCellEditor(r, Dept, ctlGrid::TypedText, QString());
        g.SetCellEditor(r, Code, ctlGrid::TypedText, QString());
        g.SetCellEditor(r, Type, ctlGrid::DropDownList, kTypes);
    }
    g.SetColumnStyle(Quantity, ctlGrid::NumberColumn);
    g.SetColumnStyle(Amount, ctlGrid::NumberColumn);
    // Text that is no number is refused in these columns with the words of their own checks.
    g.SetColumnRefusal(Quantity, *quantityProblem(QString()));
    g.SetColumnRefusal(Amount, *amountProblem(QString()));
    g.SetColumnMaxLength(Dept, kDeptCellLength);
    for (int c :
         {Description, Amount, WithItems, LocationID, Price, BasePrice, InventoryCode, ReaderName, ReaderFee, ReaderID})
        g.LockColumn(c);
    EntryRejected = false;
    SkipGrossRecalc = false;
    RedirectTypeToCode = false;
}

int RequestGrid::rowCount() const {
    return m_grid->Rows();
}

ChargeLine RequestGrid::line(int row) const {
    ChargeLine l;
    for (int c = 0; c < kChargeColumns; ++c)
        l[c] = m_grid->CellText(row, c);
    return l;
}

ChargeLines RequestGrid::lines() const {
    ChargeLines out;
    for (int r = 1; r < m_grid->Rows(); ++r)
        out << line(r);
    return out;
}

// A line that has an amount takes its type from the Stat box where the boxes are in use, so its type agrees
// with the surcharge its amount carries whatever wrote it (a look-up, the holiday rate, a commit, the timer).
void RequestGrid::setLine(int row, const ChargeLine& written) {
    ChargeLine l = written;
    if (!l.Amount.trimmed().isEmpty() && !m_host.isPaidLine(l))
        l.Type = typeUnderStatBox(m_host.lineRaises().statBox, l.Type);
    for (int c = 0; c < kChargeColumns; ++c) {
        if (m_grid->CellText(row, c) != l[c])
            m_grid->SetCellText(row, c, l[c]);
    }
    refreshLocks(row);
}

double RequestGrid::gross() const {
    return m_grid->ColumnSum(Amount, 1, m_grid->Rows() - 1);
}

void RequestGrid::showGross() {
    m_txtGross->setText(money::grouped(gross()));
}

bool RequestGrid::IsItemInGrid(const QString& code, const QString& dept, int row) const {
    return charging::IsItemInGrid(lines(), row - 1, code, dept);
}

void RequestGrid::ApplyHolidayRate(int row) {
    ChargeLine l = line(row);
    if (applyHolidayRate(l, settings().HolidayRate, m_host.lineRaises()))
        setLine(row, l);
    showGross();
    m_host.holidayRateApplied();
}

void RequestGrid::refreshLocks(int row) {
    if (row < 1 || row >= m_grid->Rows())
        return;
    const ChargeLine l = line(row);
    const bool paid = m_host.isPaidLine(l);
    for (int c : {Dept, Code, Quantity}) {
        if (paid)
            m_grid->SetCellLocked(row, c, true);
        else
            m_grid->ResetCellLock(row, c);
    }
    m_grid->SetCellLocked(row, Price, paid || !priceTypable(l));
    m_grid->SetCellLocked(row, Amount, paid || !amountTypable(l, stockCS(), stockPH()));
}

void RequestGrid::say(const QString& text, const QString& title) {
    forms::msgBox(text, forms::Buttons::Ok, forms::Icon::Information, title);
}

void RequestGrid::grdInput_ValidateEdit(bool& cancel) {
    const int row = m_grid->Row();
    switch (m_grid->Col()) {
    case Code:
        commitCode(row);
        break;
    case Type:
        // Where the Stat box gives the lines their type, a type it does not give is refused.
        if (const auto refusal = typeChoiceRefusal(m_host.lineRaises().statBox, m_grid->CellText(row, Type))) {
            say(*refusal);
            cancel = true;
            break;
        }
        RedirectTypeToCode = true;
        break;
    case Quantity:
        cancel = !commitQuantity(row);
        break;
    case Price:
        cancel = !commitPrice(row);
        break;
    case Amount:
        cancel = !commitAmount(row);
        break;
    case Dept:
        commitDept(row);
        break;
    default:
        break;
    }
}

// The commit did its work when the grid validated it; a chosen Type moves on to the quantity.
void RequestGrid::grdInput_AfterEdit() {
    if (m_grid->Col() == Type)
        m_grid->setCol(Quantity);
}

void RequestGrid::grdInput_EnterCell() {
    const int row = m_grid->Row();
    const int col = m_grid->Col();
    if (col == LocationID || col == WithItems || col == Description)
        m_grid->setCol(Dept);
    refreshLocks(row);
    if (RedirectTypeToCode) {
        if (m_grid->Col() == Type)
            m_grid->setCol(Code);
        RedirectTypeToCode = false;
    }
    if (m_grid->Col() != Dept && EntryRejected) {
        EntryRejected = false;
        m_grid->setCol(Dept);
    }
}

void RequestGrid::grdInput_CellChange(int row, int col) {
    if (m_writing > 0)
        return;
    m_host.linesEdited();
    // An amount changed, or F3 emptied the line being typed.
    if (!SkipGrossRecalc && (col == Amount || line(row) == ChargeLine()))
        showGross();
}

bool RequestGrid::ValidateRevenueRow(int row, const QString& dept, const QString& formerDept) {
    clsRevenueCode& revenue = RevenueCodeObj();
    if (!revenue.ValidateRevenue(dept))
        return false;
    ChargeLine l = line(row);
    // An item is charged under the department it was looked up in: a line moved to another department
    // gives up its item, price and amount, and its code is looked up again there.
    if (revenue.RevenueID() != formerDept) {
        for (int c : {RateLock, Code, Price, Quantity, Amount, ReaderID, ReaderName, ReaderFee, BasePrice})
            l[c].clear();
    }
    l.Dept = revenue.RevenueID();
    l.InventoryCode = revenue.InventoryCode();
    l.Description = revenue.Revenue();
    l.WithItems = revenue.WithItems();
    l.LocationID = revenue.LocationID();
    setLine(row, l);
    return true;
}

void RequestGrid::commitDept(int row) {
    const QString typed = m_grid->CellText(row, Dept);
    const QString former = m_grid->TextBeforeEdit().trimmed();
    if (m_host.nurseCommunication() && typed.isEmpty() &&
        forms::msgBox(QStringLiteral("Do you want to add an item or procedure?"), forms::Buttons::YesNo,
                      forms::Icon::Question, QStringLiteral("Message")) == forms::Answer::No)
        return;
    if (!ValidateRevenueRow(row, typed, former)) {
        if (!m_host.nurseCommunication()) {
            EntryRejected = true;
            m_grid->SetCellText(row, Dept, QString());
        }
        m_grid->setCol(Dept);
        return;
    }
    showGross();
    const clsRevenueCode& revenue = RevenueCodeObj();
    // A department found clears an earlier refusal, so the cursor goes on to the department's next cell.
    EntryRejected = false;
    const QString id = revenue.RevenueID();
    const bool byItem =
        revenue.WithItems() == u"Y" || revenue.SearchInventory() || id == stockPH() || id == stockCS() || id == u"PA";
    m_grid->setCol(byItem ? Code : Amount);
    RedirectTypeToCode = true;
}

void RequestGrid::commitCode(int row) {
    m_grid->SetCellEditor(row, Type, Tessellon::ctlGrid::DropDownList, kTypes);
    ChargeLine l = line(row);
    QString code = l.Code;
    if (IsItemInGrid(code, l.Dept, row)) {
        say(QStringLiteral("You have already entered that item."));
        l.Code.clear();
        m_grid->SetCellText(row, Code, QString());
        m_grid->setCol(Code);
        code.clear();
    }
    const QString dept = l.Dept;
    const RequestContext context = m_host.pricingContext();
    const ChargeLines all = lines();
    std::optional<int> next;
    if (dept == u"MD") {
        lookUpDoctorsFee(row, l, code);
    } else if (dept == u"PA" || dept == u"EQ" || dept == u"OX") {
        const LookupResult r = LookupItemCode(l, code, context, all, row - 1);
        if (r.rejected)
            EntryRejected = *r.rejected;
        next = r.nextColumn;
        if (r.filled && !next)
            next = Type;
        // A priced line is charged with the raises the window shows (a doctor picked by "MD" has no price).
        if (r.filled && !l.Price.isEmpty())
            l.Amount = money::plain(ComputeLineAmount(l, m_host.lineRaises()));
        setLine(row, l);
        if (r.holidayRepriced) {
            showGross();
            m_host.holidayRateApplied();
        }
    } else if (!l.LocationID.isEmpty()) {
        const LookupResult r = LookupDrugOrSupply(l, code, l.LocationID, context);
        if (r.filled) {
            // A medicine or supply is charged for its quantity (1 until another is typed).
            l.Amount = money::plain(ComputeLineAmount(l, m_host.lineRaises()));
            next = Type;
        } else {
            RedirectTypeToCode = true;
        }
        setLine(row, l);
    }
    if (next)
        m_grid->setCol(*next);
}

// A code on a doctor's-fee line: a reader whose fee is typed, or else an exam charged under the line's
// department (an assessment). Neither: "Invalid Code.".
void RequestGrid::lookUpDoctorsFee(int row, ChargeLine& l, const QString& code) {
    const LookupResult reader = LookupReaderDoctor(l, code);
    if (reader.filled || (session().CodeSearch && session().CodeSearch->Cancelled)) {
        setLine(row, l);
        return;
    }
    const LookupResult exam = LookupAssessmentExam(l, code, m_host.pricingContext(), lines(), row - 1);
    if (exam.filled) {
        // The assessment writes its amount; the line is charged as one at that price.
        l.Quantity = QStringLiteral("1");
        l.Price = l.Amount;
        l.BasePrice = l.Amount;
        l.Amount = money::plain(ComputeLineAmount(l, m_host.lineRaises()));
    } else if (exam.emptyCurrentCell) {
        l.Code.clear();
    } else {
        forms::msgBox(QStringLiteral("Invalid Code."), forms::Buttons::Ok, forms::Icon::Exclamation);
    }
    setLine(row, l);
}

bool RequestGrid::commitQuantity(int row) {
    if (const auto problem = quantityProblem(m_grid->CellText(row, Quantity))) {
        say(*problem);
        return false;
    }
    ChargeLine l = line(row);
    // " 007" and "1,000" are charged and saved as 7 and 1000.
    l.Quantity = QString::number(qint64(compat::typedNumber(l.Quantity).value_or(0)));
    const double amount = ComputeLineAmount(l, m_host.lineRaises());
    if (const auto problem = lineAmountProblem(amount)) {
        say(*problem);
        return false;
    }
    l.Amount = money::plain(amount);
    setLine(row, l);
    m_grid->setCol(Amount);
    return true;
}

// A typed price charges the line at once: its amount follows, so what is saved is what was priced.
bool RequestGrid::commitPrice(int row) {
    if (const auto problem = priceProblem(m_grid->CellText(row, Price))) {
        say(*problem);
        return false;
    }
    ChargeLine l = line(row);
    // The same number in the grid's form ("1,250.5" is written 1250.50): the check took whole centavos only.
    l.Price = money::plain(money::parse(l.Price));
    const double amount = ComputeLineAmount(l, m_host.lineRaises());
    if (const auto problem = lineAmountProblem(amount)) {
        say(*problem);
        return false;
    }
    l.Amount = money::plain(amount);
    setLine(row, l);
    return true;
}

bool RequestGrid::commitAmount(int row) {
    if (m_grid->CellText(row, Amount).trimmed().isEmpty())
        m_grid->SetCellText(row, Amount, QStringLiteral("0"));
    if (const auto problem = amountProblem(m_grid->CellText(row, Amount))) {
        say(*problem);
        return false;
    }
    const QString price = m_grid->CellText(row, Price);
    if (money::parse(price) > money::parse(m_grid->CellText(row, Amount))) {
        say(QStringLiteral("You cannot enter amount lesser than the price."));
        m_grid->SetCellText(row, Amount, price);
    }
    showGross();
    return true;
}

} // namespace charging
