/*
 * Turns the cash patient listing's inputs into the older request window's values: the surname to
 * search for, taken from a payer's name; a request patient built from a walk-in row or from a
 * radiology-style record; and one paid-exam row for the request grid. The functions keep no state
 * and only reshape the values they are given.
 */
#include "cashpatients/frmcashpatientrules.h"

#include "charging/requestrules.h"
#include "platform/compat/money.h"
#include "platform/compat/vbdates.h"

namespace cashpatient {

// The comma is tested first, so a surname with blanks survives when a comma follows it: "DE LA X,
// Y" gives "DE LA X", "ABC DEF" gives "ABC", and "ABC" stays "ABC".
QString surnamePart(const QString& payerName) {
    const int comma = int(payerName.indexOf(u','));
    if (comma >= 0)
        return payerName.left(comma);
    const int blank = int(payerName.indexOf(u' '));
    return blank >= 0 ? payerName.left(blank) : payerName;
}

// QStringList::value gives an empty string past the end, so a short row leaves the later fields
// empty instead of failing; the room is always "OPD".
cashrequest::RequestPatient fromWalkInRow(const QStringList& cells) {
    cashrequest::RequestPatient p;
    p.txtHospNo = cells.value(0);
    p.txtOPDNo = cells.value(1);
    p.txtSname = cells.value(2);
    p.txtFname = cells.value(3);
    p.txtMname = cells.value(4);
    p.txtRoomNo = QStringLiteral("OPD");
    p.txtHouse = cells.value(5);
    p.txtBarangay = cells.value(6);
    p.txtTown = cells.value(7);
    const auto birth = compat::parseDateTime(cells.value(8));
    // A birth date that parses is rewritten as mm/dd/yyyy; one that does not parse is kept exactly
    // as the cell held it.
    p.txtBirth = birth ? compat::formatDate(*birth, QStringLiteral("mm/dd/yyyy")) : cells.value(8);
    p.txtAge = cells.value(9);
    p.civilStatus = cells.value(10);
    p.sex = cells.value(11);
    return p;
}

cashrequest::RequestPatient fromRadioPatient(const suite::RadioPatientRecord& r, bool inPatient) {
    cashrequest::RequestPatient p;
    p.txtHospNo = r.HospitalNumber;
    p.txtOPDNo = r.IdNumber;
    p.txtSname = r.LastName;
    p.txtFname = r.FirstName;
    p.txtMname = r.MiddleName;
    p.txtRoomNo = inPatient ? r.RoomID : QStringLiteral("OPD");
    p.txtBirth = r.BirthDate;
    p.txtAge = r.Age;
    p.sex = r.Sex;
    p.civilStatus = r.CivilStatus;
    p.txtHouse = r.HouseStreet;
    p.txtBarangay = r.Barangay;
    // The town and province are joined with ", ", so town "A" and province "B" give "A, B".
    p.txtTown = r.Town + QStringLiteral(", ") + r.Province;
    // Only an in-patient gets a doctor; an out-patient leaves both doctor fields at their
    // defaults.
    p.withDoctor = inPatient;
    if (inPatient) {
        p.txtDoctor = r.AttendingDr;
        p.txtDoctorID = r.AttendingDrID;
    }
    return p;
}

QStringList paidExamRow(const QString& department, const QString& code, const QString& description,
                        const QVariant& price, const QVariant& quantity, const QVariant& amount,
                        const QString& classification) {
    return {department,
            code,
            description,
            money::plain(money::roundCent(price.toDouble())),
            charging::cellNumber(quantity),
            money::plain(money::roundCent(amount.toDouble())),
            classification};
}

} // namespace cashpatient
