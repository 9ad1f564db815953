#pragma once

#include "charging/chargesave.h"
#include "platform/db/connection.h"
#include "suite/components.h"

#include <QMap>
#include <QStringList>
#include <memory>

// What the charge-save tests share: the master rows a save reads, request windows' inputs, and the rows of
// every table a save writes.
namespace chargetest {

// The in-patient (admission 250101 of 100101, room 305) and the out-patient (visit 5000010B of 100202).
constexpr const char* kAdmission = "250101";
constexpr const char* kVisit = "5000010B";

// Departments PA, MD, OX, EQ, RU, RN, PH (location 20, PHARMA) and CS (location 21, CSR); exams PA001 (form
// type "A"), PA002 (none) and PA003 ("B"); medicines and supplies with stock; both patients; the counters
// (charge slip 1234, request 56) and the tax-authority set-up (in-patients 1001, out-patients 501).
void addMasters(db::Connection& c);

// The saving user of request() on a hospital without users (a bench's own): 1001, holding every right, as a
// save asks the user's right again inside its transaction.
void addSavingUser(db::Connection& c);

// A line of the grid as the look-ups leave it.
charging::ChargeLine line(const QString& dept, const QString& code, const QString& quantity, const QString& amount,
                          const QString& type = QStringLiteral("ROUTINE"));

// Twenty lines of every kind: exams, fees, oxygen, equipment, medicines and supplies.
QList<charging::ChargeLine> twentyLines(charging::ChargeWindow window);

// An ordinary request of the window for its patient, saved by 1001.
charging::ChargeSaveInput request(charging::ChargeWindow window, const QList<charging::ChargeLine>& lines);

// The gate of the input's window's Save, for the saving user the input names.
inline rights::Gate saveGate(const charging::ChargeSaveInput& in) {
    return rights::Gate(charging::saveAction(in.window, false), in.EmployeeCode);
}

// A drug component that works on the connection (which the test keeps alive).
std::shared_ptr<Zembrak::clsDrug> drugOn(db::Connection& c);

// Every row of every table a save writes, each value as text ("NULL" for a null), table by table.
using Tables = QMap<QString, QList<QStringList>>;
Tables written(db::Connection& c);

// The text a value is compared as.
QString textOf(const QVariant& v);

// The receipt a cash-basis request is opened on: one paid line for each line of `in` with a code.
void payUnder(db::Connection& c, const charging::ChargeSaveInput& in, const QString& receipt);

} // namespace chargetest
