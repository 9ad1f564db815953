#include "platform/forms/entryguard.h"

#include "platform/forms/boundary.h"
#include "platform/forms/msgbox.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QPointer>
#include <QSignalBlocker>
#include <memory>

namespace forms {

bool isControlCharacter(char32_t c, bool linesAllowed) {
    if (linesAllowed && (c == u'\t' || c == u'\n' || c == u'\r'))
        return false;
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

bool isInvisibleCharacter(char32_t c, bool linesAllowed) {
    switch (QChar::category(c)) {
    case QChar::Other_Format:    // zero-width space and joiners, direction marks, embeddings, overrides and
                                 // isolates, the word joiner, the byte-order mark, the soft hyphen, tags
    case QChar::Other_Surrogate: // half of a pair, alone
        return true;
    case QChar::Separator_Line:      // U+2028
    case QChar::Separator_Paragraph: // U+2029
        return !linesAllowed;
    default:
        break;
    }
    // Blank fillers and a joiner that the categories count as letters or marks, and the noncharacters.
    return c == 0x034F || c == 0x115F || c == 0x1160 || c == 0x3164 || c == 0xFFA0 || (c >= 0x180B && c <= 0x180F) ||
           (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
}

namespace {

// Each character of the text, a surrogate pair read as the one character it makes and a half alone as itself.
template <typename Test> bool anyCharacter(const QString& text, Test test) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        if (test(c))
            return true;
    }
    return false;
}

} // namespace

bool holdsRefusedCharacter(const QString& text, bool linesAllowed) {
    return anyCharacter(text, [linesAllowed](char32_t c) {
        return isControlCharacter(c, linesAllowed) || isInvisibleCharacter(c, linesAllowed);
    });
}

bool holdsInvisibleCharacter(const QString& text, bool linesAllowed) {
    return anyCharacter(text, [linesAllowed](char32_t c) { return isInvisibleCharacter(c, linesAllowed); });
}

namespace {

// A label's text as the user reads it: no underlined letter's mark, no colon or blanks at its end.
QString labelWords(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    text = text.simplified();
    while (text.endsWith(u':') || text.endsWith(u'.'))
        text.chop(1);
    return text.trimmed();
}

// The label just before the box on its line (to its left, overlapping its height), or else the nearest
// label above it, among the box's siblings.
QString labelBeside(const QWidget* box) {
    const QWidget* parent = box->parentWidget();
    if (!parent)
        return {};
    const QRect at = box->geometry();
    const QLabel* left = nullptr;
    const QLabel* above = nullptr;
    for (const QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (labelWords(label->text()).isEmpty())
            continue;
        const QRect l = label->geometry();
        const bool sameLine = l.bottom() >= at.top() && l.top() <= at.bottom();
        if (sameLine && l.right() <= at.left() && (!left || l.right() > left->geometry().right()))
            left = label;
        if (!sameLine && l.bottom() <= at.top() && l.left() <= at.right() && l.right() >= at.left() &&
            (!above || l.bottom() > above->geometry().bottom()))
            above = label;
    }
    if (left)
        return labelWords(left->text());
    return above ? labelWords(above->text()) : QString();
}

} // namespace

QString boxName(const QWidget* box) {
    if (!box)
        return {};
    // The line of an editable list box is said by the list box's name.
    if (auto* list = qobject_cast<const QComboBox*>(box->parentWidget()))
        box = list;
    if (const QWidget* window = box->window()) {
        for (const QLabel* label : window->findChildren<QLabel*>()) {
            if (label->buddy() == box) {
                const QString words = labelWords(label->text());
                if (!words.isEmpty())
                    return words;
            }
        }
    }
    if (!box->accessibleName().isEmpty())
        return box->accessibleName();
    if (const QString beside = labelBeside(box); !beside.isEmpty())
        return beside;
    // The one box of a frame is said by the frame's title.
    if (auto* frame = qobject_cast<const QGroupBox*>(box->parentWidget())) {
        const QString title = labelWords(frame->title());
        const auto lines = frame->findChildren<QLineEdit*>();
        const auto texts = frame->findChildren<QPlainTextEdit*>();
        if (!title.isEmpty() && lines.size() + texts.size() == 1)
            return title;
    }
    QString name = box->objectName();
    for (const char* prefix : {"txt", "cbo", "cmb"}) {
        if (name.startsWith(QLatin1String(prefix)) && name.size() > 3 && name[3].isUpper())
            name = name.mid(3);
    }
    return name;
}

namespace {

QString named(const QString& box) {
    return box.isEmpty() ? QStringLiteral("This box") : QStringLiteral("The box \"%1\"").arg(box);
}

} // namespace

QString invisibleCharacterRefusal(const QString& box) {
    return named(box) + QStringLiteral(" takes no control character or other invisible character (a tab, a line "
                                       "break, a zero-width space, a mark that turns the text's direction, as text "
                                       "copied from elsewhere may bring): nothing of what was typed or pasted was "
                                       "taken. Type the text again without it.");
}

namespace {

// What is quoted of a text in a refusal: the text itself while it is short, else its length.
constexpr int kQuoted = 40;

// What a refused change would have added to the box's text: what lies between the start and the end the
// text before and the text refused share.
QString addedText(const QString& before, const QString& after) {
    qsizetype start = 0;
    while (start < before.size() && start < after.size() && before[start] == after[start])
        ++start;
    qsizetype end = 0;
    while (end < before.size() - start && end < after.size() - start &&
           before[before.size() - 1 - end] == after[after.size() - 1 - end])
        ++end;
    return after.mid(start, after.size() - start - end);
}

} // namespace

QString lengthRefusal(int maxLength, const QString& box, const QString& refused, const std::optional<QString>& held) {
    // A box whose text is not shown (a password) has nothing of it quoted.
    QString notTaken = QStringLiteral("what was typed past it was not taken");
    QString holds = QStringLiteral("the box still holds what it held");
    if (held) {
        notTaken = refused.size() <= kQuoted
                       ? QStringLiteral("\"%1\" was not taken").arg(refused)
                       : QStringLiteral("the %1 characters given were not taken").arg(refused.size());
        holds = held->size() <= kQuoted ? QStringLiteral("the box still holds \"%1\"").arg(*held)
                                        : QStringLiteral("the box still holds its %1 characters").arg(held->size());
    }
    return named(box) + QStringLiteral(" takes up to %1 characters, so %2: %3.").arg(maxLength).arg(notTaken, holds);
}

EntryValidator::EntryValidator(int maxLength, QObject* parent) : QValidator(parent), m_maxLength(maxLength) {}

QValidator::State EntryValidator::validate(QString& input, int& pos) const {
    Q_UNUSED(pos);
    if (holdsRefusedCharacter(input)) {
        m_lastRefusal = Refusal::Character;
        return Invalid;
    }
    if (m_maxLength > 0 && input.size() > m_maxLength) {
        m_lastRefusal = Refusal::TooLong;
        m_refusedText = input;
        return Invalid;
    }
    m_heldText = input;
    return Acceptable;
}

namespace {

QString limitTip(int maxLength) {
    return maxLength > 0 ? QStringLiteral("Up to %1 characters.").arg(maxLength) : QString();
}

void say(const std::function<void(const QString&)>& refused, const QString& words) {
    if (refused)
        refused(words);
    else
        msgBox(words, Buttons::Ok, Icon::Exclamation);
}

} // namespace

namespace {

// Marks a box of lines that has its rule.
constexpr const char* kGuarded = "pulmoEntryGuarded";

// The hint an empty box shows: its limit, when it has one.
QString limitHint(int maxLength) {
    return maxLength > 0 ? QStringLiteral("up to %1").arg(maxLength) : QString();
}

} // namespace

namespace {

// A key that brings an invisible character, which a box would drop without a word (or, a separator, take),
// is refused as a paste of it is: whole, and said.
class InvisibleKeys : public QObject {
public:
    InvisibleKeys(QWidget* box, std::function<void()> refuse) : QObject(box), m_refuse(std::move(refuse)) {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        const bool lines = qobject_cast<QPlainTextEdit*>(watched) != nullptr;
        if (!holdsInvisibleCharacter(static_cast<QKeyEvent*>(event)->text(), lines) || !editable(watched))
            return false;
        if (event->type() == QEvent::KeyPress)
            return guardFilter([this] {
                m_refuse();
                return true;
            });
        event->accept(); // the box's own, not a shortcut's
        return true;
    }

private:
    static bool editable(QObject* box) {
        if (auto* line = qobject_cast<QLineEdit*>(box))
            return !line->isReadOnly();
        if (auto* lines = qobject_cast<QPlainTextEdit*>(box))
            return !lines->isReadOnly();
        return false;
    }

    std::function<void()> m_refuse;
};

} // namespace

void guardEntry(QLineEdit* box, int maxLength, std::function<void(const QString&)> refused) {
    if (auto* existing = dynamic_cast<EntryValidator*>(const_cast<QValidator*>(box->validator()))) {
        // A box that serves several fields in turn (a grid's cell editor) says each field's own limit.
        if (box->placeholderText() == limitHint(existing->maxLength()))
            box->setPlaceholderText(limitHint(maxLength));
        existing->setMaxLength(maxLength);
        box->setToolTip(limitTip(maxLength));
        return;
    }
    auto* rule = new EntryValidator(maxLength, box);
    rule->setHeldText(box->text());
    box->setMaxLength(32767);
    box->setValidator(rule);
    box->setToolTip(limitTip(maxLength));
    on(box, &QLineEdit::inputRejected, box, [box, rule, refused] {
        const EntryValidator::Refusal why = rule->takeRefusal();
        // Only the user's own editing is said: what the program sets the box to (a stored value) it holds as
        // set, with the box's history of edits cleared.
        if (!box->isUndoAvailable())
            return;
        QString words;
        switch (why) {
        case EntryValidator::Refusal::Character:
            words = invisibleCharacterRefusal(boxName(box));
            break;
        case EntryValidator::Refusal::TooLong:
            // The box shows the text refused until the refusal is undone: what it keeps is the text last taken.
            words = lengthRefusal(rule->maxLength(), boxName(box), addedText(rule->heldText(), rule->refusedText()),
                                  box->echoMode() == QLineEdit::Normal ? std::optional<QString>(rule->heldText())
                                                                       : std::nullopt);
            break;
        case EntryValidator::Refusal::None:
            return;
        }
        say(refused, words);
    });
    new InvisibleKeys(box, [box, refused] { say(refused, invisibleCharacterRefusal(boxName(box))); });
    if (box->placeholderText().isEmpty())
        box->setPlaceholderText(limitHint(maxLength));
}

void guardLines(QPlainTextEdit* box, int maxLength, std::function<void(const QString&)> refused) {
    box->setProperty(kGuarded, true);
    box->setToolTip(limitTip(maxLength));
    if (maxLength > 0)
        box->setPlaceholderText(QStringLiteral("Up to %1 characters").arg(maxLength));
    auto accepted = std::make_shared<QString>(box->toPlainText());
    on(box, &QPlainTextEdit::textChanged, box, [box, maxLength, accepted, refused] {
        const QString text = box->toPlainText();
        QString words;
        if (holdsRefusedCharacter(text, true))
            words = invisibleCharacterRefusal(boxName(box));
        else if (maxLength > 0 && text.size() > maxLength)
            words = lengthRefusal(maxLength, boxName(box), addedText(*accepted, text), *accepted);
        // What the program sets the box to (a stored text) it holds as set: setting a text clears the box's
        // history of edits, which the user's own editing adds to.
        if (words.isEmpty() || !box->document()->isUndoAvailable()) {
            *accepted = text;
            return;
        }
        {
            const QSignalBlocker block(box);
            box->setPlainText(*accepted);
            box->moveCursor(QTextCursor::End);
        }
        say(refused, words);
    });
    new InvisibleKeys(box, [box, refused] { say(refused, invisibleCharacterRefusal(boxName(box))); });
}

namespace {

// Guards each box that no window guarded, as it is first readied for showing.
class EveryBox : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Polish)
            return false;
        if (auto* line = qobject_cast<QLineEdit*>(watched)) {
            if (!line->validator() && line->inputMask().isEmpty() &&
                !qobject_cast<QAbstractSpinBox*>(line->parentWidget())) {
                const int formLength = line->maxLength();
                const QString tip = line->toolTip();
                const QString hint = line->placeholderText();
                guardEntry(line, formLength < 32767 ? formLength : 0);
                // A box the form gave no length keeps its own tip and hint.
                if (formLength >= 32767) {
                    line->setToolTip(tip);
                    line->setPlaceholderText(hint);
                }
            }
        } else if (auto* lines = qobject_cast<QPlainTextEdit*>(watched)) {
            if (!lines->property(kGuarded).toBool()) {
                const QString tip = lines->toolTip();
                guardLines(lines, 0);
                lines->setToolTip(tip);
            }
        }
        return false;
    }
};

} // namespace

void guardEveryBox() {
    static QPointer<EveryBox> every;
    if (every || !QCoreApplication::instance())
        return;
    every = new EveryBox;
    every->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(every);
}

} // namespace forms

namespace {

// Every application of the program, and every test's, guards its boxes from its start.
void guardBoxesFromTheStart() {
    forms::guardEveryBox();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(guardBoxesFromTheStart)
