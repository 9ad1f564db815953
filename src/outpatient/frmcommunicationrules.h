#pragma once

#include "common/openers.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The nurse communications list's rules: the columns it reads by position, how a row is coloured, what a
// chosen row hands to the request windows, and what its print and revoke write and print.
namespace frmcommunication {

// The columns of the pending list that the window reads (the list procedure's order).
enum Column : int {
    PatientId = 0,         // admission number of an in-patient, visit number of an out-patient
    PatientName = 1,       //
    Room = 3,              // printed
    RequestDate = 5,       // printed
    NursingRemarks = 6,    //
    RequestingNurse = 7,   //
    PatientType = 8,       // "I" or "O"
    RequestCode = 9,       // "00": another doctor's order at site PXN
    NurseReference = 10,   // the reference handed over at every site but PXN
    PrintedReference = 11, // the reference printed on the form, handed over at PXN
    PrintedMarker = 12,    // "P": the request form was printed
    HighlightMarker = 13   // "Y": the row is highlighted
};
inline constexpr int kReadColumns = 14;

// The widths of columns 0 to 12 in twips (0 hides a column); later columns keep the grid's own.
inline constexpr int kColumnWidths[] = {1000, 3000, 0, 600, 3000, 2000, 3000, 1500, 0, 0, 0, 0, 0};

// One row of the list, its cells as the grid shows them (a short row reads empty cells).
struct NurseCommunicationRow {
    QStringList cells;
    QString cell(int column) const { return cells.value(column); }
};

// How a row shows: a printed request in the legend's colour; a highlighted one green with red bold text,
// whether or not it was printed. The markers count with blanks around them.
struct RowLook {
    std::optional<QColor> background;
    std::optional<QColor> text;
    bool bold = false;
};
RowLook rowLook(const NurseCommunicationRow& row);
QColor printedColour();

// At site PXN a request code "00" is another doctor's order: Choose refuses it and Recognize takes only it.
bool isOtherDoctorsOrder(const QString& site, const QString& requestCode);

// The nurse's reference the request windows get: column 10, at site PXN column 11 (as the cell stands).
QString handedReference(const QString& site, const NurseCommunicationRow& row);

// What Choose sets on the in-patient request window for a row of type "I".
openers::RequestMembers inPatientHandOver(const QString& site, const NurseCommunicationRow& row);
// What Choose sets on the out-patient request window for a row of type "O"; the receipt and its amount
// stay as the last opener left them.
void outPatientHandOver(openers::OutRequestMembers& members, const QString& site, const NurseCommunicationRow& row);

// The nurse request form's nine values in order: patient ID, hospital name, address, patient name, the
// printed reference, room, request date, requesting nurse, the printing user's name.
QVariantList reportValues(const NurseCommunicationRow& row, const QString& company, const QString& address,
                          const QString& userName);

QString printAuditText(const NurseCommunicationRow& row);
QString revokeAuditText(const QString& patientId, const QString& requestCode);

} // namespace frmcommunication
