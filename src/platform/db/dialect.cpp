#include "platform/db/dialect.h"

#include <QRegularExpression>

namespace db::dialect {

const QStringList& hospitalDatabases() {
    static const QStringList names = {
        QStringLiteral("CLINICAL_AREA"), QStringLiteral("PATIENT_DATA"), QStringLiteral("BUILD_FILE"),
        QStringLiteral("STATION"),       QStringLiteral("RADIOLOGY"),    QStringLiteral("BILLING"),
        QStringLiteral("INVENTORY"),     QStringLiteral("CARDIO"),       QStringLiteral("REPORTS"),
        QStringLiteral("HEMODIALYSIS"),  QStringLiteral("LABORATORY"),   QStringLiteral("PASSWORD")};
    return names;
}

namespace {

const QString kDefault = QStringLiteral("CLINICAL_AREA");

QString mapped(const QString& database, const QString& object) {
    const QString db = database.toUpper();
    if (db == kDefault)
        return object;
    return db + QStringLiteral("__") + object;
}

// DATABASE..object or DATABASE.dbo.object, with optional blanks around the dots.
const QRegularExpression& qualified() {
    static const QRegularExpression re(
        QStringLiteral(R"(\b([A-Za-z_][A-Za-z0-9_]*)\s*\.\s*(?:\[?dbo\]?\s*)?\.\s*\[?([A-Za-z_][A-Za-z0-9_]*)\]?)"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

QString translateCode(const QString& code) {
    QString out;
    qsizetype last = 0;
    auto it = qualified().globalMatch(code);
    while (it.hasNext()) {
        const auto m = it.next();
        const QString db = m.captured(1).toUpper();
        if (!hospitalDatabases().contains(db))
            continue;
        out += code.mid(last, m.capturedStart() - last);
        out += mapped(db, m.captured(2));
        last = m.capturedEnd();
    }
    out += code.mid(last);
    return out;
}

} // namespace

ObjectName parseName(const QString& name) {
    const QString n = name.trimmed();
    QStringList parts = n.split(u'.');
    for (QString& p : parts)
        p = p.remove(u'[').remove(u']').trimmed();
    ObjectName out;
    out.database = kDefault;
    if (parts.size() >= 3) {
        out.database = parts.first().toUpper();
        out.object = parts.last();
    } else if (parts.size() == 2) {
        // "dbo.x" names the default database; "DB.x" is not a form the hospital writes.
        const QString first = parts.first().toUpper();
        if (hospitalDatabases().contains(first))
            out.database = first;
        out.object = parts.last();
    } else {
        out.object = n;
    }
    if (out.database.isEmpty())
        out.database = kDefault;
    return out;
}

QString backendName(const QString& hospitalName) {
    const ObjectName n = parseName(hospitalName);
    return mapped(n.database, n.object);
}

QString translate(const QString& sql) {
    // Walk the statement, translating only the code between quoted literals, quoted names and comments.
    QString out;
    out.reserve(sql.size());
    qsizetype i = 0;
    qsizetype codeStart = 0;
    auto flushCode = [&](qsizetype end) { out += translateCode(sql.mid(codeStart, end - codeStart)); };
    while (i < sql.size()) {
        const QChar c = sql.at(i);
        if (c == u'\'' || c == u'"') {
            flushCode(i);
            qsizetype j = i + 1;
            while (j < sql.size()) {
                if (sql.at(j) == c) {
                    if (j + 1 < sql.size() && sql.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out += sql.mid(i, j + 1 - i);
            i = j + 1;
            codeStart = i;
        } else if (c == u'-' && i + 1 < sql.size() && sql.at(i + 1) == u'-') {
            flushCode(i);
            qsizetype j = sql.indexOf(u'\n', i);
            if (j < 0)
                j = sql.size();
            out += sql.mid(i, j - i);
            i = j;
            codeStart = i;
        } else if (c == u'/' && i + 1 < sql.size() && sql.at(i + 1) == u'*') {
            flushCode(i);
            qsizetype j = sql.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? sql.size() : j + 2;
            out += sql.mid(i, j - i);
            i = j;
            codeStart = i;
        } else {
            ++i;
        }
    }
    flushCode(sql.size());
    return out;
}

} // namespace db::dialect
