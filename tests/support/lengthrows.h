#pragma once

#include <QString>
#include <QStringList>
#include <QTest>

// The rows of a test that a box with a length refuses more than it: a paste of 10,000 characters and two keys
// past its last character, each with the words its refusal says. Columns "pasted", "keys" and "said".
namespace testsupport {

inline void addPastTheLengthRows(const QString& box, int length) {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("said");
    const QString takes = QStringLiteral("The box \"%1\" takes up to %2 characters, so ").arg(box).arg(length);
    const QString held = QStringLiteral(" was not taken: the box still holds its %1 characters.").arg(length);
    QTest::newRow("a paste of 10,000 characters")
        << QString(10000, u'Z') << QString()
        << QStringList{takes + QStringLiteral("the 10000 characters given were not taken: the box still holds its "
                                              "%1 characters.")
                                   .arg(length)};
    QTest::newRow("two keys past the last")
        << QString() << QStringLiteral("XY")
        << QStringList{takes + QStringLiteral("\"X\"") + held, takes + QStringLiteral("\"Y\"") + held};
}

} // namespace testsupport
