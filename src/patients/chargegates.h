#pragma once

#include "platform/forms/msgbox.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace db {
class Connection;
}

// The gates in front of a charge request. An in-patient's: a closed bill, a patient placed under cash
// basis (unless the settings allow charging such patients) and a patient the section has already cleared
// for discharge are refused; every road to the in-patient request window (the in-patient list's Process on
// the row the user chose, a nurse request chosen in the communications list) runs it on the admission's row
// of the same list as it stands at that moment. An out-patient's: a bill closed on a visit of today is refused, as
// the main window's Charge Entry refuses it.
namespace chargegates {

enum class Refusal {
    None,
    NotListed,  // the admission is not among the in-patients the list shows
    ClosedBill, // the billing date is set
    CashBasis,  // placed under cash basis
    Cleared,    // the section cleared the patient for discharge
    ClosedVisit, // an out-patient's bill closed on a visit of today
    ClosedToLateCharges, // the account of a billed admission or visit no longer takes late charges
};

// The tests of a list row: its billing date (column 3, untrimmed: blanks count as a date), account basis
// (4) and credit status (5), with the admission number of the list's first row (an empty list is not
// guarded against cash basis).
Refusal rowRefusal(const QString& billingDate, const QString& row1Admission, const QString& accountBasis,
                   const QString& creditStatus);

// The tests of the admission's row of the in-patient list as it stands now (the list's own rows may be
// older than a bill closed, a cash-basis hold or a discharge): NotListed when the list would no longer
// show it.
Refusal listedRefusal(const QString& idNum);
Refusal listedRefusal(db::Connection& c, const QString& idNum);

// Whether the section's discharge notice of the admission carries its clearance date.
bool IsClearedInDepartment(const QString& idNum);
bool IsClearedInDepartment(db::Connection& c, const QString& idNum);

// The whole gate for an admission chosen elsewhere than in the list: its row of the list, the row's tests
// and the clearance. The in-patient save runs it again on its own connection, inside its transaction: the
// request window may stay open while billing closes the bill or the section clears the patient.
Refusal check(const QString& idNum);
Refusal check(db::Connection& c, const QString& idNum);

// Inside a transaction, before a gate is read: holds the admission's row and its account's (or the visit's
// row) until the transaction ends, so that the gate and the write it guards are one step against another
// workstation's clearing, billing's closing of the bill or credit's cash-basis hold, which take or write the
// same rows. On the embedded engine the transaction holds the whole file already.
void holdAdmission(db::Connection& c, const QString& idNum);
void holdVisit(db::Connection& c, const QString& visitIdNum);
// The same holds for a charge save, shared with other charge saves of the patient (which write neither row).
void holdAdmissionForCharges(db::Connection& c, const QString& idNum);
void holdVisitForCharges(db::Connection& c, const QString& visitIdNum);

// An out-patient's visit whose bill is closed (billingDate set) is refused when the visit is today's
// (admDate a date of today, as "mm/dd/yyyy" or ISO text); a closed bill on an earlier visit may still be
// charged.
bool isClosedBillToday(const QString& billingDate, const QString& admDate, const QDate& today);

// The out-patient gate on the visit as it stands now (the out-patient save runs it inside its
// transaction): ClosedVisit for a bill closed on a visit of today, None otherwise (a visit not found
// included: the save's own checks answer for it).
Refusal visitRefusal(db::Connection& c, const QString& visitIdNum);

// The late-charge gate, in front of the receivable request window and again inside its save: the flag lives
// with the admissions when the number reads as a number, else (an empty number too) with the visits,
// whatever its last letter. Only a flag that says no closes the account; yes and unset leave it open. A
// number the master does not hold is no account that takes late charges.
bool flagWithAdmissions(const QString& idNum);
bool accountClosed(const QVariant& lateCharges);
Refusal lateChargeRefusal(db::Connection& c, const QString& idNum);

// What the list's Process (or an out-patient Charge Entry) says of a refusal: an empty text for None.
struct RefusalMessage {
    QString text;
    QString title;
    forms::Icon icon = forms::Icon::None;
};
RefusalMessage refusalMessage(Refusal refusal);

// Says the refusal as the list's Process (or for an out-patient Charge Entry) says it; nothing for None.
void showRefusal(Refusal refusal);

} // namespace chargegates
