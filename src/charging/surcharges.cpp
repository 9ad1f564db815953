#include "charging/surcharges.h"

#include "charging/pricingrules.h"
#include "charging/pricingservice.h"
#include "charging/requestgrid.h"
#include "common/holidaytoday.h"
#include "common/sessionstate.h"
#include "platform/compat/money.h"
#include "platform/forms/boundary.h"
#include "suite/recordsetmodel.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QTableView>

namespace charging {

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

LineRaises Surcharges::raises() const {
    const double surcharge =
        settings().IsMarkup ? surchargePercent(m_c.chkStat->isChecked(), m_c.chkHoliday->isChecked()) : 0;
    return {surcharge, m_markupPercent, modMain::IsHolidayNow() ? settings().HolidayRate : 0,
            settings().IsMarkup ? std::optional<bool>(m_c.chkStat->isChecked()) : std::nullopt};
}

void Surcharges::surchargePass(const QString& type) {
    ChargeLines lines = m_grid.lines();
    const ChargeLines before = lines;
    const LineRaises r = raises();
    applySurcharge(lines, r.surcharge, r.markup, r.holidayRate);
    for (int i = 0; i < lines.size(); ++i) {
        // A paid line keeps the amount paid (the STAT box still marks it).
        if (m_grid.isPaidLine(before[i]))
            lines[i].Amount = before[i].Amount;
        if (!type.isEmpty() && !lines[i].Amount.trimmed().isEmpty())
            lines[i].Type = type;
        if (lines[i] != before[i])
            m_grid.setLine(i + 1, lines[i]);
    }
    m_c.txtGross->setText(money::plain(grossTotal(lines)));
}

void Surcharges::markupPass() {
    ChargeLines lines = m_grid.lines();
    const ChargeLines before = lines;
    const LineRaises r = raises();
    applyMarkup(lines, r.markup, r.surcharge, r.holidayRate);
    for (int i = 0; i < lines.size(); ++i) {
        if (m_grid.isPaidLine(before[i]))
            lines[i].Amount = before[i].Amount;
        if (lines[i] != before[i])
            m_grid.setLine(i + 1, lines[i]);
    }
    m_grid.showGross();
}

// A click raises the lines by both boxes as they stand at once (30 percent for one, 50 for both), so no
// amount waits for the timer to follow the boxes.
void Surcharges::chkHoliday_Click() {
    if (!settings().IsMarkup)
        return;
    surchargePass();
}

void Surcharges::chkStat_Click() {
    if (!settings().IsMarkup)
        return;
    surchargePass(m_c.chkStat->isChecked() ? QStringLiteral("STAT") : QStringLiteral("ROUTINE"));
}

// Brings what the user or a look-up wrote since back to the rule of the boxes.
void Surcharges::Timer1_Timer() {
    if (raises().surcharge > 0)
        surchargePass();
}

void Surcharges::chkStatFee_Click() {
    if (m_c.chkStatFee->isChecked()) {
        m_c.pctMarkup->show();
        Get_Markup();
        return;
    }
    // Unticked: the section's lines lose the markup, and no markup goes with the save.
    m_markupPercent = 0;
    markupPass();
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
    markupPass();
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
