// Every statement of the program and every report file is written in the dialect's neutral form: this
// reads the sources and the Reports folder and fails on an engine-only form (||, LIMIT, strftime, ...),
// so a statement that would run on the embedded engine alone cannot creep in. Nor does a statement read a
// table whole (SELECT *, t.*): it names the columns it reads, so a column an administrator adds to a table
// changes nothing of what it answers.

#include "platform/db/sqlscanner.h"
#include "platform/reports/reportdefinition.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

using db::sql::Kind;
using db::sql::Token;

// The engine-only forms of one statement, as "what: where" lines (empty: portable).
QStringList engineOnlyForms(const QString& sql) {
    // Each of these is reported wherever it stands as a word token, compared after upper-casing,
    // so ifnull counts like IFNULL; the reported text keeps the statement's own case, as the
    // "ifnull" row expects.
    static const QStringList words = {QStringLiteral("LIMIT"),
                                      QStringLiteral("IFNULL"),
                                      QStringLiteral("STRFTIME"),
                                      QStringLiteral("JULIANDAY"),
                                      QStringLiteral("GROUP_CONCAT"),
                                      QStringLiteral("STRING_AGG"),
                                      QStringLiteral("ILIKE"),
                                      QStringLiteral("PRAGMA"),
                                      QStringLiteral("SQLITE_MASTER"),
                                      QStringLiteral("GLOB"),
                                      QStringLiteral("REGEXP"),
                                      QStringLiteral("NOTNULL"),
                                      QStringLiteral("LAST_INSERT_ROWID"),
                                      QStringLiteral("AUTOINCREMENT"),
                                      QStringLiteral("INSTR"),
                                      QStringLiteral("PRINTF")};
    // These count only when a "(" follows, so date(a) is reported as "date()" while a column named
    // Date or TransDate passes.
    static const QStringList calls = {QStringLiteral("DATE"), QStringLiteral("DATETIME"), QStringLiteral("TIME"),
                                      QStringLiteral("NOW")};
    // Only code tokens are kept, so a `||` inside a quoted value or a LIMIT after `--` is not
    // seen, and the next and previous tokens looked at below are code neighbours.
    QList<Token> code;
    for (const Token& t : db::sql::scan(sql)) {
        if (t.isCode())
            code << t;
    }
    QStringList found;
    // Each token reports at most one form, the first branch that matches. For example, "INSERT OR
    // REPLACE INTO t" gives "INSERT OR" at INSERT and "REPLACE INTO" at REPLACE, joined as "INSERT
    // OR,REPLACE INTO".
    for (qsizetype i = 0; i < code.size(); ++i) {
        const Token& t = code[i];
        // There is no next token at the end of the statement, so every check that needs a
        // following token fails there.
        const Token* next = i + 1 < code.size() ? &code[i + 1] : nullptr;
        // ISNULL followed by "(" is the neutral two-argument function and passes; alone it is the
        // operator. A `+` is flagged only between AND, OR, WHERE or ON and a word, so "AND +c" is
        // reported and "a + b" is not.
        if (t.isSymbol(u"||") || t.isSymbol(u"::"))
            found << t.text;
        else if (t.kind == Kind::Word && words.contains(t.text.toUpper()))
            found << t.text;
        else if (t.kind == Kind::Word && calls.contains(t.text.toUpper()) && next && next->isSymbol(u"("))
            found << t.text + QStringLiteral("()");
        else if (t.isWord(u"INSERT") && next && next->isWord(u"OR"))
            found << QStringLiteral("INSERT OR");
        else if (t.isWord(u"REPLACE") && next && next->isWord(u"INTO"))
            found << QStringLiteral("REPLACE INTO");
        else if (t.isWord(u"COLLATE"))
            found << QStringLiteral("COLLATE");
        else if (t.isWord(u"ISNULL") && !(next && next->isSymbol(u"(")))
            found << QStringLiteral("ISNULL as an operator");
        else if (t.isSymbol(u"+") && i > 0 && next && next->kind == Kind::Word &&
                 (code[i - 1].isWord(u"AND") || code[i - 1].isWord(u"OR") || code[i - 1].isWord(u"WHERE") ||
                  code[i - 1].isWord(u"ON")))
            found << QStringLiteral("unary + on text");
    }
    // The forms come in statement order; the tests join them with commas and an empty list means
    // portable.
    return found;
}

// The places where one statement reads a table's every column (SELECT *, t.*), as "what" texts. A `*` read
// from a statement's own derived table (SELECT * FROM (...) x) names its columns inside, and passes.
QStringList tablesReadWhole(const QString& sql) {
    // Comments and literals are dropped as in engineOnlyForms, so a `*` inside either is never
    // counted.
    QList<Token> code;
    for (const Token& t : db::sql::scan(sql)) {
        if (t.isCode())
            code << t;
    }
    QStringList found;
    // The loop starts at 1 because a star is judged by the token before it.
    for (qsizetype i = 1; i < code.size(); ++i) {
        if (!code[i].isSymbol(u"*"))
            continue;
        const Token& prev = code[i - 1];
        const bool afterTop = i >= 2 && code[i - 2].isWord(u"TOP");
        // A column-list star follows SELECT, DISTINCT, a comma or "TOP n"; COUNT(*) has "(" before
        // it and "Quantity * Amount" has a word, so both fall through.
        const bool column = prev.isWord(u"SELECT") || prev.isWord(u"DISTINCT") || prev.isSymbol(u",") || afterTop;
        // A star after "." reads one table's every column, as in A.*.
        const bool qualified = prev.isSymbol(u".");
        if (!column && !qualified)
            continue;
        // A bare star directly before "FROM (" reads a derived table whose own SELECT names its
        // columns; a qualified star there is still reported.
        const bool derived = i + 2 < code.size() && code[i + 1].isWord(u"FROM") && code[i + 2].isSymbol(u"(");
        if (column && derived)
            continue;
        // A qualified star is reported with its table, taken from two tokens back: "A . *" gives
        // "A.*".
        found << (qualified && i >= 2 ? code[i - 2].text + QStringLiteral(".*") : QStringLiteral("*"));
    }
    return found;
}

// The C++ string literals of a source, adjacent ones joined (a statement is often split over lines), with
// the line each starts on.
QList<QPair<int, QString>> literalsOf(const QString& source) {
    // Two alternatives: a raw string with an optional prefix, its delimiter in group 1 and body in
    // group 2, ended by the first matching ")delim\"" because of the lazy match; or an ordinary
    // one-line literal with escapes, body in group 3. DotMatchesEverything lets raw strings span
    // lines.
    static const QRegularExpression literal(
        QStringLiteral("(?:u8|u|U|L)?R\"([^(]*)\\((.*?)\\)\\1\"|\"((?:[^\"\\\\\\n]|\\\\.)*)\""),
        QRegularExpression::DotMatchesEverythingOption);
    QList<QPair<int, QString>> out;
    // -1 means no literal has been kept yet, so the first one always starts an entry.
    qsizetype lastEnd = -1;
    auto it = literal.globalMatch(source);
    while (it.hasNext()) {
        const auto m = it.next();
        // Skip literals inside // comments and character literals like '"'.
        const qsizetype lineStart = source.lastIndexOf(u'\n', m.capturedStart()) + 1;
        // Only the text before the literal on its own line is looked at: a "//" there or a quote
        // right after an apostrophe means the match is not a real literal.
        const QString before = source.mid(lineStart, m.capturedStart() - lineStart);
        if (before.contains(QStringLiteral("//")) || before.endsWith(u'\''))
            continue;
        // Group 2 is null when the ordinary-literal alternative matched.
        const QString text = m.captured(2).isNull() ? m.captured(3) : m.captured(2);
        const QString between = lastEnd < 0 ? QString() : source.mid(lastEnd, m.capturedStart() - lastEnd);
        // Literals separated only by whitespace, newlines included, are one statement: "SELECT a "
        // and "FROM t" on two lines become "SELECT a FROM t" under the first one's line. Because a
        // skipped literal leaves lastEnd unchanged, its text lies in between and starts a new
        // entry.
        if (lastEnd >= 0 && between.trimmed().isEmpty() && !out.isEmpty())
            out.last().second += text;
        else
            out.append({int(source.left(m.capturedStart()).count(u'\n')) + 1, text});
        // Only kept literals advance lastEnd.
        lastEnd = m.capturedEnd();
    }
    return out;
}

// Literals without any of these words are not taken as statements and are not checked.
bool looksLikeSql(const QString& text) {
    static const QRegularExpression keyword(
        QStringLiteral(R"(\b(SELECT|INSERT|UPDATE|DELETE|WHERE|FROM|JOIN|ORDER\s+BY|VALUES|SET|COALESCE|CASE|LIKE)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    // Case-sensitive, unlike the keywords, so only upper-case AND, OR or NOT marks a literal as a
    // condition.
    static const QRegularExpression condition(QStringLiteral(R"(\b(AND|OR|NOT)\b)"));
    return keyword.match(text).hasMatch() || condition.match(text).hasMatch();
}

QString sourceDir() {
    // Empty when the variable is unset, which initTestCase turns into a failure.
    return qEnvironmentVariable("PULMO_SOURCE_DIR");
}

// The files that talk to one engine on purpose: the dialect and connection themselves, and the stand-in
// server's own catalogue, upgrade and bulk-load code.
bool isEngineCode(const QString& relative) {
    // Entries are path prefixes, so the "src/platform/db/" entry covers every file below that
    // folder.
    static const QStringList engineFiles = {QStringLiteral("src/platform/db/"),
                                            QStringLiteral("src/hospitaldb/hospitaldb.cpp"),
                                            QStringLiteral("src/hospitaldb/upgrade.cpp"),
                                            QStringLiteral("src/hospitaldb/engines.cpp"),
                                            QStringLiteral("src/hospitaldb/generator.cpp"),
                                            QStringLiteral("src/hospitaldb/generator_support.h"),
                                            QStringLiteral("src/hospitaldb/bulkload.cpp"),
                                            QStringLiteral("src/hospitaldb/backup.cpp"),
                                            QStringLiteral("src/hospitaldb/movetoserver.cpp")};
    for (const QString& f : engineFiles) {
        if (relative.startsWith(f))
            return true;
    }
    return false;
}

} // namespace

class TestPortableSql : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Failing here stops the run before the scans would look under "/src" and "/Reports" at the
    // filesystem root.
    void initTestCase() { QVERIFY2(!sourceDir().isEmpty(), "PULMO_SOURCE_DIR is not set"); }

    // The check itself: it finds each engine-only form and passes the neutral ones.
    void detects_data() {
        QTest::addColumn<QString>("sql");
        // "found" is the expected list of forms joined with commas, empty for a portable
        // statement.
        QTest::addColumn<QString>("found");
        QTest::newRow("text join") << "SELECT a || b FROM t"
                                   << "||";
        QTest::newRow("limit") << "SELECT a FROM t LIMIT 5"
                               << "LIMIT";
        QTest::newRow("ifnull") << "SELECT ifnull(a, 0) FROM t"
                                << "ifnull";
        QTest::newRow("sqlite date") << "SELECT date(a) FROM t"
                                     << "date()";
        QTest::newRow("insert or replace") << "INSERT OR REPLACE INTO t VALUES (?)"
                                           << "INSERT OR,REPLACE INTO";
        QTest::newRow("collate") << "SELECT a FROM t WHERE b = ? COLLATE NOCASE"
                                 << "COLLATE";
        QTest::newRow("postgres cast") << "SELECT a::text FROM t"
                                       << "::";
        QTest::newRow("isnull operator") << "SELECT a FROM t WHERE b ISNULL"
                                         << "ISNULL as an operator";
        QTest::newRow("unary plus") << "SELECT a FROM t WHERE b = ? AND +c = 'X'"
                                    << "unary + on text";
        QTest::newRow("neutral concat") << "SELECT CONCAT(a, ', ', b) FROM t"
                                        << "";
        QTest::newRow("neutral top") << "SELECT TOP 1 a FROM t ORDER BY a"
                                     << "";
        QTest::newRow("neutral isnull") << "SELECT isnull(a, 0) FROM t"
                                        << "";
        QTest::newRow("bars in a literal") << "SELECT a FROM t WHERE b = '|1|3'"
                                           << "";
        QTest::newRow("limit in a comment") << "SELECT a -- no LIMIT here\nFROM t"
                                            << "";
        QTest::newRow("a column named Date") << "SELECT Date, TransDate FROM t"
                                             << "";
    }
    void detects() {
        QFETCH(QString, sql);
        QFETCH(QString, found);
        // Joining keeps the order, so a row also checks that the forms come in statement order.
        QCOMPARE(engineOnlyForms(sql).join(u','), found);
    }

    // The check of whole-table reads: a star of the column list, with or without its table, but not a
    // count, a product or a statement's own derived table.
    void detectsTablesReadWhole_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("found");
        QTest::newRow("star") << "SELECT * FROM t WHERE a = ?"
                              << "*";
        QTest::newRow("star and a value") << "SELECT *, getdate() AS d FROM t"
                                          << "*";
        QTest::newRow("table star") << "SELECT A.*, R.LocationID FROM t A JOIN r R ON R.id = A.id"
                                    << "A.*";
        QTest::newRow("top star") << "SELECT TOP 5 * FROM t ORDER BY a"
                                  << "*";
        QTest::newRow("count") << "SELECT COUNT(*) FROM t"
                               << "";
        QTest::newRow("product") << "SELECT Quantity * Amount FROM t"
                                 << "";
        QTest::newRow("derived table") << "SELECT * FROM (SELECT a, b FROM t) x ORDER BY 1"
                                       << "";
        QTest::newRow("named columns") << "SELECT a, b FROM t"
                                       << "";
    }
    void detectsTablesReadWhole() {
        QFETCH(QString, sql);
        QFETCH(QString, found);
        // As in detects, the list is compared joined by commas in statement order.
        QCOMPARE(tablesReadWhole(sql).join(u','), found);
    }

    void sourceStatements() {
        QStringList problems;
        int statements = 0;
        // Every .cpp and .h file under src is visited, in subfolders too.
        QDirIterator it(sourceDir() + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // Relative to the source folder, so the "src/..." prefixes of isEngineCode match.
            const QString relative = QDir(sourceDir()).relativeFilePath(path);
            if (isEngineCode(relative))
                continue;
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            // Each entry is one statement, possibly joined from several literals, with the line of
            // its first literal.
            for (const auto& [line, text] : literalsOf(QString::fromUtf8(f.readAll()))) {
                if (!looksLikeSql(text))
                    continue;
                ++statements;
                // Both checks run on each statement, and their findings are reported together on
                // one line of the failure.
                const QStringList found = engineOnlyForms(text) + tablesReadWhole(text);
                if (!found.isEmpty())
                    problems << QStringLiteral("%1:%2: %3\n    %4").arg(relative).arg(line).arg(found.join(u','), text);
            }
        }
        // With more than 100 statements required, a wrong folder or a literal pattern that matches
        // nearly nothing fails instead of passing with nothing checked.
        QVERIFY2(statements > 100, qPrintable(QStringLiteral("only %1 statements found").arg(statements)));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }

    void reportFiles() {
        QStringList problems;
        const QDir dir(sourceDir() + QStringLiteral("/Reports"));
        // Every file in the folder is loaded as a report definition, whatever its extension.
        const QStringList files = dir.entryList(QDir::Files);
        // An empty or missing Reports folder fails rather than passing with nothing checked.
        QVERIFY(!files.isEmpty());
        for (const QString& name : files) {
            const reports::ReportDefinition d = reports::loadDefinition(dir.filePath(name));
            const QStringList found = engineOnlyForms(d.sql) + tablesReadWhole(d.sql);
            if (!found.isEmpty())
                problems << QStringLiteral("Reports/%1: %2").arg(name, found.join(u','));
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }
};

// A main without a GUI; the moc include after it is needed because the test class is declared in
// this file.
QTEST_GUILESS_MAIN(TestPortableSql)
#include "test_portablesql.moc"
