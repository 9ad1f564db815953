#pragma once

// What the benchmarks with several workstations share: the patients each workstation charges when each has
// its own, and a fresh hospital database on a server.

#include "charging/chargefixture.h"
#include "platform/db/connection.h"

#include <QString>
#include <QUrl>

namespace benchpatients {

// The patients of workstation `id` when each has its own: an admission and a visit numbered on from the
// charge tests' own (which workstation 0 keeps).
inline QString admissionOf(int id) {
    return QString::number(QByteArray(chargetest::kAdmission).toLongLong() + id);
}
inline QString visitOf(int id) {
    return id == 0 ? QString::fromLatin1(chargetest::kVisit) : QStringLiteral("51%1B").arg(id, 5, 10, QLatin1Char('0'));
}
inline QString hospitalNumberOf(int id, bool inPatient) {
    return QString::number((inPatient ? 100101 : 100202) + 1000 * id);
}

// The patients of workstations 1 to n - 1, as the charge tests' masters hold workstation 0's.
inline void addPatients(db::Connection& c, int n) {
    db::Transaction tx(c);
    for (int id = 1; id < n; ++id) {
        c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) VALUES (?, ?, ?)"),
                  {hospitalNumberOf(id, true), QStringLiteral("SANTOS"), QStringLiteral("MARIA %1").arg(id)});
        c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) VALUES (?, ?, ?)"),
                  {hospitalNumberOf(id, false), QStringLiteral("REYES"), QStringLiteral("ANA %1").arg(id)});
        c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, RoomID, DoctorID) "
                                 "VALUES (?, ?, '2026-03-14 08:00:00', '305', 'D103')"),
                  {admissionOf(id), hospitalNumberOf(id, true)});
        c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbOutPatient (IdNum, HospNum, AdmDate, DoctorID1) "
                                 "VALUES (?, ?, '2026-03-16 08:00:00', 'D104')"),
                  {visitOf(id), hospitalNumberOf(id, false)});
    }
    tx.commit();
}

// The save input of workstation `id` for `window`: its own patient when `ownPatients`, else the charge
// tests' own.
inline void chargeOwnPatient(charging::ChargeSaveInput& in, int id) {
    const bool inPatient = in.window == charging::ChargeWindow::InPatient;
    in.header.txtIdNum = inPatient ? admissionOf(id) : visitOf(id);
    in.header.txtHospNum = hospitalNumberOf(id, inPatient);
    in.PatientNumber = in.header.txtIdNum;
}

// A new, empty database `name` on the server (dropped first when it is there), by its address.
inline QString freshServerDatabase(const QString& server, const QString& name) {
    auto admin = db::Connection::openPostgres(server);
    admin->executeScript(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name), db::Connection::Translation::None);
    admin->executeScript(QStringLiteral("CREATE DATABASE %1").arg(name), db::Connection::Translation::None);
    QUrl url(server);
    url.setPath(u'/' + name);
    return url.toString();
}

} // namespace benchpatients
