#include "chargeslips/frmchargeslipsettingrules.h"

#include <QRegularExpression>

namespace chargeslipsetting {

QString checkKey(const QString& typed) {
    return u'C' + typed + u'W';
}

bool isCounter(const QString& typed) {
    static const QRegularExpression digits(QStringLiteral("^\\d{1,9}$"));
    return digits.match(typed).hasMatch();
}

QString takenText() {
    return QStringLiteral("Charge Slip Number Already Exist, Try Another One.");
}

QString noNumberText() {
    return QStringLiteral("Please enter the next charge slip number.");
}

} // namespace chargeslipsetting
