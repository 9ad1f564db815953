#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

// A rendered text compared with the expected text kept beside a test. With PULMO_WRITE_EXPECTED set the
// expected file is written from what was rendered first (to be read and committed by hand).
namespace testsupport {

// The first line in which the two differ, said as a test failure says it; empty when they agree.
inline QString differenceFromExpected(const QString& actual, const QString& expectedPath) {
    if (qEnvironmentVariableIsSet("PULMO_WRITE_EXPECTED")) {
        QFile out(expectedPath);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QStringLiteral("cannot write %1").arg(expectedPath);
        out.write(actual.toUtf8());
    }
    QFile f(expectedPath);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read %1").arg(expectedPath);
    const QStringList want = QString::fromUtf8(f.readAll()).split(u'\n');
    const QStringList got = actual.split(u'\n');
    for (int i = 0; i < qMax(want.size(), got.size()); ++i) {
        if (want.value(i) != got.value(i))
            return QStringLiteral("line %1:\n want: %2\n got:  %3").arg(i + 1).arg(want.value(i), got.value(i));
    }
    return QString();
}

} // namespace testsupport
