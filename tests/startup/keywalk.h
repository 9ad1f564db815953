#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>

// The keyboard walks the README gives, read from the README itself: each one is a fenced block
//
//     ```keys <name>
//     Alt+D Down*3 Space        # a comment runs to the end of the line
//     "dela cruz" Enter snap:inpatientlist
//     ```
//
// of tokens: "text" types its characters; a key (Enter, Tab, Down, Esc, Space, F2, a letter or digit) with
// any of Ctrl+, Alt+, Shift+ before it presses it, and *N after it presses it N times; snap:<picture> marks
// where docs/<picture>.png is taken.
namespace keywalk {

struct Step {
    QString text;          // characters to type, or empty for a key
    int key = 0;           // Qt::Key
    int modifiers = 0;     // Qt::KeyboardModifiers
    QString snap;          // a picture's name, for a marker
    QString spelled;       // the token as the README spells it
};

struct Walk {
    QString name;
    QList<Step> steps;
    int line = 0; // of its opening fence
};

// Every walk of a Markdown text, in order; a token that is no key ends the reading with `error` set.
QList<Walk> read(const QString& markdown, QString* error);

} // namespace keywalk
