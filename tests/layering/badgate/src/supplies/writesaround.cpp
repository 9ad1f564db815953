// A save that begins its own transaction instead of passing its gate: the check must find it.
#include "platform/db/connection.h"

void writesAround(db::Connection& c) {
    db::Transaction tx(c);
    c.execute(QStringLiteral("UPDATE STATION..tbNurseLogBook SET RecordStatus = 'R'"));
    tx.commit();
}
