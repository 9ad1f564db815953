/*
 * Gives the charge-slip and request numbers a save writes, reading and advancing server counters
 * on the caller's connection, and makes the random provisional numbers a save writes under before
 * that. drawSaveNumbers advances both counters in one statement. When the counter row is missing,
 * it falls back to the one-by-one draws, whose procedures make the row. The tax-authority number
 * and an exam's form type are looked up through their own procedures.
 */
#include "charging/chargenumbering.h"

#include "charging/chargesavequeries.h"
#include "common/connections.h"
#include "common/sessionstate.h"
#include "platform/compat/vbdates.h"
#include "platform/compat/vbnumbers.h"
#include "platform/db/dberror.h"

#include <QRandomGenerator>

namespace charging {

namespace {

// The whole number a counter procedure answers in its field.
qint64 counterAnswer(db::Connection& c, const QString& procedure, const QString& field) {
    const db::Recordset rs = c.call(procedure);
    bool ok = false;
    // An empty answer leaves ok false, so a missing row throws just as text that is not a number
    // does.
    const qint64 n = rs.eof() ? 0 : rs.value(field).toLongLong(&ok);
    if (!ok)
        throw db::DbError(QStringLiteral("%1 gave no number.").arg(procedure));
    return n;
}

} // namespace

QString drawChargeSlipNumber(db::Connection& connection) {
    const qint64 n = counterAnswer(connection, savequeries::kGetChargeSlip, QStringLiteral("ChargeSlip"));
    // Read before the advance, so the number given is the counter's value before it moves.
    connection.call(savequeries::kIncChargeSlip);
    return QStringLiteral("C%1PA").arg(n);
}

QString drawRequestNumber(db::Connection& connection) {
    const qint64 n = counterAnswer(connection, savequeries::kGetRequestNum, QStringLiteral("Requestnum"));
    connection.call(savequeries::kIncRequestNum);
    return QString::number(n);
}

QStringList drawRequestNumbers(db::Connection& connection, int count) {
    if (count <= 0)
        return {};
    if (count == 1)
        return {drawRequestNumber(connection)};
    const qint64 first = counterAnswer(connection, savequeries::kGetRequestNum, QStringLiteral("Requestnum"));
    // One advance by `count` in place of `count` advances: counter 56 with count 3 gives 56, 57
    // and 58, and the counter moves on by 3.
    connection.call(savequeries::kIncRequestNum, {count});
    QStringList numbers;
    for (int i = 0; i < count; ++i)
        numbers << QString::number(first + i);
    return numbers;
}

SaveNumbers drawSaveNumbers(db::Connection& connection, bool chargeSlip, int count) {
    SaveNumbers drawn;
    // The statement answers the counters after their advance, so the numbers drawn are the ones
    // just below them.
    const db::Recordset rs = connection.open(savequeries::CountersAdvanced.sql, {chargeSlip ? 1 : 0, count});
    if (rs.eof()) {
        // No counter row yet: the counter procedures make it.
        if (chargeSlip)
            drawn.chargeSlip = drawChargeSlipNumber(connection);
        drawn.requests = drawRequestNumbers(connection, count);
        return drawn;
    }
    bool slipOk = false;
    bool requestOk = false;
    const qint64 nextSlip = rs.rows().first().value(0).toLongLong(&slipOk);
    const qint64 nextRequest = rs.rows().first().value(1).toLongLong(&requestOk);
    if (!slipOk || !requestOk)
        throw db::DbError(QStringLiteral("The charge-slip and request counters gave no number."),
                          savequeries::CountersAdvanced.sql);
    if (chargeSlip)
        drawn.chargeSlip = QStringLiteral("C%1PA").arg(nextSlip - 1);
    for (int i = 0; i < count; ++i)
        drawn.requests << QString::number(nextRequest - count + i);
    return drawn;
}

QString provisionalChargeSlip() {
    QString slip = QStringLiteral("~");
    // Two 64-bit draws, each written as 16 zero-padded hexadecimal digits, make the 32 digits
    // after "~".
    for (int i = 0; i < 2; ++i)
        slip += QStringLiteral("%1").arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
    return slip;
}

QStringList provisionalRequestNumbers(int count) {
    constexpr qint64 kLowest = 1'500'000'000;
    constexpr qint64 kSpan = 500'000'000;
    // bounded(n) answers 0 to n-1, so the start is at most 2,000,000,000 - count - 1. With count 3
    // the last number is at most 1,999,999,998.
    const qint64 first = kLowest + qint64(QRandomGenerator::system()->bounded(quint64(kSpan - count)));
    QStringList numbers;
    for (int i = 0; i < count; ++i)
        numbers << QString::number(first + i);
    return numbers;
}

QString lookUpFormtype(db::Connection& connection, const QString& itemId) {
    const db::Recordset rs = connection.call(savequeries::kFormtype, {itemId});
    if (rs.eof())
        throw db::DbError(QStringLiteral("%1 gave no row for %2.").arg(savequeries::kFormtype, itemId));
    return rs.text(QStringLiteral("Formtype"));
}

QString chargeSlipKind(const QString& idNumText) {
    // Trimmed first, so "12345 " gives "I", while a number ending in a letter such as "12345B"
    // gives "O".
    return compat::isNumeric(idNumText.trimmed()) ? QStringLiteral("I") : QStringLiteral("O");
}

} // namespace charging

namespace modGlobals {

std::optional<QString> GenerateChargeSlipNo(db::Connection& connection, const QString& Dept, const QString& Kind) {
    // An empty answer gives no value instead of an error; only a failing call throws.
    const db::Recordset rs = connection.call(charging::savequeries::kTaxChargeSlip, {Dept, Kind});
    if (rs.eof())
        return std::nullopt;
    return rs.text(QStringLiteral("ChargeSlip"));
}

} // namespace modGlobals
