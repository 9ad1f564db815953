// A print that marks its rows printed with one statement on the user's connection instead of passing its
// gate: the check must find it.
#include "common/connections.h"

void marksAround(const QString& hospNum) {
    common::userConnection().execute(
        QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoMaster SET Printed = 'Y' WHERE HospNum = ?"), {hospNum});
}
