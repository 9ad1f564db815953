// The older receivable entry window's grid: a typed code looked up by the line's department (the section's
// exams and doctors, doctors' fees, other revenue items), the price with the portable surcharge, the line
// amount with the STAT/BEDSIDE factor, the price lock of fixed-rate items and the gross.

#include "receivables/frmreceivableentry.h"

#include "charging/itemlookups.h"
#include "charging/modstoredprocs.h"
#include "common/sessionstate.h"
#include "platform/compat/vbnumbers.h"
#include "platform/forms/msgbox.h"
#include "platform/grid/ctlgrid.h"
#include "receivables/frmreceivableentryrules.h"
#include "suite/codesearch.h"
#include "ui_frmreceivableentry.h"

using namespace receivableentry;

namespace {

void lookupMessage(const QString& text) {
    forms::msgBox(text, forms::Buttons::Ok, forms::Icon::None, QStringLiteral("Message"));
}

const QString kNoDoctor = QStringLiteral("Doctor code not exist!");
const QString kNoItem = QStringLiteral("Item Code does not exist.");

} // namespace

void frmReceivableEntry::recountGross() {
    const Tessellon::ctlGrid* g = ui->grdInput;
    ui->txtGross->setText(compat::formatNumber(g->ColumnTotal(Amount, 1, g->Rows() - 1), QStringLiteral("0.00")));
}

// A code committed in the "Code" column is looked up by the line's department; the save buttons open
// whatever the look-up found.
void frmReceivableEntry::grdInput_AfterEdit() {
    Tessellon::ctlGrid* g = ui->grdInput;
    if (g->Col() != Code)
        return;
    const QString department = g->CellText(g->Row(), DeptID);
    const QString code = g->CellText(g->Row(), Code);
    switch (lookupOf(department)) {
    case Lookup::SectionItem:
        LookupItemCode(code);
        break;
    case Lookup::ReaderDoctor:
        LookupReaderDoctor(code);
        break;
    case Lookup::OtherRevenue:
        LookupOtherRevenue(code);
        break;
    case Lookup::None:
        break;
    }
    setSaveButtonsEnabled(true);
    recountGross();
}

// A quantity or price committed works the line's amount out; every commit brings the gross up to date.
void frmReceivableEntry::grdInput_ValidateEdit(bool&) {
    Tessellon::ctlGrid* g = ui->grdInput;
    const int row = g->Row();
    if (g->Col() == Quantity || g->Col() == AmtPerItem) {
        g->SetCellText(row, Amount,
                       lineAmount(g->CellText(row, Type), g->CellText(row, Quantity), g->CellText(row, AmtPerItem)));
        g->setCol(Amount);
    }
    recountGross();
}

// The price of a fixed-rate other revenue item takes no typing; any other price does.
void frmReceivableEntry::grdInput_EnterCell() {
    Tessellon::ctlGrid* g = ui->grdInput;
    if (g->Col() != AmtPerItem)
        return;
    if (modStoredProcs::IsFixRateRevenue(g->CellText(g->Row(), Code)))
        g->LockColumn(AmtPerItem);
    else
        g->UnlockColumn(AmtPerItem);
}

void frmReceivableEntry::grdInput_CellChange() {
    if (ui->grdInput->Col() == Amount && !m_isSaving)
        recountGross();
}

void frmReceivableEntry::fillLine(int row, const QString& code, const QString& description, int nextColumn) {
    Tessellon::ctlGrid* g = ui->grdInput;
    g->SetCellText(row, Code, code);
    g->SetCellText(row, Description, description);
    g->SetCellText(row, Type, kStation);
    g->SetCellText(row, Quantity, QStringLiteral("1"));
    g->setCol(nextColumn);
}

void frmReceivableEntry::priceLine(int row, double rate) {
    Tessellon::ctlGrid* g = ui->grdInput;
    const QString price = priceText(rate, ui->chkPortable->isChecked());
    g->SetCellText(row, Amount, price);
    g->SetCellText(row, AmtPerItem, price);
    g->setCol(Type);
}

// A section's exam, or with "MD"/"md" a doctor picked from the doctors' list.
void frmReceivableEntry::LookupItemCode(const QString& code) {
    Lunadrel::clsCodeSearch& search = charging::lookupCodeSearch();
    Tessellon::ctlGrid* g = ui->grdInput;
    const int row = g->Row();
    search.SearchMode = true;
    if (picksDoctor(code)) {
        QString text;
        if (search.SearchListing(text, suite::DoctorList)) {
            const suite::DoctorRecord& d = search.DoctorRecord;
            g->SetCellText(row, DeptID, QStringLiteral("MD"));
            fillLine(row, d.ResultCode, doctorName(d.LastName, d.FirstName, d.MiddleName), Quantity);
        } else if (search.Cancelled) {
            lookupMessage(kNoDoctor);
            g->setCol(DeptID);
        }
        return;
    }
    search.OtherSectionID = session().DeptRevenueID;
    QString text = code;
    if (!search.SearchListing(text, suite::ExamList)) {
        if (!search.Cancelled) {
            lookupMessage(kNoItem);
            g->setCol(DeptID);
        }
        return;
    }
    const suite::KLVExamRecord exam = search.KLVExamRecord;
    fillLine(row, exam.ResultCode, exam.KlvExam, Type);
    if (warnsAlreadyCharged(ui->txtOrNo->text()))
        modStoredProcs::WarnIfAlreadyCharged(ui->txtIdNum->text(), QStringLiteral("PA"), exam.ResultCode,
                                             exam.KlvExam);
    priceLine(row, exam.RateA);
}

// An other revenue item of the line's department.
void frmReceivableEntry::LookupOtherRevenue(const QString& code) {
    Lunadrel::clsCodeSearch& search = charging::lookupCodeSearch();
    Tessellon::ctlGrid* g = ui->grdInput;
    const int row = g->Row();
    const QString department = g->CellText(row, DeptID);
    search.SearchMode = true;
    search.OtherSectionID = department;
    QString text = code;
    if (!search.SearchListing(text, suite::OtherRevenueList)) {
        if (!search.Cancelled) {
            lookupMessage(kNoItem);
            g->setCol(DeptID);
        }
        return;
    }
    const suite::OtherRevenueRecord item = search.OtherRevenueRecord;
    fillLine(row, item.ResultCode, item.OtherRevenue, Type);
    if (warnsAlreadyCharged(ui->txtOrNo->text()))
        modStoredProcs::WarnIfAlreadyCharged(ui->txtIdNum->text(), department, item.ResultCode, item.OtherRevenue);
    priceLine(row, item.RateA);
}

// A doctor's fee: the doctor picked from the whole list (the code typed is not searched), the fee typed.
void frmReceivableEntry::LookupReaderDoctor(const QString&) {
    Lunadrel::clsCodeSearch& search = charging::lookupCodeSearch();
    Tessellon::ctlGrid* g = ui->grdInput;
    const int row = g->Row();
    search.SearchMode = true;
    QString text;
    if (search.SearchListing(text, suite::DoctorList)) {
        const suite::DoctorRecord& d = search.DoctorRecord;
        g->SetCellText(row, DeptID, QStringLiteral("MD"));
        g->UnlockColumn(Amount);
        g->UnlockColumn(AmtPerItem);
        fillLine(row, d.ResultCode, doctorName(d.LastName, d.FirstName, d.MiddleName), Quantity);
    } else if (search.Cancelled) {
        lookupMessage(kNoDoctor);
        g->setCol(DeptID);
    }
}
