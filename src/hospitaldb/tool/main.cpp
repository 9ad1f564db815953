// pulmo-db: tools for the stand-in hospital database.
//   pulmo-db create [--demo] <folder>
//       creates the database of a folder when its file is missing or empty, or upgrades an older one in
//       place; --demo fills a new or still empty hospital with the demo data set
//   pulmo-db generate [--patients N] [--requests M] [--days D] [--seed S] [--until yyyy-MM-ddTHH:mm] <folder-or-file>
//       makes a new database with the demo section and a large generated hospital (for measurements); its
//       activity ends now, or at the moment --until names (the statements' example values name the demo
//       data's day, 2026-03-16T10:00), and spans three years, or the last D days of them (the requests are
//       those D days' own; admissions, visits and walk-ins come as often a day as in three years)
//   pulmo-db backup [--keep N] <folder>
//       a checked, dated copy of the hospital that PULMO_DATABASE names (as the program reads it) into the
//       folder, keeping its last N copies (14 unless told); exits 1 with what failed
//   pulmo-db move-to-server <postgresql://user@host:port/database>
//       copies every table of the hospital file that PULMO_DATABASE names into the server's empty database,
//       in one transaction, counts and sums compared; refused while a workstation has the file open; exits
//       1 with what failed, the server's database left as it was

#include "hospitaldb/backup.h"
#include "hospitaldb/generator.h"
#include "hospitaldb/hospitaldb.h"
#include "hospitaldb/movetoserver.h"
#include "platform/db/dberror.h"
#include "platform/forms/clock.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>
#include <optional>

namespace {

constexpr auto kUsage = "usage: pulmo-db create [--demo] <folder or postgresql://user@host:port/database>\n"
                        "       pulmo-db generate [--patients N] [--requests M] [--days D] [--seed S]\n"
                        "                         [--until yyyy-MM-ddTHH:mm]\n"
                        "                         <folder, file or postgresql://...>\n"
                        "       pulmo-db backup [--keep N] <folder for the copies>\n"
                        "       pulmo-db move-to-server <postgresql://user@host:port/database>";

int backup(const QStringList& args, QTextStream& out, QTextStream& err) {
    hospitaldb::BackupOptions options;
    options.hospital = hospitaldb::configuredFolder();
    bool named = false;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == u"--keep") {
            bool ok = false;
            if (i + 1 < args.size())
                options.keep = args[++i].toInt(&ok);
            if (!ok || options.keep < 1) {
                err << "--keep needs a number of copies from 1" << Qt::endl;
                return 2;
            }
        } else if (!named && !args[i].startsWith(u"--")) {
            options.destination = args[i];
            named = true;
        } else {
            err << kUsage << Qt::endl;
            return 2;
        }
    }
    if (options.destination.trimmed().isEmpty()) {
        err << "pulmo-db backup needs the folder for the copies; nothing was copied." << Qt::endl << kUsage << Qt::endl;
        return 2;
    }
    try {
        const auto report = hospitaldb::backup(options, [&out](const QString& line) { out << line << Qt::endl; });
        out << "copied and checked: " << report.copy << " (" << report.tables << " tables, " << report.rows << " rows)"
            << Qt::endl;
        for (const QString& removed : report.removed)
            out << "removed the older copy " << removed << Qt::endl;
    } catch (const db::DbError& e) {
        err << "pulmo-db backup failed: " << e.message() << Qt::endl;
        return 1;
    }
    return 0;
}

int moveToServer(const QStringList& args, QTextStream& out, QTextStream& err) {
    if (args.size() != 2 || args[1].startsWith(u"--")) {
        err << kUsage << Qt::endl;
        return 2;
    }
    const QString folder = hospitaldb::configuredFolder();
    if (db::Connection::isServerAddress(folder)) {
        err << "pulmo-db move-to-server moves a hospital file, but PULMO_DATABASE names a server already ("
            << folder << "); nothing was moved." << Qt::endl;
        return 2;
    }
    if (!db::Connection::isServerAddress(args[1])) {
        err << "pulmo-db move-to-server needs the server's database as postgresql://user@host:port/database; "
               "nothing was moved."
            << Qt::endl
            << kUsage << Qt::endl;
        return 2;
    }
    try {
        const auto report =
            hospitaldb::moveToServer(folder, args[1], [&out](const QString& line) { out << "  " << line << Qt::endl; });
        out << "moved and compared: " << report.tables << " tables, " << report.rows << " rows, " << report.numbers
            << " sums, into " << args[1] << Qt::endl;
    } catch (const db::DbError& e) {
        err << "pulmo-db move-to-server failed: " << e.message()
            << " Nothing was moved: the server's database was left as it was, the file was not changed." << Qt::endl;
        return 1;
    }
    return 0;
}

int generate(const QStringList& args, QTextStream& out, QTextStream& err) {
    hospitaldb::GenerateOptions options;
    QString target;
    QDateTime until;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const auto number = [&](int& into) {
            bool ok = false;
            if (i + 1 < args.size())
                into = args[++i].toInt(&ok);
            return ok;
        };
        if (a == u"--patients" || a == u"--requests") {
            int value = 0;
            if (!number(value) || value < (a == u"--patients" ? 1 : 0)) {
                err << a << " needs a number" << Qt::endl;
                return 2;
            }
            (a == u"--patients" ? options.patients : options.requests) = value;
        } else if (a == u"--days") {
            if (!number(options.days) || options.days < 2 || options.days > 3 * 365) {
                err << "--days needs a number of days from 2 to 1095" << Qt::endl;
                return 2;
            }
        } else if (a == u"--seed") {
            int value = 0;
            if (!number(value)) {
                err << "--seed needs a number" << Qt::endl;
                return 2;
            }
            options.seed = unsigned(value);
        } else if (a == u"--until") {
            if (i + 1 < args.size())
                until = QDateTime::fromString(args[++i], Qt::ISODate);
            if (!until.isValid()) {
                err << "--until needs a moment such as 2026-03-16T10:00" << Qt::endl;
                return 2;
            }
        } else if (target.isEmpty() && !a.startsWith(u"--")) {
            target = a;
        } else {
            err << kUsage << Qt::endl;
            return 2;
        }
    }
    if (target.isEmpty()) {
        err << kUsage << Qt::endl;
        return 2;
    }
    // A folder (existing, or a name without the .db suffix) gets its hospital file; anything else is the file.
    const QFileInfo info(target);
    const QString file = db::Connection::isServerAddress(target)                   ? target
                         : info.isDir() || !target.endsWith(QStringLiteral(".db")) ? hospitaldb::databaseFile(target)
                                                                                   : target;
    // The demo section and the generated activity are dated from the program's clock.
    std::optional<ClockPin> pinned;
    if (until.isValid())
        pinned.emplace(until);
    out << "generating " << options.patients << " patients and " << options.requests << " requests of "
        << options.days << " days into " << file << Qt::endl;
    const auto report =
        hospitaldb::generate(file, options, [&out](const QString& line) { out << "  " << line << Qt::endl; });
    out << "done: " << report.rows << " rows in " << QString::number(report.milliseconds / 1000.0, 'f', 1) << " s"
        << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    try {
        const bool demo = args.size() == 3 && args[1] == u"--demo";
        if ((args.size() == 2 || demo) && args[0] == u"create") {
            const QString folder = args.last();
            auto c = hospitaldb::openHospital(folder, hospitaldb::NewHospital::Empty);
            if (demo)
                hospitaldb::addDemoData(*c);
            out << "database ready: "
                << (db::Connection::isServerAddress(folder) ? c->file() : hospitaldb::databaseFile(folder)) << Qt::endl;
            return 0;
        }
        if (!args.isEmpty() && args[0] == u"generate")
            return generate(args, out, err);
        if (!args.isEmpty() && args[0] == u"backup")
            return backup(args, out, err);
        if (!args.isEmpty() && args[0] == u"move-to-server")
            return moveToServer(args, out, err);
    } catch (const db::DbError& e) {
        err << e.message() << Qt::endl;
        return 1;
    }
    err << kUsage << Qt::endl;
    return 2;
}
