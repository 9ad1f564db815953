// The cash assessment window's look-ups and prices: the department of a line, the exam, doctor's fee and
// medicine or supply of its code, the holiday rate, the surcharge boxes and the mark-up list.

#include "cashpatients/frmassessment.h"

#include "charging/clsrevenuecode.h"
#include "charging/itemlookups.h"
#include "charging/pricingrules.h"
#include "charging/pricingservice.h"
#include "common/holidaytoday.h"
#include "common/modglobals.h"
#include "common/sessionstate.h"
#include "platform/compat/vbnumbers.h"
#include "platform/compat/vbtext.h"
#include "platform/db/dberror.h"
#include "platform/forms/msgbox.h"
#include "suite/druglist.h"
#include "suite/recordsetmodel.h"
#include "ui_frmassessment.h"

#include <QHeaderView>

using namespace assessment;

namespace {

Lunadrel::clsCodeSearch& codeSearch() {
    return charging::lookupCodeSearch();
}


charging::PricingService pricing() {
    return charging::PricingService(charging::PricingProfile::OutPatient);
}

void say(const QString& text, forms::Icon icon = forms::Icon::None, const QString& title = {}) {
    forms::msgBox(text, forms::Buttons::Ok, icon, title);
}

} // namespace

// The department typed on the current line: when the revenue codes know it (or one is picked from their
// list), the line takes its department and, unless it was priced for it, its particulars.
bool frmAssessment::ValidateRevenueRow(const QString& department) {
    const int row = m_grid->Row();
    clsRevenueCode& revenue = RevenueCodeObj();
    const bool valid = revenue.ValidateRevenue(department);
    // The revenue codes' list may have been shown: the keyboard comes back to the grid.
    activateWindow();
    if (!valid)
        return false;
    AssessmentLine l = line(row);
    l[Department] = revenue.RevenueID();
    // A line priced for this department and code keeps its item; another department's line is priced again
    // once its code is committed.
    if (l[PricedItem].isEmpty() || l[PricedItem] != pricedItem(l)) {
        for (int col : {int(Price), int(Amount), int(TypedAmount), int(PricedItem)})
            l[col].clear();
        l[Particular] = revenue.Revenue();
        l[WithItems] = revenue.WithItems();
        l[OpenAmount] = QStringLiteral("N");
        l[SearchInventory] = revenue.SearchInventory() ? QStringLiteral("Y") : QStringLiteral("N");
        l[LocationID] = revenue.LocationID();
    }
    setLine(row, l);
    return true;
}

void frmAssessment::departmentCommit() {
    if (!ValidateRevenueRow(m_grid->Text()))
        return;
    ComputeGrossTotal();
    m_grid->ColLocked[Amount] = true;
    const clsRevenueCode& revenue = RevenueCodeObj();
    static const QStringList byCode{QStringLiteral("RU"), QStringLiteral("TM"), QStringLiteral("MD")};
    const bool toCode = line(m_grid->Row())[WithItems] == u"Y" || revenue.SearchInventory() ||
                        byCode.contains(revenue.RevenueID());
    // The editor leaves the department first, so nothing typed afterwards lands in another cell.
    m_grid->LeaveCell();
    m_grid->setCol(toCode ? Code : Amount);
    m_grid->EnterCell();
}

void frmAssessment::DispatchItemCode(const QString& code, const QString& department) {
    const int row = m_grid->Row();
    if (department == u"MD") {
        const bool found = LookupReaderDoctor(code);
        ComputeGrossTotal();
        if (found) {
            m_grid->ColLocked[Amount] = false;
            moveOn();
        } else {
            say(QStringLiteral("Invalid Code"));
        }
        return;
    }
    if (department != u"PA") {
        const QString location = m_grid->TextMatrix(row, LocationID);
        if (location.isEmpty())
            return;
        const bool found = LookupDrugOrSupply(code, location);
        ComputeGrossTotal();
        if (found)
            moveOn();
        return;
    }
    const bool found = LookupAssessmentExam(code);
    ComputeGrossTotal();
    if (!found) {
        say(QStringLiteral("Invalid Code."), forms::Icon::Exclamation);
        return;
    }
    // The holiday rate puts the cursor on the line's Type; otherwise it moves on from the code.
    if (m_grid->Col() == Type) {
        m_grid->LeaveCell();
        m_grid->EnterCell();
    } else {
        moveOn();
    }
}

// The exam's price for the patient the window holds; the patient's daily-charge remark on the exam, if any,
// is shown.
double frmAssessment::patientsExamPrice(const suite::KLVExamRecord& exam) {
    const charging::PricingService service = pricing();
    RateQuestions ask;
    ask.erVisit = [&](const QString& id) { return service.Check_IfERRate(id); };
    ask.erRate = [&](const QString& c) { return service.GetERRate(c); };
    ask.chargePlan = [](const QString& id) { return modGlobals::IsChargePlanOutPatient(id); };
    ask.inICU = [&](const QString& id) { return service.Check_IfICURate(id); };
    ask.icuRate = [&](const QString& c) { return service.GetICURate(c); };
    // A changed HMO socialized-pricing setting counts at once.
    modGlobals::RefreshHMOSocializedPricing();
    const double price =
        examPrice(exam, {ui->txtIdNum->text(), ui->txtRoomClassID->text(), m_patientStation}, settings(), ask);
    service.CheckDailyCharges(ui->txtHospNum->text(), exam.ResultCode);
    return price;
}

// The lines already priced were priced for the patient shown then (or for none): once a search or the
// picker has found another patient, they are priced again for this one as their look-ups would price them
// now, the holiday rate included. Their types, quantities and amounts typed by hand stay; a doctor's fee, and a
// medicine or supply without socialized pricing, cost the same for every patient.
void frmAssessment::priceLinesForPatient() {
    AssessmentLines all = lines();
    for (AssessmentLine& l : all) {
        if (l[PricedItem].isEmpty() || l[PricedItem] != pricedItem(l))
            continue;
        if (l[Department] == u"PA") {
            Lunadrel::clsCodeSearch& search = codeSearch();
            search.OtherSectionID = l[Department];
            QString code = l[Code];
            if (!search.SearchListing(code, suite::ExamList))
                continue;
            l[RoutinePrice] = cellMoney(patientsExamPrice(search.KLVExamRecord));
            l[Price] = l[RoutinePrice];
            if (modMain::IsHolidayNow()) {
                const QString type = l[Type];
                applyHolidayRate(l, settings().HolidayRate, m_raises);
                l[Type] = type;
            }
        } else if (l[Department] != u"MD" && m_socializedPricing) {
            QString item = l[Code];
            Zembrak::clsDrugItem& drug = charging::lookupDrug();
            if (!drug.SearchDrug(item, l[LocationID], QVariant(), ui->txtIdNum->text()))
                continue;
            l[RoutinePrice] = cellMoney(drug.Invent().SellingPriceIn);
            l[Price] = l[RoutinePrice];
        } else {
            continue;
        }
        reprice(l, m_raises);
    }
    setLines(all);
    ComputeGrossTotal();
}

bool frmAssessment::LookupAssessmentExam(const QString& code) {
    const int row = m_grid->Row();
    Lunadrel::clsCodeSearch& search = codeSearch();
    search.OtherSectionID = m_grid->TextMatrix(row, Department);
    QString criteria = code;
    const bool found = search.SearchListing(criteria, suite::ExamList);
    AssessmentLine l = line(row);
    const QString pricedBefore = l[PricedItem];
    double price = 0;
    suite::KLVExamRecord exam;
    if (found) {
        exam = search.KLVExamRecord;
        price = patientsExamPrice(exam);
    }
    l[RoutinePrice] = cellMoney(price);
    if (found) {
        AssessmentLines all = lines();
        m_grid->setRedraw(false);
        const bool twice = !IsItemNotInOtherRow(all, row - 1, exam.ResultCode);
        m_grid->setRedraw(true);
        if (twice) {
            clearItem(l);
            setLine(row, l);
            forms::msgBox(QStringLiteral("Exam already selected."), forms::Buttons::Ok, forms::Icon::Exclamation,
                          QStringLiteral("Assessment"));
            m_grid->setText(QString());
            m_grid->EnterCell();
            return false;
        }
        l[Code] = exam.ResultCode;
        l[Particular] = exam.KlvExam;
        l[Price] = cellMoney(price);
        l[OpenAmount] = exam.Fixrate == u"N" ? QStringLiteral("Y") : QStringLiteral("N");
        priceFound(l, pricedBefore);
    } else {
        // A code not on file leaves nothing of the exam the line held.
        clearItem(l);
    }
    setLine(row, l);
    if (!modMain::IsHolidayNow())
        ui->lblHoliday->clear();
    else if (found)
        ApplyHolidayRate();
    return found;
}

bool frmAssessment::LookupReaderDoctor(const QString& code) {
    Lunadrel::clsCodeSearch& search = codeSearch();
    QString criteria = code;
    const int row = m_grid->Row();
    AssessmentLine l = line(row);
    if (!search.SearchListing(criteria, suite::DoctorList)) {
        clearItem(l);
        setLine(row, l);
        return false;
    }
    const QString pricedBefore = l[PricedItem];
    l[Code] = search.DoctorRecord.ResultCode;
    l[Particular] = QStringLiteral("(PF) DR. ") + search.DoctorRecord.LastName + QStringLiteral(", ") +
                    search.DoctorRecord.FirstName;
    l[Price].clear();
    l[Quantity].clear();
    priceFound(l, pricedBefore);
    setLine(row, l);
    return true;
}

bool frmAssessment::LookupDrugOrSupply(const QString& code, const QString& location) {
    const int row = m_grid->Row();
    suite::DrugList& list = charging::lookupDrugList();
    list.ListTitle = compat::properCase(m_grid->TextMatrix(row, Particular));
    list.DrugsORCSR = false;
    QString item = code;
    if (!compat::isNumeric(code)) {
        QString criteria = code;
        item = list.ShowList(criteria, true, location);
    }
    Zembrak::clsDrugItem& found = charging::lookupDrug();
    const bool known = m_socializedPricing ? found.SearchDrug(item, location, QVariant(), ui->txtIdNum->text())
                                           : found.SearchDrug(item, location);
    AssessmentLine l = line(row);
    if (!known) {
        clearItem(l);
        setLine(row, l);
        say(QStringLiteral("Item not found on file."), forms::Icon::Information);
        return false;
    }
    if (settings().AllowZeroOnHand) {
        modGlobals::GetOnHand(item, location);
        if (!(session().OnHandQty > 0)) {
            say(found.DrugName() + QStringLiteral(" has no stocks left. The system can't process the specified item."),
                forms::Icon::Information);
            clearItem(l);
            for (int col : {int(Department), int(Code), int(Type)})
                l[col].clear();
            setLine(row, l);
            return false;
        }
    }
    const QString pricedBefore = l[PricedItem];
    l[Code] = item;
    l[Particular] = found.DrugName();
    l[RoutinePrice] = cellMoney(found.Invent().SellingPriceIn);
    l[Price] = l[RoutinePrice];
    priceFound(l, pricedBefore);
    setLine(row, l);
    return true;
}

// The line's price is the one just looked up: its amount is worked out again from it, with the raises in
// force. An amount typed by hand stays only while the line keeps its item.
void frmAssessment::priceFound(AssessmentLine& l, const QString& pricedBefore) const {
    l[PricedItem] = pricedItem(l);
    if (l[PricedItem] != pricedBefore)
        l[TypedAmount].clear();
    if (!ownAmount(l))
        l[Amount].clear();
    reprice(l, m_raises);
}

void frmAssessment::ApplyHolidayRate() {
    const int row = m_grid->Row();
    AssessmentLine l = line(row);
    if (applyHolidayRate(l, settings().HolidayRate, m_raises))
        setLine(row, l);
    ComputeGrossTotal();
    ui->pctMarkup->hide();
    m_grid->setCol(Type);
    ui->lblHoliday->setText(session().HolidayGreeting);
    m_timer2->start();
    Timer2_Timer();
}

// ---- The surcharge boxes and the mark-up list ----

// The boxes raise the lines as both stand (30 percent for one, 50 for both) at once, so no amount waits for
// the timer to follow them; a mark-up the lines carry stays on top. While Stat is ticked every line they
// raise is STAT, whichever box or tick raised it.
void frmAssessment::writeSurcharge(const QString& type) {
    m_raises.surcharge = charging::surchargePercent(ui->chkStat->isChecked(), ui->chkHoliday->isChecked());
    if (settings().IsMarkup)
        m_raises.statBox = ui->chkStat->isChecked();
    AssessmentLines all = lines();
    applySurcharge(all, m_raises.surcharge, ui->chkStat->isChecked() ? QStringLiteral("STAT") : type,
                   m_raises.markup);
    setLines(all);
    ComputeGrossTotal();
}

void frmAssessment::chkHoliday_Click() {
    writeSurcharge();
}

void frmAssessment::chkStat_Click() {
    writeSurcharge(ui->chkStat->isChecked() ? QStringLiteral("STAT") : QStringLiteral("ROUTINE"));
}

// Unticked, a mark-up the lines carry comes off them; a surcharge they carry meanwhile stays.
void frmAssessment::chkStatFee_Click() {
    if (ui->chkStatFee->isChecked()) {
        ui->pctMarkup->show();
        Get_Markup();
        return;
    }
    if (m_raises.markup) {
        m_raises.markup.reset();
        AssessmentLines all = lines();
        removeMarkup(all, m_raises.surcharge);
        setLines(all);
        ComputeGrossTotal();
    }
    ui->pctMarkup->hide();
}

void frmAssessment::Get_Markup() {
    const db::Recordset rs = pricing().Get_Markup();
    if (rs.isEmpty())
        return;
    if (!m_markupModel) {
        m_markupModel = new suite::RecordsetModel(m_form);
        ui->grdMarkup->setModel(m_markupModel);
    }
    m_markupModel->setRecordset(rs);
    suite::setUpListView(ui->grdMarkup);
    ui->grdMarkup->setColumnHidden(0, true);
    suite::setMinimumColumnWidth(ui->grdMarkup, 1, suite::twipsToPixels(ui->grdMarkup, 1000));
    suite::setMinimumColumnWidth(ui->grdMarkup, 2, suite::twipsToPixels(ui->grdMarkup, 2000));
}

void frmAssessment::grdMarkup_Click(const QModelIndex& index) {
    if (!m_markupModel || !index.isValid())
        return;
    const auto percent = charging::markupPercent(m_markupModel->text(index.row(), 1));
    if (!percent)
        return;
    m_raises.markup = *percent;
    AssessmentLines all = lines();
    applyMarkup(all, *percent, m_raises.surcharge);
    setLines(all);
    ComputeGrossTotal();
    ui->pctMarkup->hide();
}

void frmAssessment::ToolbarButton1_Click() {
    ui->pctMarkup->hide();
}
