/*
 * Implements the window's rules without widgets. The grid reads captions, widths and locked
 * columns when it is laid out. lookupOf chooses the code search for a line, priceText and
 * lineAmount write the price and amount cells, and the save reads the derived codes and postingOf.
 */
#include "receivables/frmreceivableentryrules.h"

#include "charging/requestrules.h"
#include "platform/compat/money.h"
#include "platform/compat/vbnumbers.h"

namespace receivableentry {

QStringList captions() {
    // Sized to kColumns (12). RowHeader and columns 9 to 11 keep blank captions.
    QStringList c(kColumns);
    c[DeptID] = QStringLiteral("Dept.ID");
    c[Code] = QStringLiteral("Code");
    c[Description] = QStringLiteral("Description");
    c[Type] = QStringLiteral("Type");
    c[Quantity] = QStringLiteral("Quantity");
    c[AmtPerItem] = QStringLiteral("Amt/Item");
    c[Amount] = QStringLiteral("Amount");
    c[Revenue] = QStringLiteral("Revenue");
    return c;
}

QVector<int> widthsTwips() {
    // Revenue (column 8) and columns 9 to 11 get width 0.
    return {400, 1000, 1000, 2800, 1400, 1000, 1500, 1500, 0, 0, 0, 0};
}

QList<int> lockedColumns() {
    // AmtPerItem starts locked. grdInput_EnterCell unlocks it on entry unless the line's item is
    // fixed-rate.
    return {Description, Type, Amount, Revenue, AmtPerItem, 9, 10, 11};
}

// Matches are exact and case-sensitive. Any other department, a blank one included, gets the other
// revenue search.
Lookup lookupOf(const QString& department) {
    if (department == u"PA")
        return Lookup::SectionItem;
    if (department == u"MD")
        return Lookup::ReaderDoctor;
    if (department == u"RN" || department == u"RU" || department == u"HN")
        return Lookup::None;
    return Lookup::OtherRevenue;
}

bool picksDoctor(const QString& code) {
    return code == u"MD" || code == u"md";
}

QString doctorName(const QString& last, const QString& first, const QString& middle) {
    return last + u',' + first + u' ' + middle;
}

QString priceText(double rate, bool portable) {
    // A rate of 1200 on a portable line gives 1700, shown as "1700.00".
    return compat::formatNumber(portable ? rate + 500 : rate, QStringLiteral("#####.00"));
}

QString lineAmount(const QString& type, const QString& quantity, const QString& price) {
    // Only a blank price is replaced here. Price "100" with quantity "3" and type "STAT/BEDSIDE"
    // gives 300 × 1.25 = 375, written "375.00".
    const QString p = price.trimmed().isEmpty() ? QStringLiteral("0") : price;
    double amount = money::parse(p) * money::parse(quantity);
    if (type == kStatBedside)
        amount *= 1.25;
    return compat::formatNumber(amount, QStringLiteral("#####.00"));
}

bool warnsAlreadyCharged(const QString& orNumber) {
    return !charging::isOfficialReceipt(orNumber.trimmed());
}

QString patientTypeCode(const QString& idNum) {
    // "240877" gives "I" and "309950B" gives "O".
    return compat::isNumeric(idNum) ? QStringLiteral("I") : QStringLiteral("O");
}

QString requestLineFlag(const QString& department) {
    return department == u"MD" ? QStringLiteral("1") : QStringLiteral("0");
}

QString billLineKind(const QString& department) {
    return department == u"MD" ? QStringLiteral("P") : QStringLiteral("D");
}

QString otherDoctorName(const QString& doctorCode, const QString& doctorName) {
    // A code of " 0" keeps the typed name; any other code gives an empty name.
    return doctorCode.trimmed() == u"0" ? doctorName : QString();
}

Posting postingOf(const QString& department) {
    if (department == u"PA")
        return Posting::Section;
    if (department == u"MD")
        return Posting::DoctorFee;
    if (department == u"HK")
        return Posting::CardioWithBill;
    // "HN" gets no look-up in lookupOf but is still posted as a cardiology request. "RN", "RU" and
    // every unlisted department post nothing.
    if (department == u"HM" || department == u"HP" || department == u"HN")
        return Posting::CardioRequest;
    return Posting::Nothing;
}

} // namespace receivableentry
