#include "charging/surcharges.h"

#include "charging/pricingrules.h"
#include "charging/pricingservice.h"
#include "charging/requestgrid.h"
#include "common/sessionstate.h"
#include "platform/compat/money.h"
#include "platform/forms/boundary.h"
#include "suite/recordsetmodel.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QTableView>

namespace charging {

namespace {

constexpr double kOneBox = 30;
constexpr double kBothBoxes = 50;

} // namespace

Surcharges::Surcharges(RequestGrid& grid, const SurchargeControls& controls, double& markupPercent, QObject* parent)
    : QObject(parent), m_grid(grid), m_c(controls), m_markupPercent(markupPercent) {
    // A box changed from code (the load ticks STAT for a STAT nurse line) runs its handling as a click does.
    forms::on(m_c.chkHoliday, &QCheckBox::toggled, this, &Surcharges::chkHoliday_Click);
    forms::on(m_c.chkStat, &QCheckBox::toggled, this, &Surcharges::chkStat_Click);
    forms::on(m_c.chkStatFee, &QCheckBox::toggled, this, &Surcharges::chkStatFee_Click);
    forms::on(m_c.ToolbarButton1, &QAbstractButton::clicked, this, &Surcharges::ToolbarButton1_Click);
    m_markupModel = new suite::RecordsetModel(this);
    m_c.grdMarkup->setModel(m_markupModel);
    suite::setUpListView(m_c.grdMarkup);
    forms::on(m_c.grdMarkup, &QTableView::clicked, this, &Surcharges::grdMarkup_Click);
    m_timer1.setInterval(1000);
    forms::on(&m_timer1, &QTimer::timeout, this, &Surcharges::Timer1_Timer);
    m_timer1.start();
}

void Surcharges::surchargePass(double percent, const QString& type) {
    ChargeLines lines = m_grid.lines();
    const ChargeLines before = lines;
    applySurcharge(lines, percent);
    for (int i = 0; i < lines.size(); ++i) {
        if (!type.isEmpty() && !lines[i].Amount.trimmed().isEmpty())
            lines[i].Type = type;
        if (lines[i] != before[i])
            m_grid.setLine(i + 1, lines[i]);
    }
    m_c.txtGross->setText(money::plain(grossTotal(lines)));
}

void Surcharges::markupPass(double percent) {
    ChargeLines lines = m_grid.lines();
    const ChargeLines before = lines;
    applyMarkup(lines, percent);
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i] != before[i])
            m_grid.setLine(i + 1, lines[i]);
    }
    m_grid.showGross();
}

void Surcharges::chkHoliday_Click() {
    if (!settings().IsMarkup)
        return;
    surchargePass(m_c.chkHoliday->isChecked() ? kOneBox : 0);
}

void Surcharges::chkStat_Click() {
    if (!settings().IsMarkup)
        return;
    const bool stat = m_c.chkStat->isChecked();
    surchargePass(stat ? kOneBox : 0, stat ? QStringLiteral("STAT") : QStringLiteral("ROUTINE"));
}

void Surcharges::Timer1_Timer() {
    if (!settings().IsMarkup)
        return;
    const double percent = surchargePercent(m_c.chkStat->isChecked(), m_c.chkHoliday->isChecked());
    if (percent > 0)
        surchargePass(percent);
}

void Surcharges::chkStatFee_Click() {
    if (m_c.chkStatFee->isChecked()) {
        m_c.pctMarkup->show();
        Get_Markup();
        return;
    }
    // Unticked: the section's lines go back to quantity x price, and no markup goes with the save.
    m_markupPercent = 0;
    markupPass(0);
    m_c.pctMarkup->hide();
}

void Surcharges::grdMarkup_Click(const QModelIndex& index) {
    if (!index.isValid())
        return;
    // The list shows the table's columns in order: the markup's key, its percent, its description.
    const auto percent = markupPercent(m_markupModel->text(index.row(), 1));
    if (!percent)
        return;
    m_markupPercent = *percent;
    markupPass(*percent);
    m_c.pctMarkup->hide();
}

void Surcharges::ToolbarButton1_Click() {
    m_c.pctMarkup->hide();
}

void Surcharges::Get_Markup() {
    const db::Recordset rs = PricingService(PricingProfile::InPatient).Get_Markup();
    if (!rs.eof())
        m_markupModel->setRecordset(rs);
    const int widths[] = {1, 1000, 2000};
    for (int c = 0; c < 3; ++c)
        m_c.grdMarkup->setColumnWidth(c, suite::twipsToPixels(m_c.grdMarkup, widths[c]));
}

} // namespace charging
