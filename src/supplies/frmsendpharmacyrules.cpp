/*
 * Keeps the send window's checks and its database save apart from the window, so a save can run
 * with any gate, connection and lines. nothingToSendText and linesToSend decide what a grid sends.
 * SendRequests applies the same test again before drawing one reference per line and writing that
 * line's two rows.
 */
#include "supplies/frmsendpharmacyrules.h"

#include "common/actionrights.h"
#include "platform/compat/vbnumbers.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "supplies/frmsendpharmacyqueries.h"

namespace sendpharmacy {

QList<Line> linesToSend(const QList<Line>& gridLines) {
    QList<Line> lines;
    for (const Line& line : gridLines) {
        // The first codeless line ends the list: codes A, blank, B send A only.
        if (line.code.isEmpty())
            break;
        lines.append(line);
    }
    return lines;
}

QString nothingToSendText(const QString& patientType, const QList<Line>& gridLines) {
    if (patientType != u"I")
        return QStringLiteral("Only a confined patient's requests are sent from this window: nothing was saved.");
    if (linesToSend(gridLines).isEmpty())
        return QStringLiteral("There is no request to send: the first line has no medicine code.");
    return QString();
}

QString referenceNumber(const QString& counter) {
    // A counter of " 41 " gives PH41.
    return QStringLiteral("PH") + counter.trimmed();
}

QString doctorDisplay(const QString& lastName, const QString& firstName, const QString& middleName) {
    // A, B and C show as "A,B C"; empty parts still leave their separators.
    return lastName + u',' + firstName + u' ' + middleName;
}

std::optional<double> quantityValue(const QString& text) {
    return compat::typedNumber(text);
}

int SendRequests(const rights::Gate& gate, db::Connection& connection, const QString& patientType, const Header& header,
                 const QList<Line>& gridLines, const QString& user, bool generic) {
    // Checked again before the gate, so an empty or non-confined send returns 0 without a
    // transaction or a rights query.
    if (!nothingToSendText(patientType, gridLines).isEmpty())
        return 0;
    rights::Passage tx = gate.enter(connection);
    int sent = 0;
    const QString flag = generic ? QStringLiteral("1") : QStringLiteral("0");
    for (const Line& line : linesToSend(gridLines)) {
        // A quantity that is no number throws before this line draws a reference, and the lines
        // already written are rolled back with it.
        const std::optional<double> quantity = quantityValue(line.quantity);
        if (!quantity)
            throw db::DbError(QStringLiteral("The quantity of %1 is not a number.").arg(line.code));
        // Read and advanced inside the transaction, so each line takes the counter as the line
        // before left it.
        const db::Recordset counter = connection.call(queries::kGetRefNum);
        if (counter.eof())
            throw db::DbError(QStringLiteral("The pharmacy reference counter gave no number."));
        const QString reference = referenceNumber(counter.value(QStringLiteral("ChargeSlip")).toString());
        connection.call(queries::kIncRefNum);
        // Up to 15 significant digits: 2.5 is sent as 2.5 and 10 as 10.
        const QString number = QString::number(*quantity, 'g', 15);
        connection.call(queries::kAddCommunication,
                        {header.hospNum, header.idNum, QStringLiteral("I"), line.code, number, line.dosage,
                         header.doctorCode, user, reference, line.remark, flag});
        connection.call(queries::kAddLogBook,
                        {header.hospNum, header.idNum, QStringLiteral("I"), line.code, number, line.dosage,
                         user, reference, line.remark, flag, line.description});
        ++sent;
    }
    // Committed only after every line; a throw before this point leaves the passage uncommitted.
    tx.commit();
    return sent;
}

} // namespace sendpharmacy
