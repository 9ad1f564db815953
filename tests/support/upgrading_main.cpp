// pulmo_upgrading <folder or postgresql://…> <step>: opens the hospital as the program does, so upgrades it
// when it is older, and stops at the upgrade's step, inside the step's transaction: says "at step N: "
// with what the upgrade said of the step, and goes on when a line comes on its input (tests/support/upgrading.h).
// Says "upgraded" once the hospital is open, "failed: " and why otherwise.

#include "hospitaldb/hospitaldb.h"
#include "platform/db/dberror.h"
#include "platform/forms/status.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    if (argc != 3) {
        out << "usage: pulmo_upgrading <folder or postgresql://...> <step>" << Qt::endl;
        return 2;
    }
    const QString location = QString::fromLocal8Bit(argv[1]);
    const int pause = QByteArray(argv[2]).toInt();
    static const QRegularExpression step(QStringLiteral("\\bstep (\\d+) of \\d+"));
    forms::setStatusListener([&out, pause](const QString& text, int) {
        const auto m = step.match(text);
        if (!m.hasMatch() || m.captured(1).toInt() != pause)
            return;
        out << "at step " << pause << ": " << text << Qt::endl;
        QTextStream(stdin).readLine();
    });
    try {
        hospitaldb::openHospital(location, hospitaldb::NewHospital::Empty).reset();
    } catch (const db::DbError& e) {
        out << "failed: " << e.message() << Qt::endl;
        return 1;
    }
    out << "upgraded" << Qt::endl;
    return 0;
}
