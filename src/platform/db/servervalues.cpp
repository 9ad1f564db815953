// Values to and from the server: a statement's values as libpq sends them, an answer's values as the program
// reads them.

#include "platform/db/servervalues.h"

#include "platform/db/dialect.h"
#include "platform/db/sqlscanner.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <QVarLengthArray>

namespace db {

namespace {

// A value that stands for a null: none, or a null text, bytes or date, as the driver takes them.
bool isNullValue(const QVariant& v) {
    // An invalid or null variant counts as null at once. The switch then looks inside the held
    // value, since a variant can hold a null text, bytes, date or time and still not be null
    // itself; other types are never null once valid.
    if (!v.isValid() || v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString*>(v.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray*>(v.constData())->isNull();
    case QMetaType::QDate:
        return static_cast<const QDate*>(v.constData())->isNull();
    case QMetaType::QTime:
        return static_cast<const QTime*>(v.constData())->isNull();
    case QMetaType::QDateTime:
        return static_cast<const QDateTime*>(v.constData())->isNull();
    default:
        return false;
    }
}

} // namespace

// Each value first passes through the dialect's bindValue, then is laid out by marker position in
// parallel arrays: data holds the bytes, values points into data, and lengths and formats give
// each value's size and format (1, binary, only for bytes; 0, text, for everything else).
ServerValues::ServerValues(const Dialect& dialect, const QVariantList& params) {
    data.reserve(params.size());
    // Nulls are kept apart from data because a null must go out as a null pointer, while an empty
    // text goes out as zero bytes.
    std::vector<bool> nulls;
    for (const QVariant& given : params) {
        const QVariant v = dialect.bindValue(given);
        const bool null = isNullValue(v);
        nulls.push_back(null);
        formats.push_back(!null && v.typeId() == QMetaType::QByteArray ? 1 : 0);
        if (null) {
            data << QByteArray();
        } else if (v.typeId() == QMetaType::QByteArray) {
            data << v.toByteArray();
        } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
            // A real goes out in the shortest text that reads back as the same double, so 0.1 is
            // sent as "0.1"; NaN and the infinities use the spellings the server reads for its
            // float types.
            const double d = v.toDouble();
            data << (qIsNaN(d)   ? QByteArray("NaN")
                     : qIsInf(d) ? QByteArray(d > 0 ? "Infinity" : "-Infinity")
                                 : QByteArray::number(d, 'g', QLocale::FloatingPointShortest));
        } else {
            // Any other type goes as its QVariant text in UTF-8, and the server reads it for the
            // type it gives the marker.
            data << v.toString().toUtf8();
        }
    }
    // The pointers point into data, so a ServerValues must outlive every send that uses its
    // values.
    for (qsizetype i = 0; i < params.size(); ++i) {
        values.push_back(nulls[size_t(i)] ? nullptr : data[i].constData());
        lengths.push_back(int(data[i].size()));
    }
}

// Only ? Symbol tokens are numbered, in order, while a ? inside a literal, quoted name or comment
// is part of that token and stays. E.g. "a = ? AND b = '?' AND c = ?" becomes "a = $1 AND b = '?'
// AND c = $2".
QByteArray numberedMarkers(const QString& translated) {
    QString out;
    out.reserve(translated.size() + 16);
    int n = 0;
    for (const sql::Token& t : sql::scan(translated))
        out += t.isSymbol(u"?") ? QStringLiteral("$%1").arg(++n) : t.text;
    return out.toUtf8();
}

// Values arrive in libpq's text form, and the column's type id picks how each is read; a null
// becomes a QVariant carrying the type named in its branch.
QVariant serverValue(const PGresult* r, int row, int column, Oid type) {
    enum : Oid {
        Bool = 16, Bytea = 17, Int8 = 20, Int2 = 21, Int4 = 23, Float4 = 700, Float8 = 701,
        Date = 1082, Time = 1083, Timestamp = 1114, TimestampTz = 1184, Numeric = 1700
    };
    const bool null = pq().PQgetisnull(r, row, column);
    const char* v = pq().PQgetvalue(r, row, column);
    const int length = pq().PQgetlength(r, row, column);
    switch (type) {
    case Bool:
        // A boolean comes as 't' or 'f' and is read as the whole number 1 or 0.
        return null ? QVariant(QMetaType::fromType<bool>()) : QVariant(qlonglong(v[0] == 't' ? 1 : 0));
    case Int2:
    case Int4:
        // Text that does not parse as a number gives 0.
        return null ? QVariant(QMetaType::fromType<int>()) : QVariant(qlonglong(QByteArrayView(v, length).toInt()));
    case Int8:
        return null ? QVariant(QMetaType::fromType<qlonglong>()) : QVariant(QByteArrayView(v, length).toLongLong());
    case Float4:
    case Float8:
    case Numeric: {
        if (null)
            return QVariant(QMetaType::fromType<double>());
        bool ok = false;
        // The server's spellings NaN, Infinity and -Infinity do not parse here, so they are
        // matched by hand regardless of case; any other unreadable text gives an invalid QVariant.
        const double d = QByteArrayView(v, length).toDouble(&ok);
        if (ok)
            return d;
        if (qstricmp(v, "NaN") == 0)
            return qQNaN();
        if (qstricmp(v, "Infinity") == 0)
            return qInf();
        if (qstricmp(v, "-Infinity") == 0)
            return -qInf();
        return QVariant();
    }
    case Date:
        return null ? QVariant(QMetaType::fromType<QDate>())
                    : QVariant(QDate::fromString(QLatin1String(v, length), Qt::ISODate).toString(QStringLiteral("yyyy-MM-dd")));
    case Time:
        return null ? QVariant(QMetaType::fromType<QTime>())
                    : QVariant(QTime::fromString(QLatin1String(v, length), Qt::ISODate).toString(QStringLiteral("HH:mm:ss")));
    case Timestamp:
    case TimestampTz: {
        if (null)
            return QVariant(QMetaType::fromType<QDateTime>());
        // The server writes a whole hour's offset as "+08", which the ISO form takes only as "+08:00".
        QString text = QString::fromLatin1(v, length);
        // E.g. a text ending "10:15:00+08" has '+' third from its end and no ':' after it, so
        // ":00" is appended; one ending "+05:30" has ':' there and is left as it is.
        if (text.size() > 3 && (text[text.size() - 3] == u'+' || text[text.size() - 3] == u'-') &&
            text.indexOf(u':', text.size() - 3) < 0)
            text += QStringLiteral(":00");
        // A moment with its zone is told in this workstation's time, as the driver tells it.
        const QDateTime at = QDateTime::fromString(text, Qt::ISODate);
        // Only a TimestampTz is moved to local time. Both kinds drop the zone and any fraction of
        // a second.
        return (type == TimestampTz ? at.toLocalTime() : at).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case Bytea: {
        if (null)
            return QVariant(QMetaType::fromType<QByteArray>());
        size_t size = 0;
        // libpq unescapes the bytea text into a buffer it allocates, and that buffer is copied
        // into the QByteArray before being freed with PQfreemem.
        unsigned char* bytes = pq().PQunescapeBytea(reinterpret_cast<const unsigned char*>(v), &size);
        const QByteArray out(reinterpret_cast<const char*>(bytes), qsizetype(size));
        pq().PQfreemem(bytes);
        return out;
    }
    default:
        // Any other type is read as UTF-8 text.
        return null ? QVariant(QMetaType::fromType<QString>()) : QVariant(QString::fromUtf8(v, length));
    }
}

// Column types are read once, then each row gets width values; width must not exceed the answer's
// column count. Rows are appended after whatever rows already holds.
void readServerRows(const PGresult* r, int width, QList<QVariantList>& rows) {
    const int count = pq().PQntuples(r);
    QVarLengthArray<Oid, 32> types;
    for (int i = 0; i < width; ++i)
        types.append(pq().PQftype(r, i));
    rows.reserve(count);
    for (int row = 0; row < count; ++row) {
        QVariantList& values = rows.emplaceBack();
        values.reserve(width);
        for (int i = 0; i < width; ++i)
            values.emplaceBack(serverValue(r, row, i, types[i]));
    }
}

QVariant firstServerValue(const PGresult* r) {
    // An answer with no rows or no columns gives an invalid QVariant instead of reading past its
    // end.
    return pq().PQntuples(r) > 0 && pq().PQnfields(r) > 0 ? serverValue(r, 0, 0, pq().PQftype(r, 0)) : QVariant();
}

int serverRowsChanged(PGresult* r) {
    // PQcmdTuples gives the count as text, which is empty for commands that report none and then
    // reads as 0.
    return QByteArrayView(pq().PQcmdTuples(r)).toInt();
}

} // namespace db
