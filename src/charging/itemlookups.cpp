/*
 * Turns a code typed on a charge-grid line into a described, priced line, or refuses it with a
 * message. LookupItemCode routes by the code and the line's department to the doctor pick, the
 * equipment and oxygen search or the exam search; the drug, assessment-exam and reader-doctor
 * look-ups are called on their own. Each look-up reaches the session's components through the
 * lookup accessors, which throw db::DbError when start-up made none. Each returns a LookupResult
 * that tells the window where to move its cursor and which columns to lock. The prices come from
 * PricingService.
 */
#include "charging/itemlookups.h"

#include "common/holidaytoday.h"
#include "common/modglobals.h"
#include "common/sessionstate.h"
#include "platform/compat/money.h"
#include "platform/compat/vbnumbers.h"
#include "platform/db/dberror.h"
#include "platform/forms/msgbox.h"
#include "suite/druglist.h"

namespace charging {

namespace {

constexpr auto kMessage = "Message";

// An OK-only box titled "Message" unless the caller gives another title.
void say(const QString& text, forms::Icon icon = forms::Icon::None,
         const QString& title = QString::fromLatin1(kMessage)) {
    forms::msgBox(text, forms::Buttons::Ok, icon, title);
}

Lunadrel::clsCodeSearch& codeSearch() {
    return lookupCodeSearch();
}

Zembrak::clsDrugItem& drug() {
    return lookupDrug();
}

suite::DrugList& drugList() {
    return lookupDrugList();
}

QString price(double value) {
    return money::plain(value);
}

// Only "N" unlocks. Any other rate lock, an empty one included, locks the column: Fixrate "Y"
// gives Lock, "N" gives Unlock.
ColumnLock lockFor(const QString& fixrate) {
    return fixrate == u"N" ? ColumnLock::Unlock : ColumnLock::Lock;
}

// Last "Last", first "First", middle "Mid" gives "Last,First Mid". An empty middle name leaves a
// trailing space.
QString doctorName(const suite::DoctorRecord& d) {
    return d.LastName + u',' + d.FirstName + u' ' + d.MiddleName;
}

// The base price, the price and the amount all start at the looked-up value, which matches the
// quantity of 1 the look-ups write.
void writePrice(ChargeLine& line, double value) {
    line[BasePrice] = price(value);
    line[Price] = price(value);
    line[Amount] = price(value);
}

// "MD" typed as a code: the doctor list, and the line becomes a doctor's fee.
LookupResult pickDoctor(ChargeLine& line, const RequestContext& context) {
    LookupResult result;
    Lunadrel::clsCodeSearch& search = codeSearch();
    QString none;
    if (!search.SearchListing(none, suite::DoctorList)) {
        // A search that fails without being cancelled returns an empty result: rejected stays
        // unset, so the window keeps its refused-entry flag as it was.
        if (search.Cancelled) {
            result.rejected = true;
            say(QStringLiteral("Doctor code not exist!"));
        }
        return result;
    }
    line[Code] = search.DoctorRecord.ResultCode;
    line[Description] = doctorName(search.DoctorRecord);
    line[Quantity] = QStringLiteral("1");
    line[Dept] = QStringLiteral("MD");
    result.filled = true;
    // In-patient fees go next to Amount; the other profiles go to Type.
    result.nextColumn = context.Profile == PricingProfile::InPatient ? Amount : Type;
    return result;
}

LookupResult lookUpOtherRevenue(ChargeLine& line, const QString& code, const RequestContext& context) {
    LookupResult result;
    Lunadrel::clsCodeSearch& search = codeSearch();
    // Any department other than "OX" searches the "EQ" section. LookupItemCode sends only EQ and
    // OX lines here.
    search.OtherSectionID = line[Dept] == u"OX" ? QStringLiteral("OX") : QStringLiteral("EQ");
    QString criteria = code;
    if (!search.SearchListing(criteria, suite::OtherRevenueList)) {
        result.rejected = true;
        say(search.Cancelled ? QStringLiteral("Doctor code not exist!") : QStringLiteral("Item Code does not exist."));
        // Both refusals set rejected and send the cursor back to Code. Only the message depends on
        // whether the search was cancelled.
        result.nextColumn = Code;
        return result;
    }
    const suite::OtherRevenueRecord item = search.OtherRevenueRecord;
    const PricingService pricing(context.Profile);
    result.rejected = false;
    line[Code] = item.ResultCode;
    line[Description] = item.OtherRevenue;
    line[Quantity] = QStringLiteral("1");
    pricing.CheckDailyCharges(context.HospNum, item.ResultCode);
    // The item's own rate lock decides whether its amount may be typed.
    result.amountColumn = lockFor(item.Fixrate);
    line[RateLock] = item.Fixrate;
    writePrice(line, pricing.OtherRevenuePrice(item, context));
    result.filled = true;
    return result;
}

LookupResult lookUpExam(ChargeLine& line, const QString& code, const RequestContext& context, const ChargeLines& lines,
                        int editingLine) {
    LookupResult result;
    Lunadrel::clsCodeSearch& search = codeSearch();
    // The exam is searched in the session's revenue department, not the line's. The line's Dept
    // takes that department once the exam is found.
    const QString department = session().DeptRevenueID;
    search.OtherSectionID = department;
    QString criteria = code;
    if (!search.SearchListing(criteria, suite::ExamList)) {
        result.rejected = true;
        const bool inPatient = context.Profile == PricingProfile::InPatient;
        say(search.Cancelled && inPatient ? QStringLiteral("Doctor code not exist!")
                                          : QStringLiteral("Item Code does not exist."));
        // A cancelled search sends the cursor back to Code; a search that found nothing sends it
        // to Dept.
        result.nextColumn = search.Cancelled ? Code : Dept;
        return result;
    }
    const suite::KLVExamRecord exam = search.KLVExamRecord;
    const PricingService pricing(context.Profile);
    result.rejected = false;
    // Restricted exams are refused before the duplicate check and before anything is written to
    // the line.
    if (pricing.IsRestrictedExam(exam.ResultCode)) {
        result.rejected = true;
        say(QStringLiteral("Non-Emergency items cannot be charged for CASH-BASIS patient(s). Please proceed to Cash "
                           "Assessment entry."));
        result.nextColumn = Code;
        return result;
    }
    // Refused when another grid line already holds the same code in the same department;
    // editingLine marks the line being looked up.
    if (IsItemInGrid(lines, editingLine, exam.ResultCode, department)) {
        result.rejected = true;
        say(QStringLiteral("You have already entered that item code"));
        result.nextColumn = Code;
        return result;
    }
    line[Code] = exam.ResultCode;
    line[Description] = exam.KlvExam;
    line[Quantity] = QStringLiteral("1");
    pricing.CheckDailyCharges(context.HospNum, exam.ResultCode);
    const double value = pricing.ExamPrice(exam, context);
    line[Dept] = department;
    // Here the rate lock governs the Price column, while equipment and oxygen items lock Amount.
    result.priceColumn = lockFor(exam.Fixrate);
    line[RateLock] = exam.Fixrate;
    writePrice(line, value);
    result.filled = true;
    // On a holiday, a line the holiday rate changes is flagged for the greeting and the cursor
    // goes to Type. Otherwise nextColumn stays unset.
    if (modMain::IsHolidayNow() && applyHolidayRate(line, settings().HolidayRate)) {
        result.holidayRepriced = true;
        result.nextColumn = Type;
    }
    return result;
}

// A line that cannot take the item keeps the code typed and loses what described the item.
void clearItem(ChargeLine& line, const QString& code, std::initializer_list<int> columns) {
    line[Code] = code;
    // Only the listed columns are emptied; the others, such as Dept, keep their values.
    for (int c : columns)
        line[c].clear();
}

} // namespace

Lunadrel::clsCodeSearch& lookupCodeSearch() {
    const auto& search = session().CodeSearch;
    if (!search)
        throw db::DbError(QStringLiteral("The code search is not available."));
    // SearchMode is turned on again at every call, so a look-up never starts from a mode an
    // earlier caller left.
    search->SearchMode = true;
    return *search;
}

Zembrak::clsDrugItem& lookupDrug() {
    const auto& component = session().DrugObj;
    if (!component)
        throw db::DbError(QStringLiteral("The drug component is not available."));
    return component->Drug();
}

suite::DrugList& lookupDrugList() {
    const auto& list = session().DrugList;
    if (!list)
        throw db::DbError(QStringLiteral("The drug list is not available."));
    return *list;
}

LookupResult LookupItemCode(ChargeLine& line, const QString& code, const RequestContext& context,
                            const ChargeLines& lines, int editingLine) {
    // In-patient codes match "MD" in any letter case, so "Md" also picks a doctor. The other
    // profiles match only "MD" or "md".
    const bool doctor =
        context.Profile == PricingProfile::InPatient ? code.toUpper() == u"MD" : code == u"MD" || code == u"md";
    if (doctor)
        return pickDoctor(line, context);
    // Any other department, an empty one included, goes to the exam search.
    if (line[Dept] == u"EQ" || line[Dept] == u"OX")
        return lookUpOtherRevenue(line, code, context);
    return lookUpExam(line, code, context, lines, editingLine);
}

LookupResult LookupDrugOrSupply(ChargeLine& line, const QString& code, const QString& location,
                                const RequestContext& context) {
    LookupResult result;
    suite::DrugList& list = drugList();
    // DrugsORCSR is cleared at every call, before the list may be shown.
    list.DrugsORCSR = false;
    QString item = code;
    // A numeric code is taken as the item itself. Anything else opens the drug list at the
    // location, and the item chosen there replaces the code.
    if (!compat::isNumeric(item)) {
        QString criteria = code;
        item = list.ShowList(criteria, true, location);
    }
    Zembrak::clsDrugItem& found = drug();
    // With socialized pricing the stock search also gets the patient's id number.
    const bool inStock = context.SocializedPricing ? found.SearchDrug(item, location, QVariant(), context.IdNum)
                                                   : found.SearchDrug(item, location);
    if (!inStock) {
        forms::msgBox(QStringLiteral("Item not found on file."), forms::Buttons::Ok, forms::Icon::Information);
        // The result stays empty: filled is false and rejected unset, so the line and the window's
        // flag are untouched.
        return result;
    }
    const HospitalSettings& s = settings();
    // Late charges post what was already given: the formulary question is the other windows'.
    if (!context.LateCharges && s.ActivatePNF && modGlobals::IsHemodialysisClassified(found.DrugCode()) &&
        modGlobals::IsValidPHICPatient(context.IdNum) && !modGlobals::IsPNFItem(found.DrugCode()) &&
        forms::msgBox(found.DrugName() + QStringLiteral(" is not under PNF List. Do you want to Proceed?"),
                      forms::Buttons::YesNo, forms::Icon::Question) == forms::Answer::No) {
        clearItem(line, item, {Description, Price, BasePrice, Quantity});
        return result;
    }
    const bool outPatient = context.Profile == PricingProfile::OutPatient;
    // Refused only on out-patient lines with AllowZeroOnHand set: a stock of 0 is refused, a stock
    // of 1 passes.
    if (outPatient && s.AllowZeroOnHand && found.Invent().StockOnHand <= 0) {
        forms::msgBox(found.DrugName() +
                          QStringLiteral(" has no stocks left. The system can't process the specified item."),
                      forms::Buttons::Ok, forms::Icon::Information);
        clearItem(line, item, {Description, Price, BasePrice, LocationID, Quantity});
        return result;
    }
    // A true Status refuses the item and leaves the line as it was.
    if (found.Status()) {
        say(QStringLiteral("Record is inactive...please reenter..."), forms::Icon::Exclamation);
        return result;
    }
    // The out-patient profile takes the out-patient selling price; every other profile takes the
    // in-patient one.
    double value = outPatient ? found.Invent().SellingPriceOut : found.Invent().SellingPriceIn;
    if (s.ClientName == u"QVLB" && PricingService(context.Profile).GetCompanyPrice(context.IdNum)) {
        // A company price that is missing leaves the item's own selling price.
        const db::Recordset rs = PricingService::companyItemPrice(item, location);
        if (!rs.eof() && !rs.isNull(QStringLiteral("CompanyPrice")))
            value = rs.value(QStringLiteral("CompanyPrice")).toDouble();
    }
    // Unlike the exam look-ups, this one does not write the Amount column.
    line[Code] = item;
    line[Description] = found.DrugName();
    line[Price] = price(value);
    line[BasePrice] = price(value);
    line[LocationID] = location;
    line[Quantity] = QStringLiteral("1");
    result.filled = true;
    result.nextColumn = Type;
    return result;
}

LookupResult LookupAssessmentExam(ChargeLine& line, const QString& code, const RequestContext& context,
                                  const ChargeLines& lines, int editingLine) {
    LookupResult result;
    Lunadrel::clsCodeSearch& search = codeSearch();
    search.OtherSectionID = line[Dept];
    QString criteria = code;
    // A failed or cancelled search returns an empty result with no message.
    if (!search.SearchListing(criteria, suite::ExamList))
        return result;
    const suite::KLVExamRecord exam = search.KLVExamRecord;
    const PricingService pricing(context.Profile);
    // Special-patient pricing is asked only for in-patients, and the id number is trimmed before
    // the check.
    const bool special =
        context.Profile == PricingProfile::InPatient && modGlobals::IsSpecialPatient(context.IdNum.trimmed());
    const double value = assessmentExamPrice(context.Profile, exam, context.RoomClassLetter, special);
    pricing.CheckDailyCharges(context.HospNum, exam.ResultCode);
    // The price is worked out and the daily charges are checked before the duplicate test, so both
    // happen even for an exam that is then refused.
    if (IsItemInOtherRow(lines, editingLine, line[Dept], exam.ResultCode)) {
        forms::msgBox(QStringLiteral("Exam already selected."), forms::Buttons::Ok, forms::Icon::Exclamation,
                      QStringLiteral("Assessment"));
        // A duplicate leaves the line as it was and asks the window to empty the cell being
        // edited.
        result.emptyCurrentCell = true;
        return result;
    }
    line[Code] = exam.ResultCode;
    line[Description] = exam.KlvExam;
    line[Amount] = price(value);
    result.filled = true;
    return result;
}

LookupResult LookupReaderDoctor(ChargeLine& line, const QString& code) {
    LookupResult result;
    Lunadrel::clsCodeSearch& search = codeSearch();
    QString criteria = code;
    if (search.SearchListing(criteria, suite::DoctorList)) {
        line[Code] = search.DoctorRecord.ResultCode;
        // Unlike pickDoctor's name, this name carries no middle name.
        line[Description] = search.DoctorRecord.LastName + u',' + search.DoctorRecord.FirstName;
        // Every price column starts at zero, and the fee is typed afterwards.
        line[Amount] = QStringLiteral("0");
        line[Quantity] = QStringLiteral("1");
        line[Price] = QStringLiteral("0");
        line[BasePrice] = QStringLiteral("0");
        result.filled = true;
    } else if (search.Cancelled) {
        forms::msgBox(QStringLiteral("Invalid Doctor!"), forms::Buttons::Ok, forms::Icon::Exclamation,
                      QStringLiteral("Invalid Code"));
    }
    // The reader's fee is typed.
    if (line[Dept] == u"MD")
        result.priceColumn = ColumnLock::Unlock;
    // On an MD line, Price is unlocked whether or not a doctor was found.
    return result;
}

} // namespace charging
