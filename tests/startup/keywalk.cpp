/*
 * Reads the keyboard walks from Markdown text. read goes through the text line by line and starts
 * a Walk at each "```keys name" fence. Every line up to the bare closing fence is split into
 * tokens, and readToken turns each token into one or more Steps. keyNamed maps a key's spelled
 * name to a Qt key code. An unknown token, or a fence left open at the end, stops the reading:
 * read sets `error` and returns an empty list.
 */
#include "keywalk.h"

#include <QRegularExpression>

namespace keywalk {

namespace {

// Returns 0 for a name it does not know, and readToken takes 0 as a rejected token.
int keyNamed(const QString& name) {
    static const QList<QPair<QString, int>> named = {
        {QStringLiteral("Enter"), Qt::Key_Return},   {QStringLiteral("Tab"), Qt::Key_Tab},
        {QStringLiteral("Down"), Qt::Key_Down},      {QStringLiteral("Up"), Qt::Key_Up},
        {QStringLiteral("Left"), Qt::Key_Left},      {QStringLiteral("Right"), Qt::Key_Right},
        {QStringLiteral("Esc"), Qt::Key_Escape},     {QStringLiteral("Space"), Qt::Key_Space},
        {QStringLiteral("Backspace"), Qt::Key_Backspace}, {QStringLiteral("Delete"), Qt::Key_Delete},
        {QStringLiteral("Home"), Qt::Key_Home},      {QStringLiteral("End"), Qt::Key_End},
    };
    for (const auto& [spelled, key] : named) {
        if (name == spelled)
            return key;
    }
    // Qt's F-key codes run on one after another, so "F5" gives Qt::Key_F1 + 4.
    static const QRegularExpression function(QStringLiteral("^F([1-9]|1[0-2])$"));
    if (const auto m = function.match(name); m.hasMatch())
        return Qt::Key_F1 + m.captured(1).toInt() - 1;
    if (name.size() == 1 && name[0].isLetterOrNumber() && name[0].unicode() < 128)
        return name[0].toUpper().unicode(); // Qt::Key_A.. and Qt::Key_0.. are their ASCII codes
    return 0;
}

// One token into its steps; false when it is no token of the notation.
bool readToken(const QString& token, QList<Step>& steps) {
    if (token.size() >= 2 && token.startsWith(u'"') && token.endsWith(u'"')) {
        steps.append(Step{token.mid(1, token.size() - 2), 0, 0, {}, token});
        return true;
    }
    // "snap:" on its own falls through to the key pattern below, whose colon fails it, so the
    // token is rejected.
    if (token.startsWith(QLatin1String("snap:")) && token.size() > 5) {
        steps.append(Step{{}, 0, 0, token.mid(5), token});
        return true;
    }
    // For example, "Ctrl+Shift+Down*3" captures "Ctrl+Shift+", "Down" and "3". A count of 0 or
    // above 9 does not match, so the token is rejected.
    static const QRegularExpression shape(QStringLiteral("^((?:(?:Ctrl|Alt|Shift)\\+)*)([A-Za-z0-9]+)(?:\\*([1-9]))?$"));
    const auto m = shape.match(token);
    if (!m.hasMatch())
        return false;
    const int key = keyNamed(m.captured(2));
    if (key == 0)
        return false;
    int modifiers = 0;
    // The pattern allows only Ctrl, Alt and Shift, so anything that is neither Ctrl nor Alt is
    // Shift.
    for (const QString& mod : m.captured(1).split(u'+', Qt::SkipEmptyParts)) {
        modifiers |= mod == QLatin1String("Ctrl")  ? int(Qt::ControlModifier)
                     : mod == QLatin1String("Alt") ? int(Qt::AltModifier)
                                                   : int(Qt::ShiftModifier);
    }
    const int times = m.captured(3).isEmpty() ? 1 : m.captured(3).toInt();
    for (int i = 0; i < times; ++i)
        steps.append(Step{{}, key, modifiers, {}, token});
    return true;
}

} // namespace

QList<Walk> read(const QString& markdown, QString* error) {
    static const QRegularExpression opening(QStringLiteral("^\\s*```keys\\s+(\\S+)\\s*$"));
    static const QRegularExpression closing(QStringLiteral("^\\s*```\\s*$"));
    // The quoted form is tried first, so blanks inside quotes stay in one token. A "#" that starts
    // a token takes the rest of the line as a comment.
    static const QRegularExpression token(QStringLiteral("\"[^\"]*\"|#.*$|\\S+"));
    QList<Walk> walks;
    // Points into `walks`. Appends happen only while no walk is open, so the pointer stays valid.
    Walk* open = nullptr;
    const QStringList lines = markdown.split(u'\n');
    for (int n = 0; n < lines.size(); ++n) {
        const QString& line = lines[n];
        if (!open) {
            if (const auto m = opening.match(line); m.hasMatch()) {
                // Line numbers count from 1.
                walks.append(Walk{m.captured(1), {}, n + 1});
                open = &walks.last();
            }
            continue;
        }
        if (closing.match(line).hasMatch()) {
            open = nullptr;
            continue;
        }
        for (auto it = token.globalMatch(line); it.hasNext();) {
            const QString t = it.next().captured(0);
            if (t.startsWith(u'#'))
                break;
            if (!readToken(t, open->steps)) {
                if (error)
                    *error = QStringLiteral("line %1: \"%2\" is no key").arg(n + 1).arg(t);
                // Walks already read are dropped too; the caller gets nothing.
                return {};
            }
        }
    }
    if (open && error)
        *error = QStringLiteral("line %1: the walk \"%2\" is not closed").arg(open->line).arg(open->name);
    // An unclosed walk also yields an empty list, even when no `error` pointer was given.
    return open ? QList<Walk>{} : walks;
}

} // namespace keywalk
