/*
 * Makes the next database write find the disk full, on either engine. On the embedded engine,
 * `prepare`, `fill` and `empty` only install the file layer and switch its full flag on and off.
 * On the server, `fill` creates one trigger function that raises `disk_full` with a hint, plus one
 * BEFORE INSERT trigger per named table. `empty` drops the function. `prepare` must run before any
 * connection opens, and `empty` undoes `fill`.
 */
#include "support/diskfull.h"

#include "support/fileoutage.h"
#include "support/fixture.h"

namespace testsupport::diskfull {

void prepare() {
    if (!Fixture::onServer())
        fileoutage::install();
}

void fill(db::Connection& c, const QStringList& tables) {
    if (!Fixture::onServer()) {
        fileoutage::setFull(true);
        return;
    }
    // The exception is raised before each row is stored, so the insert fails with state
    // `disk_full` and writes nothing.
    c.executeScript(QStringLiteral("CREATE FUNCTION public.zzdiskfull() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                   "RAISE EXCEPTION 'could not extend file \"base/16384/16385\": No space left on "
                                   "device' USING ERRCODE = 'disk_full', HINT = 'Check free disk space.'; END $$"),
                    db::Connection::Translation::None);
    // Numbering gives each table's trigger its own name: the first table gets zzdiskfull1, the
    // second zzdiskfull2.
    int n = 0;
    for (const QString& table : tables)
        c.executeScript(QStringLiteral("CREATE TRIGGER zzdiskfull%1 BEFORE INSERT ON %2 FOR EACH ROW "
                                       "EXECUTE FUNCTION public.zzdiskfull()")
                            .arg(++n)
                            .arg(c.dialect().backendName(table)),
                        db::Connection::Translation::None);
}

void empty(db::Connection& c) {
    if (!Fixture::onServer()) {
        fileoutage::setFull(false);
        return;
    }
    // CASCADE also drops every trigger that calls the function. IF EXISTS lets `empty` run when
    // `fill` never did.
    c.executeScript(QStringLiteral("DROP FUNCTION IF EXISTS public.zzdiskfull() CASCADE"),
                    db::Connection::Translation::None);
}

} // namespace testsupport::diskfull
