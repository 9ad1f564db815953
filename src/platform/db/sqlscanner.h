#pragma once

#include <QList>
#include <QString>

// The one reader of SQL text: the dialect translates with it and the report engine finds its tables and
// parameters with it, so both agree on what is code and what is a literal, a quoted name or a comment.
// It knows 'text' (a doubled '' inside), "names" (a doubled ""), [bracketed names] (a doubled ]]),
// -- line comments and /* block comments */. An unterminated literal, name or comment runs to the end.
namespace db::sql {

enum class Kind {
    Space,       // blanks and line ends
    Word,        // a name or keyword: letters, digits, _, @, #, $ (not starting with a digit)
    Number,      // 12, 3.5
    Text,        // 'a string literal'
    QuotedName,  // "a name"
    BracketName, // [a name]
    Comment,     // -- to the line's end, or /* ... */
    Symbol       // anything else: ( ) , . ; ? = and the two-character operators || <= >= <> != ::
};

struct Token {
    Kind kind;
    QString text; // exactly as written, quotes included

    bool isSymbol(QStringView s) const { return kind == Kind::Symbol && text == s; }
    // A word, without regard to case.
    bool isWord(QStringView w) const { return kind == Kind::Word && text.compare(w, Qt::CaseInsensitive) == 0; }
    // Code is what the engine reads: anything but blanks and comments.
    bool isCode() const { return kind != Kind::Space && kind != Kind::Comment; }
    bool isName() const { return kind == Kind::Word || kind == Kind::QuotedName || kind == Kind::BracketName; }
};

QList<Token> scan(const QString& sql);

// The tokens' texts joined again: join(scan(s)) == s.
QString join(const QList<Token>& tokens, qsizetype from = 0, qsizetype to = -1);

// The name a word, "quoted" or [bracketed] token stands for, quotes removed and doubled quotes made single.
QString nameOf(const Token& token);

// The value of a 'text' token, quotes removed and doubled quotes made single.
QString textOf(const Token& token);

} // namespace db::sql
