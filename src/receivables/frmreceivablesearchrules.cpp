/*
 * Holds the billed-patient search's small rules: the patient-type letter taken from the number's
 * last character, the closed account's text borrowed from the shared charge gates, and the grid
 * layout the search applies after each query.
 */
#include "receivables/frmreceivablesearchrules.h"

#include "patients/chargegates.h"

namespace receivablesearch {

QString patientType(const QString& idNum) {
    // Case-sensitive, so "309950B" gives "O", while "309950b" and a number ending in any other
    // character give "I".
    return idNum.endsWith(u'B', Qt::CaseSensitive) ? QStringLiteral("O") : QStringLiteral("I");
}

QString closedAccountMessage() {
    // Taking the gate's own refusal text keeps this window's message identical to what the gate
    // shows.
    return chargegates::refusalMessage(chargegates::Refusal::ClosedToLateCharges).text;
}

QList<GridColumn> gridLayout() {
    QList<GridColumn> columns{{QString(), 200},
                              {QStringLiteral("Hosp. #"), 1000},
                              {QStringLiteral("Adm. #"), 2000},
                              {QStringLiteral("Last Name"), 2000},
                              {QStringLiteral("First Name"), 2000},
                              {QStringLiteral("Middle Name"), 800},
                              {QStringLiteral("Room #"), 1500},
                              {QStringLiteral("Adm. Date"), 1500},
                              {QStringLiteral("Dcr. Date"), 0}};
    // Nine columns are listed above, so eleven headingless zero-width columns are appended to make
    // twenty.
    while (columns.size() < 20)
        columns << GridColumn{QString(), 0};
    return columns;
}

} // namespace receivablesearch
