#pragma once

#include "platform/forms/datebox.h"

#include <QString>
#include <QTest>

// The birth dates a walk-in window's tests type into its birth date box, the clock at 12/12/2026: what each
// is stored as and, refused, the words that refuse it.
namespace birthdates {

inline QDateTime clockNow() {
    return QDateTime(QDate(2026, 12, 12), QTime(9, 0));
}

// The columns typed (mm/dd/yyyy digits), stored (the ISO day; empty: refused) and refusal, with the cases every
// window refuses or takes alike: a leap day taken; days that do not exist and a day after today refused.
inline void typedBirthDateCases() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("refusal");
    const auto notADate = [](const char* slashed) {
        return forms::notADateText(QString::fromLatin1(slashed), QStringLiteral("the birth date"));
    };
    QTest::newRow("a leap day") << "02292024"
                                << "2024-02-29"
                                << "";
    QTest::newRow("February 30") << "02302026"
                                 << "" << notADate("02/30/2026");
    QTest::newRow("month 13") << "13012026"
                              << "" << notADate("13/01/2026");
    QTest::newRow("all zeros") << "00000000"
                               << "" << notADate("00/00/0000");
    QTest::newRow("next year") << "12312027"
                               << ""
                               << "The birth date 12/31/2027 is after today, 12/12/2026. Please type the patient's "
                                  "birth date.";
}

} // namespace birthdates
