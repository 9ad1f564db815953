#pragma once

#include <QString>

// The rules of the result cancellation, without widgets.
namespace cancelresult {

// What a retrieval found and the cancellation acts on: the request as it was retrieved, not as the number
// box reads later.
struct Retrieval {
    QString RequestNum;
    QString HospNum;
    QString Idnum;
    QString RefNum;
    QString PatientName;
    QString RevenueID;
    QString ItemID;
    QString Exam;

    // The four shown boxes are all filled: the reason may be typed and the result cancelled.
    bool isComplete() const;
};

// The audit text of a cancellation.
QString auditText(const QString& patientName, const QString& examName, const QString& requestNum);

QString requestChangedText();

} // namespace cancelresult
