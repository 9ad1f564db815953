/*
 * Builds the pick lists' procedure calls, current-registration flags and search-type values
 * without any window.
 */
#include "patients/picklistsrules.h"

#include "patients/picklistsqueries.h"

namespace picklists {

ProcedureCall registeredCall(const QString& current, const QString& type, const QString& criteria) {
    return {queries::spRegisteredOPD, {current, type, criteria}};
}

ProcedureCall patientListCall(Query query, const QString& current, const QString& type, const QString& criteria) {
    switch (query) {
    case Query::RegularPatients:
        return {queries::spRegularPatients, {current, type, criteria}};
    case Query::CashPatients:
        return {queries::spCashPatients, {current, type, criteria}};
    case Query::None:
        break;
    }
    // Query::None gives a call with an empty procedure, which loadList treats as nothing to run.
    return {};
}

QString registeredCurrentFlag(bool ticked) {
    // A ticked box sends "0" here, but "1" from patientListCurrentFlag.
    return ticked ? QStringLiteral("0") : QStringLiteral("1");
}

QString patientListCurrentFlag(bool ticked) {
    return ticked ? QStringLiteral("1") : QStringLiteral("0");
}

QString searchType(int chosenIndex) {
    // An index of -1 (no item chosen) is clamped and sent as "0".
    return QString::number(qMax(0, chosenIndex));
}

} // namespace picklists
