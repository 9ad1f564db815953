/*
 * Runs the charge-slip counter, the price look-ups and the already-charged warning on the shared
 * connection, with a second overload that draws a slip number on a caller's connection.
 * NextOutPatientChargeSlip advances the counter and reads it back inside one transaction, so the
 * number it returns is the value from before the advance. The next-slip label is shown through a
 * callback that the main window registers with setNextChargeSlipDisplay.
 * RefreshNextChargeSlipLabel does nothing until a callback has been set.
 */
#include "charging/modstoredprocs.h"

#include "charging/storedprocsqueries.h"
#include "common/connections.h"
#include "platform/compat/money.h"
#include "platform/compat/vbdates.h"
#include "platform/db/dberror.h"
#include "platform/forms/msgbox.h"

namespace modStoredProcs {

namespace {

namespace q = storedprocsqueries;

// A function-local static, so the display exists on first use; it stays empty until
// setNextChargeSlipDisplay stores a callback.
std::function<void(const QString&)>& nextSlipDisplay() {
    static std::function<void(const QString&)> display;
    return display;
}

QString counterText(const QVariant& value) {
    return QString::number(value.toLongLong());
}

} // namespace

void ClearChargeSlipWorkTable() {
    common::sharedConnection().execute(q::clearWorkTable.sql);
}

QString NextOutPatientChargeSlip() {
    return NextOutPatientChargeSlip(common::sharedConnection());
}

QString NextOutPatientChargeSlip(db::Connection& c) {
    db::Transaction transaction(c);
    // Zero rows affected means the counter row is missing; throwing here skips the commit.
    if (c.execute(q::advanceSlipCounter.sql) == 0)
        throw db::DbError(QStringLiteral("The charge-slip counter has no row."));
    const db::Recordset rs = c.open(q::slipCounter.sql);
    // The row is read after the advance, so the number drawn is the stored value minus 1: a stored
    // 1043 returns "C1042R".
    const QString number = QString::number(rs.value(QStringLiteral("ChargeSlip")).toLongLong() - 1);
    transaction.commit();
    return QStringLiteral("C") + number + QStringLiteral("R");
}

bool IsFixRateRevenue(const QString& otherRevenueId) {
    const db::Recordset rs = common::sharedConnection().open(q::otherRevenueFixRate.sql, {otherRevenueId});
    // An unknown revenue (no row) reads false, and only the exact text "Y" reads true.
    return !rs.eof() && rs.text(QStringLiteral("FixRate")) == u"Y";
}

QString GetRoomClass(const QString& roomId) {
    const db::Recordset rs = common::sharedConnection().open(q::roomClass.sql, {roomId});
    return rs.eof() ? QString() : rs.text(QStringLiteral("RoomClassID"));
}

double GetLaserProfFee(const QString& revenue, const QString& examCode, const QString& classLetter) {
    if (revenue != u"LR")
        return 0;
    const db::Recordset rs = common::sharedConnection().open(q::laserExam.sql, {examCode});
    if (rs.eof())
        return 0;
    // Class A's column is the default: "B" reads ProfFeeB, while "A", "F" or an empty letter read
    // ProfFeeA.
    QString column = QStringLiteral("ProfFeeA");
    if (classLetter == u"B" || classLetter == u"C" || classLetter == u"D" || classLetter == u"E")
        column = QStringLiteral("ProfFee") + classLetter;
    return money::roundCent(rs.value(column).toDouble());
}

void WarnIfAlreadyCharged(const QString& idNum, const QString& department, const QString& itemCode,
                          const QString& itemName) {
    const db::Recordset rs = common::sharedConnection().call(q::kCurrentCharges, {idNum, department, itemCode});
    // Silent when there is no row or the amount is not above zero; the negated comparison also
    // treats a NaN amount as not charged.
    if (rs.eof() || !(rs.value(QStringLiteral("Amount")).toDouble() > 0))
        return;
    const QString when = rs.text(QStringLiteral("DateCharge"));
    // When the stored text does not parse as a date, the message shows it as stored instead of in
    // general-date form.
    const auto at = compat::parseDateTime(when);
    forms::msgBox(QStringLiteral("Patient was already charged with (") + itemCode + QStringLiteral(") ") + itemName +
                      QStringLiteral(" at ") + (at ? compat::generalDate(*at) : when),
                  forms::Buttons::Ok, forms::Icon::Information, QStringLiteral("WARNING!"));
}

void RefreshNextChargeSlipLabel() {
    const db::Recordset rs = common::sharedConnection().open(q::slipCounter.sql);
    // The callback must be set first, because calling an empty std::function throws
    // std::bad_function_call.
    if (!rs.eof() && nextSlipDisplay())
        nextSlipDisplay()(counterText(rs.value(QStringLiteral("ChargeSlip"))));
}

void setNextChargeSlipDisplay(std::function<void(const QString&)> display) {
    nextSlipDisplay() = std::move(display);
}

} // namespace modStoredProcs
