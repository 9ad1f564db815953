#pragma once

#include "results/frmresultver3rules.h"

#include <QList>
#include <QString>
#include <functional>

class QKeyEvent;
class QLineEdit;
class QObject;
class QPlainTextEdit;
namespace db {
class Connection;
}

// What every result window does alike: the patient header of a request, the exam's name, the doctor
// look-ups, the interpretation picker and the marks a new result leaves on its request and nurse rows.
namespace results {

// The boxes of a result window's patient header.
struct PatientHeaderBoxes {
    QLineEdit* txtHospNum = nullptr;
    QLineEdit* txtLname = nullptr;
    QLineEdit* txtFname = nullptr;
    QLineEdit* txtMname = nullptr;
    QLineEdit* txtAge = nullptr;
    QLineEdit* txtBdate = nullptr;
    QLineEdit* txtSex = nullptr;
    QLineEdit* txtIdNum = nullptr;
    QLineEdit* txtRoom = nullptr;
    QLineEdit* txtAdmDate = nullptr;
};

// Fills the header from the master file and the admission, else the out-patient visit, else the walk-in
// register (room "OPD", admitted today); a patient found nowhere leaves the boxes as they are.
void loadPatientHeader(const PatientHeaderBoxes& boxes, const QString& hospNum, const QString& idNum);

// The name of one of the section's exams, empty when the code search does not find it.
QString examName(const QString& itemId);

// The doctors' look-up with a search text (an empty one offers the whole list): on a pick the box shows
// the doctor's name and code takes the doctor's code; otherwise both stay. True on a pick.
bool lookUpDoctor(const QString& text, QLineEdit* box, QString& code);
// A stored doctor's code shown by name; no look-up at all for an empty code (it would open the list).
bool showDoctor(const QString& storedCode, QLineEdit* box, QString& code);

// A doctor box and its choice: a stored code shown by name (kept whether or not the code search knows
// it); a pick from the list with the box's text; and, before a save, the box read as it stands: the chosen
// doctor while it still shows that name, none for a cleared box, else the one doctor a look-up of the typed
// text finds or the user picks among several (false when none is found: the box names nobody).
void showChosenDoctor(const QString& code, QLineEdit* box, resultver3::DoctorChoice& choice);
bool pickDoctor(QLineEdit* box, resultver3::DoctorChoice& choice);
bool doctorFromBox(QLineEdit* box, resultver3::DoctorChoice& choice);

// The keys a result window handles alike, seen before the box they were typed in: the doctor box takes
// capitals and looks the doctor up on Enter; Enter in a value box moves on as Tab does. `typed` hears of a character the window put in a
// box for the user. True when the key is eaten.
struct ResultKeys {
    QLineEdit* doctor = nullptr;
    QPlainTextEdit* interpretation = nullptr;
    QList<QLineEdit*> entries;
    std::function<void()> lookUpDoctor;
    std::function<void()> typed;
};
bool resultWindowKey(const ResultKeys& keys, QObject* watched, QKeyEvent* key);

// The interpretation picker; a chosen text replaces the box's. True when one was chosen.
bool pickInterpretation(QPlainTextEdit* box);

// The marks a new result leaves: the request resulted, then the first matching nurse communication row
// and nurse log-book row. `found` is the request's status the window expects ('X' for the first save of
// an opening, 'W' once it has marked the request itself).
struct ResultMarks {
    QString requestNum;
    QString found;
    QString patientType;
    QString itemId;
    QString idNum;        // the communication file's admission number: the opener's
    QString logBookIdNum; // the log book's: the header's box
    QString nurseRequestNum;
    QString resultDate; // as the window shows it
    QString user;
};
// False, with nothing marked, when the request is no longer in the state the window found it in (revoked,
// resulted or cancelled at another workstation meanwhile).
bool ResultStatusSteps(db::Connection& c, const ResultMarks& m);

} // namespace results
