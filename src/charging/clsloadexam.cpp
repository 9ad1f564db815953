/*
 * Loads one exam row by its code, through the connection the current user held when the object was
 * built, into fields the header's getters read. One shared instance is created lazily and lasts
 * until releaseLoadExamObj drops it. A code with no row only sets Found to false, so the previous
 * exam's values remain.
 */
#include "charging/clsloadexam.h"

#include "charging/storedprocsqueries.h"
#include "common/connections.h"
#include "common/sessionstate.h"
#include "platform/db/dberror.h"

namespace charging {

namespace {

std::unique_ptr<clsLoadExam>& sharedInstance() {
    static std::unique_ptr<clsLoadExam> instance;
    return instance;
}

} // namespace

// With no current user the connection is null, and every LoadExam call then throws.
clsLoadExam::clsLoadExam() : m_connection(session().CurrentUser ? session().CurrentUser->sqlconnection() : nullptr) {}

void clsLoadExam::LoadExam(const QString& examCode) {
    if (!m_connection || !m_connection->isOpen())
        throw db::DbError(QStringLiteral("The connection is closed."));
    const db::Recordset rs = m_connection->call(storedprocsqueries::kLoadExamEntry, {examCode});
    if (rs.eof()) {
        m_found = false;
        return;
    }
    m_found = true;
    m_examId = rs.text(QStringLiteral("ExamID"));
    m_exam = rs.text(QStringLiteral("Exam"));
    // Columns RateA to RateE map to indexes 0 to 4: 'A' + 2 is 'C', so RateC lands in m_rates[2].
    for (int i = 0; i < 5; ++i)
        m_rates[i] = rs.value(QStringLiteral("Rate") + QChar(u'A' + i)).toDouble();
    m_status = rs.text(QStringLiteral("Status"));
    m_classification =
        rs.isNull(QStringLiteral("Classification")) ? QStringLiteral("A") : rs.text(QStringLiteral("Classification"));
    for (int i = 0; i < 5; ++i)
        m_fees[i] = rs.value(QStringLiteral("ProfFee") + QChar(u'A' + i)).toDouble();
    // Any non-zero WithPF value counts as true.
    m_withPF = rs.value(QStringLiteral("WithPF")).toDouble() != 0.0;
}

QString clsLoadExam::feeText(int i) const {
    // The 'g' format with 15 significant digits drops trailing zeros: 150 gives "150", 87.5 gives
    // "87.5".
    return QString::number(m_fees[i], 'g', 15);
}

clsLoadExam& LoadExamObj() {
    auto& instance = sharedInstance();
    if (!instance)
        instance = std::make_unique<clsLoadExam>();
    return *instance;
}

void releaseLoadExamObj() {
    sharedInstance().reset();
}

} // namespace charging
