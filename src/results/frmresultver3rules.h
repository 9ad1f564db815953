#pragma once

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

// Why a save or print-only stops before writing: the result date is no date, or the request is no
// longer in the state this opening found it in (revoked, resulted or cancelled at another workstation).
QString badResultDateText();
QString requestNoLongerAwaitingText();
QString resultNoLongerStoredText();
// Print Only prints a saved result: a request without one is neither printed nor marked resulted.
QString noSavedResultText();

} // namespace resultver3
