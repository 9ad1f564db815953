/*
 * Window-free rules of the patient-list search: the procedure call ('A' for in-patients, 'O'
 * otherwise), which keys start a search, which boxes empty, and the closed-bill refusal.
 */
#include "patients/frmsearchpatientrules.h"

#include "patients/frmsearchpatientqueries.h"

#include <QtCore/qnamespace.h>

namespace searchpatient {

ProcedureCall searchCall(bool inPatient, const QString& lastName, const QString& hospNum, const QString& idNum) {
    return {queries::spGetPatient, {inPatient ? QStringLiteral("A") : QStringLiteral("O"), lastName, hospNum, idNum}};
}

bool keySearches(int key, const QString& text) {
    return !text.isEmpty() && key != Qt::Key_Tab && key != Qt::Key_Backtab;
}

QList<int> boxesEmptiedOnEntering(int box) {
    // Example: entering box 1 empties boxes 0 and 2, while entering box 0 empties itself as well.
    if (box == 0)
        return {0, 1, 2};
    QList<int> others;
    for (int i = 0; i < 3; ++i)
        if (i != box)
            others << i;
    return others;
}

bool closedBillRefused(bool outPatient, const QString& billingDate) {
    return outPatient && !billingDate.isEmpty();
}

} // namespace searchpatient
