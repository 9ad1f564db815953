/*
 * Turns one row of the pending nurse list into what the list window needs: how the row is
 * coloured, what Choose hands to the in-patient or out-patient request window, the nine values of
 * the request form and the audit-trail texts. Every value is read by column position through
 * NurseCommunicationRow::cell, which gives an empty string past the end of a short row, so a
 * missing marker leaves the row uncoloured and a missing cell hands over empty text. The site
 * string decides two things: whether request code "00" is another doctor's order, and which
 * reference column is handed over.
 */
#include "outpatient/frmcommunicationrules.h"

namespace frmcommunication {

namespace {

// Blanks around the cell are ignored, so " P " counts as printed; an empty or absent cell never
// matches.
bool marked(const NurseCommunicationRow& row, int column, const char* marker) {
    return row.cell(column).trimmed() == QLatin1String(marker);
}

} // namespace

QColor printedColour() {
    return QColor(255, 192, 255);
}

// A row with both markers ends up green with red bold text, because the highlight is tested
// second. A row with neither keeps every optional empty and bold false, so the grid's own look
// stays.
RowLook rowLook(const NurseCommunicationRow& row) {
    RowLook look;
    if (marked(row, PrintedMarker, "P"))
        look.background = printedColour();
    // The highlight is painted last, over the printed colour.
    if (marked(row, HighlightMarker, "Y")) {
        look.background = QColor(192, 255, 192);
        look.text = QColor(255, 0, 0);
        look.bold = true;
    }
    return look;
}

// The site is compared exactly as given, while the request code is trimmed: site "PXN" with code "
// 00 " is an order, but site "pxn" is not.
bool isOtherDoctorsOrder(const QString& site, const QString& requestCode) {
    return site == u"PXN" && requestCode.trimmed() == u"00";
}

// The cell is returned untrimmed, blanks included.
QString handedReference(const QString& site, const NurseCommunicationRow& row) {
    return row.cell(site == u"PXN" ? PrintedReference : NurseReference);
}

// The patient type is always "I" and cash basis always off, whatever the row holds. Only the
// patient ID is trimmed; the nurse's name and remarks pass as the cell stands.
openers::RequestMembers inPatientHandOver(const QString& site, const NurseCommunicationRow& row) {
    openers::RequestMembers m;
    m.PatIdNum = row.cell(PatientId).trimmed();
    m.CashBasis = false;
    m.PatientType = QStringLiteral("I");
    m.NurseCommnunication = true;
    m.RequestingNurse = row.cell(RequestingNurse);
    m.NursingRemarks = row.cell(NursingRemarks);
    m.RefNurseReq = handedReference(site, row);
    return m;
}

// Writes into the caller's members instead of building new ones, so every member not set here (the
// receipt, its amount, the patient list flag) keeps what the last opener left.
void outPatientHandOver(openers::OutRequestMembers& m, const QString& site, const NurseCommunicationRow& row) {
    m.IdNumber = row.cell(PatientId).trimmed();
    m.CashBasis = false;
    m.RequestingNurse = row.cell(RequestingNurse);
    m.NursingRemarks = row.cell(NursingRemarks);
    m.RefNurseReq = handedReference(site, row);
    m.NurseCommnunication = true;
}

// The order is the form's positional order, so moving an entry shifts every value after it. The
// patient ID goes untrimmed here, unlike in the hand-overs.
QVariantList reportValues(const NurseCommunicationRow& row, const QString& company, const QString& address,
                          const QString& userName) {
    return {row.cell(PatientId),
            company,
            address,
            row.cell(PatientName),
            row.cell(PrintedReference),
            row.cell(Room),
            row.cell(RequestDate),
            row.cell(RequestingNurse),
            userName};
}

// The patient name is trimmed and the text ends in "; ".
QString printAuditText(const NurseCommunicationRow& row) {
    return QStringLiteral("Print Communication Request for Patient : ") + row.cell(PatientName).trimmed() +
           QStringLiteral("; ");
}

// Both values are used as given. For example, "250102" and "NR-24017" give "Revoke Communication
// Request : 250102( NR-24017 ) ".
QString revokeAuditText(const QString& patientId, const QString& requestCode) {
    return QStringLiteral("Revoke Communication Request : ") + patientId + QStringLiteral("( ") + requestCode +
           QStringLiteral(" ) ");
}

} // namespace frmcommunication
