#pragma once

#include "platform/db/connection.h"

#include <QString>
#include <memory>

namespace charging {

// One exam of the section's exam master, loaded by its code: its name, class rates A to E, status,
// classification and professional fees. A code that is not found leaves the last exam's values readable.
class clsLoadExam {
public:
    // Takes the current user's connection and keeps it.
    clsLoadExam();

    // Throws db::DbError when the statement fails.
    void LoadExam(const QString& examCode);

    void setRevenueID(const QString& value) { m_revenueId = value; }

    QString ExamID() const { return m_examId; }
    QString Exam() const { return m_exam; }
    QString SectionID() const { return QString(); }
    QString Section() const { return QString(); }
    double RateA() const { return m_rates[0]; }
    double RateB() const { return m_rates[1]; }
    double RateC() const { return m_rates[2]; }
    double RateD() const { return m_rates[3]; }
    double RateE() const { return m_rates[4]; }
    QString Status() const { return m_status; }
    bool Found() const { return m_found; }
    // "A" when the exam has none.
    QString Classification() const { return m_classification; }
    bool WithPF() const { return m_withPF; }
    // The professional fee of a class as text without trailing zeros (150, 87.5); an empty fee is 0.
    QString ProfFeeA() const { return feeText(0); }
    QString ProfFeeB() const { return feeText(1); }
    QString ProfFeeC() const { return feeText(2); }
    QString ProfFeeD() const { return feeText(3); }
    QString ProfFeeE() const { return feeText(4); }

private:
    QString feeText(int i) const;

    std::shared_ptr<db::Connection> m_connection;
    QString m_examId;
    QString m_exam;
    double m_rates[5] = {0, 0, 0, 0, 0};
    QString m_status;
    QString m_revenueId;
    bool m_found = false;
    QString m_classification;
    double m_fees[5] = {0, 0, 0, 0, 0};
    bool m_withPF = false;
};

// The shared instance, created on first use with the connection the current user holds then.
clsLoadExam& LoadExamObj();
// Released by the cash-patient list when it closes; the next use creates a fresh one.
void releaseLoadExamObj();

} // namespace charging
