/*
 * Widget-free rules for the result inquiry: the search-by choices, the patient grid's header
 * before any search, the patient search call built from the typed text, the cash flag, and the
 * exam grid's captions, widths and fields. patientCall compares the search kind exactly with the
 * captions searchByItems offers, so the two lists must stay spelled alike.
 */
#include "results/resultinquiryrules.h"

#include "results/resultinquiryqueries.h"

namespace resultinquiry {

QStringList searchByItems() {
    return {QStringLiteral("Last Name"), QStringLiteral("Hosp. No.")};
}

QStringList emptyPatientHeader() {
    return {QStringLiteral("Hosp. No.").leftJustified(17), QStringLiteral("Patient Name").leftJustified(56)};
}

std::optional<resultentry::ListCall> patientCall(bool cash, const QString& searchBy, const QString& text) {
    const QString procedure = cash ? queries::CashPatients : queries::RegularPatients;
    if (searchBy == u"Last Name") {
        // When splitAtComma yields two parts, the search sends them as family and given name.
        // Otherwise the whole text goes as the family name, with the given name empty.
        if (const auto parts = resultentry::splitAtComma(text, false))
            return resultentry::ListCall{procedure, {QStringLiteral("L"), parts->first, parts->second, QString()}};
        return resultentry::ListCall{procedure, {QStringLiteral("L"), text, QString(), QString()}};
    }
    if (searchBy == u"Hosp. No.")
        return resultentry::ListCall{procedure, {QStringLiteral("H"), QString(), QString(), text}};
    return std::nullopt;
}

QString cashFlag(bool cash) {
    return cash ? QStringLiteral("Y") : QStringLiteral("N");
}

QStringList examHeader() {
    return {QString(), QStringLiteral("Trans. No."), QStringLiteral("Trans. Date"), QStringLiteral("Exam"),
            QStringLiteral("User ID")};
}

QList<int> examColumnTwips() {
    // There are five widths, one per examHeader caption, the first for the column without a
    // caption; examFields names four fields, for columns 1 to 4.
    return {500, 1500, 3000, 5000, 2000};
}

QStringList examFields() {
    return {QStringLiteral("Trans. No."), QStringLiteral("trans. date"), QStringLiteral("Exam"),
            QStringLiteral("user id")};
}

} // namespace resultinquiry
