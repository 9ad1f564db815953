// Enter in the request grid's editor: the item look-up of the code column with its checks and the fill of
// the line, the dosage, the quantity against the stock on hand, and the plain text columns.

#include "common/modglobals.h"
#include "common/modmain.h"
#include "common/sessionstate.h"
#include "platform/compat/vbnumbers.h"
#include "platform/forms/msgbox.h"
#include "suite/components.h"
#include "suite/druglist.h"
#include "supplies/frmphentry.h"

#include "ui_frmphentry.h"

using namespace supplyrequest;

namespace {

// The unit price as the grid keeps it.
QString priceText(double price) {
    return QString::number(price, 'g', 15);
}

// The in-patient price of a central-supply line, kept on its code cell for the amount of a confined patient.
constexpr int kPriceInRole = Qt::UserRole + 1;

} // namespace

// Enter is dispatched by the editor's column. Description and Remarks take the editor's text as
// typed, with no check. Any other column (Amount, LinePrice and the hidden ones) accepts the key
// and leaves the grid unchanged.
bool SupplyEntryWindow::enterPressed(int col) {
    switch (col) {
    case Code:
        return enterCode();
    case Description:
        setTextMatrix(Row(), Description, ui->txtEntry->text());
        return true;
    case Freq:
        return enterFreq();
    case Quantity:
        return enterQuantity();
    case Remarks:
        setTextMatrix(Row(), Remarks, ui->txtEntry->text());
        return true;
    default:
        return true;
    }
}

// Returns true once the line is filled, or for "00". Each refusal returns false, and the message
// explaining it comes either from here or from the check that refused.
bool SupplyEntryWindow::enterCode() {
    SessionState& s = session();
    QLineEdit* editor = ui->txtEntry;
    // "00" empties the editor and counts as accepted, with no look-up. It returns before
    // m_codeEntered is set.
    if (editor->text().trimmed() == u"00") {
        editor->clear();
        return true;
    }
    m_codeEntered = true;
    const bool byGeneric = settings().ByGeneric;
    if (!pharmacy())
        s.DrugList->ListTitle = m_twin.listTitle;
    // Text that is not a typed code opens the pick list filtered by that text, and the picked
    // value replaces the editor's text. An empty answer (nothing picked) stops the Enter.
    const bool typedCode = isTypedCode(editor->text());
    if (!typedCode) {
        s.DrugList->ListTitle = m_twin.listTitle;
        QString text = editor->text();
        // At PXN the pharmacy's pick list is the list of the pharmacy's site, named by its site code.
        const QString site = pharmacy() ? pharmacySiteCode(settings().ClientName) : QString();
        editor->setText(s.DrugList->ShowList(text, true, site.isEmpty() ? m_twin.location : site));
        if (editor->text().isEmpty())
            return false;
    }
    QString text = editor->text();
    Zembrak::clsDrugItem& drug = s.DrugObj->Drug();
    // Searching by generic: a generic that is found fills the line straight away. It skips the
    // inactive and duplicate-line checks below, which only the named paths reach. When no generic
    // is found, the text is searched again as a named item.
    if (byGeneric) {
        // A code with no location; a picked name at the central supply's own.
        const QString genericAt = !typedCode && !pharmacy() ? m_twin.location : QString();
        if (drug.generic().Search(text, genericAt)) {
            if (!requestChecks(text))
                return false;
            fill(Fill::Generic, text);
            return true;
        }
        // The central supply always searches at its own location. The pharmacy does so only for a
        // picked name, so a typed pharmacy code is found at any location.
        const QString namedAt = !pharmacy() || !typedCode ? m_twin.location : QString();
        if (!namedSearch(text, namedAt))
            return false;
    } else {
        if (!namedSearch(text, pharmacy() ? QString() : m_twin.location))
            return false;
        // The question is only asked for a pharmacy hemodialysis item outside the PNF list, when
        // ActivatePNF is on and the patient is a valid PHIC patient. Answering No clears
        // Description through Amount but keeps the code cell.
        if (pharmacy() && settings().ActivatePNF && modGlobals::IsHemodialysisClassified(drug.DrugCode()) &&
            modGlobals::IsValidPHICPatient(ui->txtIdNum->text()) && !modGlobals::IsPNFItem(drug.DrugCode())) {
            if (forms::msgBox(drug.DrugName() + QStringLiteral(" is not under PNF List. Do you want to Proceed?"),
                              forms::Buttons::YesNo, forms::Icon::Question) == forms::Answer::No) {
                for (int c : {Description, Freq, Quantity, Amount})
                    setTextMatrix(Row(), c, QString());
                return false;
            }
        }
        // While AllowZeroOnHand is set, an item with no stock at the window's location is refused
        // and its whole line, Code through Amount, is emptied.
        if (settings().AllowZeroOnHand) {
            GetStockOnHand(editor->text());
            if (s.OnHandQty <= 0) {
                forms::msgBox(drug.DrugName() +
                                  QStringLiteral(" has no stocks left. The system can't process the specified item."),
                              forms::Buttons::Ok, forms::Icon::Information);
                for (int c = Code; c <= Amount; ++c)
                    setTextMatrix(Row(), c, QString());
                return false;
            }
        }
    }
    // An item whose Status is set is refused, and the editor keeps its text so it can be retyped.
    if (drug.Status()) {
        forms::msgBox(QStringLiteral("Record is inactive...please reenter..."), forms::Buttons::Ok,
                      forms::Icon::Exclamation, QStringLiteral("Message"));
        return false;
    }
    // From here on the line is keyed by the item's own code, not by the typed or picked text. This
    // is why the duplicate check compares codes.
    editor->setText(drug.DrugCode());
    if (Check_Code(editor->text())) {
        forms::msgBox(m_twin.duplicateMessage);
        editor->clear();
        return false;
    }
    if (!requestChecks(editor->text()))
        return false;
    // When the generic search missed but the named one found the item, the line gets the defaults
    // of a generic-mode entry (PRN, one unit).
    fill(byGeneric ? Fill::NamedAfterGeneric : Fill::Named, editor->text());
    return true;
}

bool SupplyEntryWindow::namedSearch(QString& text, const QString& location) {
    if (session().DrugObj->Drug().SearchDrug(text, location))
        return true;
    forms::msgBox(QStringLiteral("Code Not Exists!"));
    return false;
}

bool SupplyEntryWindow::requestRefused(const QString& idNum, const QString& code) const {
    return modMain::CheckExamAlreadyRequested(idNum, code, m_twin.requestType) ||
           modMain::CheckExamPostedToday(idNum, code, m_twin.requestType);
}

// A refused item leaves both the editor and the line's code cell empty, so the line is not
// complete and is not sent.
bool SupplyEntryWindow::requestChecks(const QString& code) {
    if (requestRefused(ui->txtIdNum->text(), code)) {
        ui->txtEntry->clear();
        setTextMatrix(Row(), Code, QString());
        return false;
    }
    return true;
}

// Only lines with a code are checked. A refused line loses just its code, and its description,
// quantity and amount stay in the grid.
void SupplyEntryWindow::recheckLines(const QString& idNum) {
    for (int r = 1; r < Rows(); ++r) {
        const QString code = TextMatrix(r, Code).trimmed();
        if (!code.isEmpty() && requestRefused(idNum, code))
            setTextMatrix(r, Code, QString());
    }
}

// The widget has no header row, so grid row r is widget row r - 1. For example, the first line
// (grid row 1) is widget row 0.
void SupplyEntryWindow::fill(Fill kind, const QString& code) {
    const int row = Row();
    Zembrak::clsDrugItem& drug = session().DrugObj->Drug();
    setTextMatrix(row, Code, code);
    // A generic line is priced at 0, keeps 0 as its in-patient price and is flagged 1. Its
    // description reads as the generic name followed by the classification in brackets.
    if (kind == Fill::Generic) {
        setTextMatrix(row, Description,
                      drug.generic().GenericName() + u'(' + drug.generic().ClassificationName() + u')');
        setTextMatrix(row, Amount, QStringLiteral("0"));
        setTextMatrix(row, LinePrice, QStringLiteral("0"));
        setTextMatrix(row, GenericFlag, QStringLiteral("1"));
        ui->mshflexEntry->item(row - 1, Code)->setData(kPriceInRole, 0.0);
        return;
    }
    // The in-patient price is kept on the code cell for every named line. The shown LinePrice is
    // the in-patient price at the pharmacy and the out-patient price at the central supply.
    const double priceIn = drug.Invent().SellingPriceIn;
    const double linePrice = pharmacy() ? priceIn : drug.Invent().SellingPriceOut;
    setTextMatrix(row, Description, drug.DrugName());
    setTextMatrix(row, LinePrice, priceText(linePrice));
    ui->mshflexEntry->item(row - 1, Code)->setData(kPriceInRole, priceIn);
    // Only a plain named entry sets the flag to 0. A named entry reached through the generic mode
    // leaves GenericFlag as the cell already held it.
    if (kind == Fill::NamedAfterGeneric) {
        setTextMatrix(row, Freq, QStringLiteral("PRN"));
        setTextMatrix(row, Quantity, QStringLiteral("1"));
    } else {
        setTextMatrix(row, GenericFlag, QStringLiteral("0"));
    }
    // An item entered over a line that has its quantity is priced for that quantity.
    priceLine(row);
}

// Worked example: a central-supply item with in-patient price 12 and out-patient price 15. For a
// confined patient it is priced at 12 from the code cell, and for an out-patient at 15 from
// LinePrice. A missing code cell gives 0.
double SupplyEntryWindow::unitPrice(int row) const {
    // A confined patient's supply is charged at the in-patient price, every other line at its own price.
    if (!pharmacy() && !m_patient.outPatient) {
        const QTableWidgetItem* code = ui->mshflexEntry->item(row - 1, Code);
        return code ? code->data(kPriceInRole).toDouble() : 0.0;
    }
    return compat::val(TextMatrix(row, LinePrice));
}

// Worked example: unit price 12.5 with quantity "2" gives amountText(12.5, 2), and an empty
// quantity counts as one unit. A quantity that does not parse counts as 0.
void SupplyEntryWindow::priceLine(int row) {
    const QString quantity = TextMatrix(row, Quantity).trimmed();
    setTextMatrix(row, Amount, amountText(unitPrice(row), quantity.isEmpty() ? 1.0 : compat::toDouble(quantity).value_or(0.0)));
}

// The dosage search replaces both the frequency and the quantity. Any quantity typed earlier is
// overwritten by the dosage's Frequency.
bool SupplyEntryWindow::enterFreq() {
    SessionState& s = session();
    QString text = ui->txtEntry->text();
    if (!s.CodeSearch->SearchListing(text, suite::DosageList)) {
        forms::msgBox(QStringLiteral("Dosage Code Does not Exist !"));
        return false;
    }
    setTextMatrix(Row(), Freq, s.CodeSearch->DosageRecord.ResultCode);
    setTextMatrix(Row(), Quantity, s.CodeSearch->DosageRecord.Frequency);
    // The frequency is the line's first quantity: its amount is priced for it, not left at one unit's.
    priceLine(Row());
    return true;
}

// The checks run in this order: number format, stock, then greater than zero. Worked example: with
// 5 on hand, typing 6 shows "(5)" and clears the editor. Typing 0 passes the stock check, is
// refused by the zero check, and stays in the editor.
bool SupplyEntryWindow::enterQuantity() {
    const int row = Row();
    QLineEdit* editor = ui->txtEntry;
    if (!isPlainQuantity(editor->text())) {
        forms::msgBox(QStringLiteral("Please enter the quantity as a number, such as 2 or 0.5."), forms::Buttons::Ok,
                      forms::Icon::Information);
        return false;
    }
    // The stock is looked up for the code already on the line, not for the editor's text.
    GetStockOnHand(TextMatrix(row, Code));
    const double onHand = session().OnHandQty;
    const double quantity = compat::typedNumber(editor->text()).value_or(0.0);
    if (quantity > onHand) {
        forms::msgBox(QStringLiteral("Available stockOnhand for this item is : (") + priceText(onHand) +
                          QStringLiteral(") ") + u'\n' +
                          QStringLiteral(" Please enter quantity not greater than the stock onhand"),
                      forms::Buttons::Ok, forms::Icon::Information);
        editor->clear();
        return false;
    }
    if (quantity <= 0) {
        forms::msgBox(QStringLiteral("Quantity should be greater than zero!"));
        return false;
    }
    // A grouped quantity ("1,000") goes to the line as the number it is, the form the request sends.
    setTextMatrix(row, Quantity, compat::ungrouped(editor->text()));
    priceLine(row);
    return true;
}
