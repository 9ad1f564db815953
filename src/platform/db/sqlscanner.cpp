/*
 * Splits SQL text into tokens in one left-to-right pass. Each character starts exactly one token,
 * and the token's kind is chosen by its first one or two characters, so joining the tokens' texts
 * gives back the input unchanged. Quoted runs of all three kinds share quotedEnd, which treats a
 * doubled closing character as part of the run. nameOf and textOf later strip those quotes again
 * through undoubled.
 */
#include "platform/db/sqlscanner.h"

namespace db::sql {

namespace {

bool isWordStart(QChar c) {
    return c.isLetter() || c == u'_' || c == u'@' || c == u'#';
}

// A word may go on with digits and $ but cannot start with them, so "$1" scans as the Symbol "$"
// followed by the Number "1".
bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#' || c == u'$';
}

// The end (one past) of a quoted run that starts at `start` with `open` and closes with `close`; a doubled
// closing character stands for itself.
qsizetype quotedEnd(const QString& sql, qsizetype start, QChar close) {
    // E.g. in 'it''s' the inner pair '' is stepped over two at a time, and the run ends just after
    // the final quote.
    qsizetype j = start + 1;
    while (j < sql.size()) {
        if (sql.at(j) == close) {
            if (j + 1 < sql.size() && sql.at(j + 1) == close) {
                j += 2;
                continue;
            }
            return j + 1;
        }
        ++j;
    }
    return sql.size();
}

QString undoubled(const Token& t, QChar close) {
    // The opening character is dropped, and the closing one only when present, since an
    // unterminated run has none; each doubled closing character then becomes one, so [a]]b] gives
    // a]b.
    QString inner = t.text.mid(1);
    if (inner.endsWith(close))
        inner.chop(1);
    return inner.replace(QString(2, close), QString(close));
}

} // namespace

QList<Token> scan(const QString& sql) {
    QList<Token> out;
    qsizetype i = 0;
    const qsizetype n = sql.size();
    auto push = [&](Kind kind, qsizetype end) {
        out.append({kind, sql.mid(i, end - i)});
        i = end;
    };
    while (i < n) {
        const QChar c = sql.at(i);
        const QChar next = i + 1 < n ? sql.at(i + 1) : QChar();
        if (c.isSpace()) {
            qsizetype j = i + 1;
            while (j < n && sql.at(j).isSpace())
                ++j;
            push(Kind::Space, j);
        } else if (c == u'\'') {
            push(Kind::Text, quotedEnd(sql, i, u'\''));
        } else if (c == u'"') {
            push(Kind::QuotedName, quotedEnd(sql, i, u'"'));
        } else if (c == u'[') {
            push(Kind::BracketName, quotedEnd(sql, i, u']'));
        } else if (c == u'-' && next == u'-') {
            // A line comment stops before its newline, which then starts a Space token.
            const qsizetype j = sql.indexOf(u'\n', i);
            push(Kind::Comment, j < 0 ? n : j);
        } else if (c == u'/' && next == u'*') {
            const qsizetype j = sql.indexOf(QStringLiteral("*/"), i + 2);
            push(Kind::Comment, j < 0 ? n : j + 2);
        } else if (isWordStart(c)) {
            qsizetype j = i + 1;
            while (j < n && isWordChar(sql.at(j)))
                ++j;
            push(Kind::Word, j);
        } else if (c.isDigit() || (c == u'.' && next.isDigit())) {
            qsizetype j = i + 1;
            while (j < n && (sql.at(j).isDigit() || sql.at(j) == u'.'))
                ++j;
            push(Kind::Number, j);
        } else {
            // Only these pairs join into one Symbol; every other character, ? included, is a
            // one-character Symbol.
            static const QStringList pairs = {QStringLiteral("||"), QStringLiteral("<="), QStringLiteral(">="),
                                              QStringLiteral("<>"), QStringLiteral("!="), QStringLiteral("::")};
            const QString two = sql.mid(i, 2);
            push(Kind::Symbol, pairs.contains(two) ? i + 2 : i + 1);
        }
    }
    return out;
}

QString join(const QList<Token>& tokens, qsizetype from, qsizetype to) {
    // A negative or too large end means the end of the list; from is used as given.
    if (to < 0 || to > tokens.size())
        to = tokens.size();
    QString out;
    for (qsizetype i = from; i < to; ++i)
        out += tokens[i].text;
    return out;
}

QString nameOf(const Token& token) {
    switch (token.kind) {
    case Kind::QuotedName:
        return undoubled(token, u'"');
    case Kind::BracketName:
        return undoubled(token, u']');
    default:
        return token.text;
    }
}

QString textOf(const Token& token) {
    return token.kind == Kind::Text ? undoubled(token, u'\'') : token.text;
}

} // namespace db::sql
