/*
 * Makes the nth row write into chosen tables fail. installFaults creates a one-row counter table
 * and puts BEFORE INSERT and BEFORE UPDATE triggers on each table. Each trigger raises the counter
 * and aborts with 'injected failure' when the counter equals failAt. failAt(c, n) resets the
 * counter and arms n. installFaults has to run once on the connection before failAt is used.
 */
#include "support/statementfaults.h"

#include "support/fixture.h"

namespace testsupport {

void installFaults(db::Connection& c, const QStringList& tables) {
    // failAt 0 disarms the faults: seen is raised before it is compared, so it is at least 1 and
    // never equals 0.
    c.executeScript(QStringLiteral("CREATE TABLE zzFault (seen INTEGER, failAt INTEGER); "
                                   "INSERT INTO zzFault VALUES (0, 0);"));
    // n numbers the triggers across all the tables and both operations. With two tables, the names
    // run from zzFault1 to zzFault4.
    int n = 0;
    // Triggers are the one thing the two engines spell apart; a test may speak each engine's own form.
    if (Fixture::onServer())
        c.executeScript(QStringLiteral("CREATE FUNCTION zzFaultCount() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                       "UPDATE zzFault SET seen = seen + 1; "
                                       "IF EXISTS (SELECT 1 FROM zzFault WHERE seen = failAt) THEN "
                                       "RAISE EXCEPTION 'injected failure'; END IF; RETURN NEW; END $$;"));
    for (const QString& table : tables)
        for (const char* op : {"INSERT", "UPDATE"}) {
            if (Fixture::onServer())
                c.executeScript(QStringLiteral("CREATE TRIGGER zzFault%1 BEFORE %2 ON %3 FOR EACH ROW "
                                               "EXECUTE FUNCTION zzFaultCount();")
                                    .arg(++n)
                                    .arg(QLatin1String(op), table));
            else
                c.executeScript(
                    QStringLiteral("CREATE TRIGGER zzFault%1 BEFORE %2 ON %3 BEGIN "
                                   "UPDATE zzFault SET seen = seen + 1; "
                                   "SELECT RAISE(ABORT, 'injected failure') FROM zzFault WHERE seen = failAt; "
                                   "END;")
                        .arg(++n)
                        .arg(QLatin1String(op), table));
        }
}

void failAt(db::Connection& c, int statement) {
    // For example, failAt(c, 3) counts from zero again, and the third insert or update into any
    // listed table is aborted.
    c.execute(QStringLiteral("UPDATE zzFault SET seen = 0, failAt = ?"), {statement});
}

} // namespace testsupport
