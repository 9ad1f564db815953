#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The rules of the reference result window, without widgets.
namespace resultver3 {

// The value boxes (txtEntry) and check boxes (chkABG), both in their stored order.
constexpr int kValueCount = 18;
constexpr int kCheckCount = 18;
// Where the first numbered value (Result1) stands in a row of the stored values.
constexpr int kFirstValuePosition = 2;

// The stored form of the check boxes: each box's state in index order, 0 or 1, followed by "|".
QString checkStateString(const QList<bool>& ticked);
// Reads a stored check-state text back, one entry per box: entry i ticks box i when it reads 1. Entries
// after the last box are ignored; a box without an entry is not ticked.
QList<bool> readCheckStates(const QString& text, int boxes = kCheckCount);

// A doctor as the look-up boxes show one, and the technician's name: last name, comma, blank, first
// name, blank, middle name.
QString displayName(const QString& last, const QString& first, const QString& middle);

// A date box's text as it is sent ("mm/dd/yyyy hh:mm:ss AMPM"); a text that is no date as typed.
QString sentDate(const QString& text);

// The audit texts: the save itself, and the two print buttons'.
QString saveAuditText(const QString& lastName, const QString& firstName, const QString& requestNum);
QString savePrintAuditText(const QString& lastName, const QString& firstName, const QString& requestNum);
QString printAuditText(const QString& lastName, const QString& firstName, const QString& requestNum);

// One result as the save sends it.
struct ResultToSave {
    bool update = false; // the request already has a stored header: mode '1'
    QString HospNum;
    QString IdNum;
    QString RequestNum;
    QString ItemID;
    QString transdate;
    QString resultdate;
    QString PatientType;
    QString user;
    QString doctor;
    QString interpretation; // the interpretation box
    QStringList values;     // the 18 value boxes in index order
    QList<bool> checks;     // the 18 check boxes in index order
    QString caseNum;
    QString pulmonologist;
};

// The eleven values of the result header, in order: mode, HospNum, IdNum, RequestNum, ItemID, transdate,
// resultdate, PatientType, user, doctor, result.
QVariantList headerValues(const ResultToSave& r);
// The 25 values of the result values, in order: mode, RequestNum, interpretation, the 18 values, the
// check states, case number, pulmonologist, technician (the saving user).
QVariantList entryValues(const ResultToSave& r);

// A doctor box as a result window keeps it: the doctor's code, and the text the box showed when the load
// or a pick set that code (empty for a stored code the code search does not find).
struct DoctorChoice {
    QString code;
    QString shown;
};
// Whether the box still names the chosen doctor: it shows the text it was given with the code. A text
// typed over it is looked up before a save, so that no save sends one doctor's code under another's name.
bool namesChosenDoctor(const DoctorChoice& choice, const QString& boxText);
// A name typed in a doctor box that the doctors' list does not answer to.
QString doctorNotFoundText(const QString& role, const QString& typed);

// Why a save or print-only stops before writing: the result date is no date, or the request is no
// longer in the state this opening found it in (revoked, resulted or cancelled at another workstation).
QString badResultDateText();
// Why a typed result date is refused, empty when it is not: no date (badResultDateText); a year typed in two
// digits that would be read in another century than today's, so that the year is asked in four digits; a
// result dated after today (the server's day: no result is made in the days to come, and one dated so would
// fall outside every report's period); a result dated before its request (`requestDate` as the window shows
// it).
QString resultDateRefusal(const QString& typed, const QString& requestDate, const QDate& today);
QString requestNoLongerAwaitingText();
QString resultNoLongerStoredText();
// Print Only prints a saved result: a request without one is neither printed nor marked resulted.
QString noSavedResultText();
// Print Only after changes on the screen: print the saved result without them, or go back to them.
QString printWithoutChangesText();

} // namespace resultver3
