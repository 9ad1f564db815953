#include "receivables/frmreceivablesearchrules.h"

#include "platform/compat/vbnumbers.h"

namespace receivablesearch {

QString patientType(const QString& idNum) {
    return idNum.endsWith(u'B', Qt::CaseSensitive) ? QStringLiteral("O") : QStringLiteral("I");
}

bool flagWithAdmissions(const QString& idNum) {
    return compat::isNumeric(idNum);
}

bool accountClosed(const QVariant& lateCharges) {
    if (lateCharges.isNull() || !lateCharges.isValid())
        return false;
    bool number = false;
    const double value = lateCharges.toDouble(&number);
    if (number)
        return value == 0;
    return lateCharges.toString().trimmed().compare(u"false", Qt::CaseInsensitive) == 0;
}

QString closedAccountMessage() {
    return QStringLiteral("Patient`s account has already been closed.\nIf you have charges to make, pls. notify "
                          "the Credit/Collections for further instructions.");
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
    while (columns.size() < 20)
        columns << GridColumn{QString(), 0};
    return columns;
}

} // namespace receivablesearch
