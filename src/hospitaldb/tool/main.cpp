// pulmo-db: tools for the stand-in hospital database.
//   pulmo-db create <folder>     creates (or upgrades) the database of a folder with the demo data set

#include "hospitaldb/hospitaldb.h"
#include "platform/db/dberror.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == u"create") {
        try {
            auto c = hospitaldb::openHospital(args[1]);
            out << "database ready: " << hospitaldb::databaseFile(args[1]) << Qt::endl;
            return 0;
        } catch (const db::DbError& e) {
            err << e.message() << Qt::endl;
            return 1;
        }
    }
    err << "usage: pulmo-db create <folder>" << Qt::endl;
    return 2;
}
