/*
 * Rules of the out-patient display list, kept apart from its window: the writes handed back to the
 * opener, the search procedure for each mode, and the reading of the grid's header format, twip
 * lists and search-box keys. No function keeps state between calls; each answer comes from its
 * arguments and the record passed in.
 */
#include "patients/frmdisplayoutpatientrules.h"

#include "patients/frmdisplayoutpatientqueries.h"
#include "platform/compat/vbdates.h"
#include "platform/compat/vbnumbers.h"

#include <QtCore/qnamespace.h>

namespace displaylist {

namespace {

// Empty when the column's text does not parse as a date-time, so the label is blanked rather than
// given unparsed text.
QString dateTimeText(const db::Recordset& rs, const QString& column) {
    const auto v = compat::parseDateTime(rs.text(column));
    return v ? compat::formatDate(*v, QStringLiteral("mm/dd/yyyy hh:mm:ss AMPM")) : QString();
}

} // namespace

QList<Write> handOver(bool neb, bool proc, const QString& idNum, const db::Recordset& full) {
    const QString hospNum = full.text(QStringLiteral("HospNum"));
    if (neb)
        return {{QStringLiteral("txtRequestEntry"), -1, idNum, false},
                {QStringLiteral("txtHospNum"), -1, hospNum, false}};
    if (proc)
        return {{QStringLiteral("txtRequestEntry"), -1, idNum, false},
                {QStringLiteral("lblRequestEntry"), 0, hospNum, false},
                {QStringLiteral("lblRequestEntry"), 2, dateTimeText(full, QStringLiteral("DcrDate")), false},
                {QStringLiteral("lblRequestEntry"), 3, dateTimeText(full, QStringLiteral("AdmDate")), false},
                {QStringLiteral("Company"), -1, full.text(QStringLiteral("Company")), true},
                {QStringLiteral("AccountNum"), -1, full.text(QStringLiteral("AccountNum")), true}};
    // For charge-slip re-printing the account is AccountNum alone, or AccountNum-Company when
    // Company is not null; e.g. 1234 and ABC give 1234-ABC.
    QString account = full.text(QStringLiteral("AccountNum"));
    if (!full.isNull(QStringLiteral("Company")))
        account += u'-' + full.text(QStringLiteral("Company"));
    return {{QStringLiteral("txtRequestEntry"), 0, idNum, false},
            {QStringLiteral("lblRequestEntry"), 0, hospNum, false},
            {QStringLiteral("lblRequestEntry"), 5, full.text(QStringLiteral("fullname")), false},
            {QStringLiteral("lblRequestEntry"), 6, account, false},
            {QStringLiteral("lblRequestEntry"), 4, QStringLiteral("OPD"), false}};
}

QString searchProcedure(qint16 mode) {
    return mode == 3 ? queries::spSearchCashPatient : queries::spSearchSubRegisteredOPD;
}

// Headers are padded with empty strings up to the column count; e.g. "Name | Age" with 4 columns
// gives Name, Age and two empty headers.
QStringList formatHeaders(const QString& format, int columns) {
    QStringList headers;
    for (const QString& h : format.split(u'|'))
        headers << h.trimmed();
    while (headers.size() < columns)
        headers << QString();
    return headers;
}

// Each entry's value comes from compat::val, and a blank entry gives none, so "1440,,720" gives
// 1440, none, 720, and an empty list gives a single none.
QList<std::optional<int>> twipsList(const QString& list) {
    QList<std::optional<int>> values;
    for (const QString& entry : list.split(u','))
        values << (entry.trimmed().isEmpty() ? std::nullopt : std::optional<int>(int(compat::val(entry))));
    return values;
}

// E.g. Backspace with "a" in the box gives true, Delete with "abc" typed and all of it selected
// gives true, and Backspace with all of it selected gives false.
bool searchesBeforeKey(int key, const QString& text, const QString& selected) {
    const bool erase = key == Qt::Key_Backspace || key == Qt::Key_Delete;
    return (erase && text.size() == 1) || (key == Qt::Key_Delete && !text.isEmpty() && selected == text);
}

int rowForDownArrow(int rows) {
    if (rows <= 0)
        return -1;
    return rows >= 2 ? 1 : 0;
}

} // namespace displaylist
