#include "platform/forms/entryguard.h"

#include "platform/forms/boundary.h"
#include "platform/forms/msgbox.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <memory>

namespace forms {

bool isControlCharacter(QChar c, bool linesAllowed) {
    const char16_t u = c.unicode();
    if (linesAllowed && (u == u'\t' || u == u'\n' || u == u'\r'))
        return false;
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

bool holdsControlCharacter(const QString& text, bool linesAllowed) {
    for (const QChar c : text) {
        if (isControlCharacter(c, linesAllowed))
            return true;
    }
    return false;
}

QString controlCharacterRefusal() {
    return QStringLiteral("The text holds a control character, which cannot be stored. Type the text again "
                          "without it.");
}

QString lengthRefusal(int maxLength) {
    return QStringLiteral("This box takes up to %1 characters; nothing was cut from what you typed.").arg(maxLength);
}

EntryValidator::EntryValidator(int maxLength, QObject* parent) : QValidator(parent), m_maxLength(maxLength) {}

QValidator::State EntryValidator::validate(QString& input, int& pos) const {
    Q_UNUSED(pos);
    if (holdsControlCharacter(input)) {
        m_lastRefusal = Refusal::ControlCharacter;
        return Invalid;
    }
    if (m_maxLength > 0 && input.size() > m_maxLength) {
        m_lastRefusal = Refusal::TooLong;
        return Invalid;
    }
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

// The hint an empty box shows: its limit, when it has one.
QString limitHint(int maxLength) {
    return maxLength > 0 ? QStringLiteral("up to %1").arg(maxLength) : QString();
}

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
    box->setMaxLength(32767);
    box->setValidator(rule);
    box->setToolTip(limitTip(maxLength));
    on(box, &QLineEdit::inputRejected, box, [rule, refused = std::move(refused)] {
        QString words;
        switch (rule->takeRefusal()) {
        case EntryValidator::Refusal::ControlCharacter:
            words = controlCharacterRefusal();
            break;
        case EntryValidator::Refusal::TooLong:
            words = lengthRefusal(rule->maxLength());
            break;
        case EntryValidator::Refusal::None:
            return;
        }
        say(refused, words);
    });
    if (box->placeholderText().isEmpty())
        box->setPlaceholderText(limitHint(maxLength));
}

void guardLines(QPlainTextEdit* box, int maxLength, std::function<void(const QString&)> refused) {
    box->setToolTip(limitTip(maxLength));
    if (maxLength > 0)
        box->setPlaceholderText(QStringLiteral("Up to %1 characters").arg(maxLength));
    auto accepted = std::make_shared<QString>(box->toPlainText());
    on(box, &QPlainTextEdit::textChanged, box, [box, maxLength, accepted, refused = std::move(refused)] {
        const QString text = box->toPlainText();
        QString words;
        if (holdsControlCharacter(text, true))
            words = controlCharacterRefusal();
        else if (maxLength > 0 && text.size() > maxLength)
            words = lengthRefusal(maxLength);
        if (words.isEmpty()) {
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
}

} // namespace forms
