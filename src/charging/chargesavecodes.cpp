// The lines' codes looked up in the masters of their departments, all of a save's at once.

#include "charging/chargesaverun.h"

#include "charging/chargesavequeries.h"
#include "charging/requestingdoctor.h"

#include <algorithm>

namespace charging::saving {

namespace {

// The masters a line's code must be found in, one of them at least: a doctor or an assessment exam on a
// fee line, an other revenue (oxygen, equipment), a medicine or supply of a stock department. The
// section's own lines are its exams; a paid assessment's lines may carry the section's department for an
// item paid (a medicine or supply too), so on a cash-basis request any of the section's masters holds
// theirs. Elsewhere a medicine or supply is charged under its stock department, which posts its stock
// card. None for a department whose items no master of the program holds.
QList<const db::Query*> mastersOf(const RevenueCodeRow& department, bool cashBasis) {
    const QString id = department.RevenueID;
    if (id == kSection && cashBasis)
        return {&savequeries::ExamsInMaster, &savequeries::StockItemsInMaster, &savequeries::OtherRevenuesInMaster,
                &savequeries::DoctorsInMaster};
    if (id == kSection)
        return {&savequeries::ExamsInMaster, &savequeries::OtherRevenuesInMaster, &savequeries::DoctorsInMaster};
    if (id == kFee)
        return {&savequeries::DoctorsInMaster, &savequeries::ExamsInMaster};
    if (id == QLatin1String("OX") || id == QLatin1String("EQ"))
        return {&savequeries::OtherRevenuesInMaster};
    if (!department.LocationID.isEmpty() || department.SearchInventory)
        return {&savequeries::StockItemsInMaster};
    return {};
}

// The same code under the masters' key columns, which compare texts without regard to case (in ASCII
// letters, which are all a plain code has).
bool sameCode(const QString& stored, const QString& code) {
    if (stored.size() != code.size())
        return false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        char16_t a = stored[i].unicode(), b = code[i].unicode();
        if (a >= u'a' && a <= u'z')
            a -= u'a' - u'A';
        if (b >= u'a' && b <= u'z')
            b -= u'a' - u'A';
        if (a != b)
            return false;
    }
    return true;
}

} // namespace

// Every code a save must find, with the masters of its line, looked up together: each master is asked
// for all the codes it must hold at once, and the four in one statement, not one statement per line.

void MasterCodes::ask(const RevenueCodeRow& department, const QString& code) {
    if (!isPlainCode(code))
        return;
    for (const db::Query* master : mastersOf(department, m_cashBasis)) {
        auto& [query, codes] = m_asked[numberOf(*master)];
        query = master;
        if (!codes.contains(code))
            codes.append(code);
    }
}

void MasterCodes::lookUp(db::Connection& c) {
    QStringList branches;
    QVariantList values;
    for (const auto& [query, asked] : std::as_const(m_asked)) {
        QStringList codes = asked;
        branches << savequeries::withCodeList(query->sql, codes);
        for (const QString& code : std::as_const(codes))
            values << code;
    }
    if (branches.isEmpty())
        return;
    const db::Recordset rs = c.open(branches.join(QStringLiteral(" UNION ALL ")), values);
    for (const QVariantList& row : rs.rows())
        m_found[row.value(0).toInt()].append(row.value(1).toString());
}

// Whether the line's code is one of its department's.
bool MasterCodes::found(const RevenueCodeRow& department, const QString& code) const {
    if (!isPlainCode(code))
        return false;
    const QList<const db::Query*> masters = mastersOf(department, m_cashBasis);
    if (masters.isEmpty())
        return true;
    return std::any_of(masters.begin(), masters.end(), [&](const db::Query* master) {
        const QStringList stored = m_found.value(numberOf(*master));
        return std::any_of(stored.begin(), stored.end(), [&](const QString& s) { return sameCode(s, code); });
    });
}

// The master's number: the first value of its statement's answer ("SELECT 1, KLVExamID ...").
int MasterCodes::numberOf(const db::Query& master) {
    static const QHash<const db::Query*, int> numbers = [] {
        QHash<const db::Query*, int> n;
        for (const db::Query* q : {&savequeries::ExamsInMaster, &savequeries::DoctorsInMaster,
                                   &savequeries::OtherRevenuesInMaster, &savequeries::StockItemsInMaster})
            n.insert(q, q->sql.section(u' ', 1, 1).chopped(1).toInt());
        return n;
    }();
    return numbers.value(&master);
}

} // namespace charging::saving
