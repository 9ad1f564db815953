#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace rights {
class Gate;
}

namespace db {
class Connection;
}

// The older pharmacy send window's rules and save, without its window.
namespace sendpharmacy {

// One line of the request grid as typed: code, description, dosage, quantity and remark.
struct Line {
    QString code;
    QString description;
    QString dosage;
    QString quantity;
    QString remark;
};

// Who the lines are for and who asks: the header's hospital and admission numbers and the doctor's code.
struct Header {
    QString hospNum;
    QString idNum;
    QString doctorCode;
};

// The lines a save sends: from the first down to the last before the first line without a code.
QList<Line> linesToSend(const QList<Line>& gridLines);

// Why a save would send nothing (only a confined patient's lines are sent, and only from a first line with
// a code on); empty when it sends something.
QString nothingToSendText(const QString& patientType, const QList<Line>& gridLines);

// The pharmacy reference of a counter value: "PH" and the number, no blanks.
QString referenceNumber(const QString& counter);

// The Doctor box after a doctor search: last name, a comma, first name, a blank, middle name.
QString doctorDisplay(const QString& lastName, const QString& firstName, const QString& middleName);

// A line's quantity as a number; no value when the text is none.
std::optional<double> quantityValue(const QString& text);

// Sends an in-patient's lines (linesToSend of the grid) to the pharmacy in one transaction, through the
// action's gate (its right asked inside the transaction first: taken away, rights::Refused): every line
// draws its own reference number, then writes its communication row and its log-book row. Other patient
// types, and a grid without a line to send, send nothing and begin no transaction. All rows or none: a failure (a quantity that is no number too) rolls back and throws
// db::DbError. Answers the number of lines sent.
int SendRequests(const rights::Gate& gate, db::Connection& connection, const QString& patientType,
                 const Header& header, const QList<Line>& gridLines, const QString& user, bool generic);

} // namespace sendpharmacy
