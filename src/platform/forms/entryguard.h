#pragma once

#include <QString>
#include <QValidator>
#include <functional>
#include <optional>
#include <utility>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

// What a typed box takes, and how it says no. A box never changes what the user typed or pasted: a
// character it cannot take, or text past its length, is refused whole as it arrives, and the window says
// so; nothing is cut and nothing is dropped on the way.
namespace forms {

// The characters no box takes: the control characters (they cannot be stored alike on every engine), and
// the invisible ones text copied from elsewhere may bring, which show nothing or change how the text around
// them reads wherever it is listed (zero-width spaces and joiners, the marks and overrides of the text's
// direction, the byte-order mark, the soft hyphen, fillers, a half of a surrogate pair alone, the
// noncharacters, and the line and paragraph separators). In a box that holds lines the line breaks and tab
// are text, and so are the separators: they are its line breaks, kept as such.
bool isControlCharacter(char32_t c, bool linesAllowed = false);
bool isInvisibleCharacter(char32_t c, bool linesAllowed = false);
bool holdsRefusedCharacter(const QString& text, bool linesAllowed = false);
// Whether a text holds an invisible character (a key that brings one is refused; a key's own control
// character is the key).
bool holdsInvisibleCharacter(const QString& text, bool linesAllowed = false);

// The name a box is said by: the text of the label that hands the keyboard to it, else its accessible name,
// else the label just before it on its line (or just above it), else its object name; empty for none.
QString boxName(const QWidget* box);

// The words of the two refusals, naming the box ("This box" without a name). A length refusal says what was
// not taken and what the box still holds (`held`; none for a box whose text is not shown, a password).
QString invisibleCharacterRefusal(const QString& box = QString());
QString lengthRefusal(int maxLength, const QString& box, const QString& refused,
                      const std::optional<QString>& held);

// A box's rule as a validator: no control or invisible character, and no more than maxLength characters (0:
// no limit). The reason of the last refusal is kept for the box's message.
class EntryValidator : public QValidator {
public:
    enum class Refusal { None, Character, TooLong };
    explicit EntryValidator(int maxLength, QObject* parent = nullptr);
    State validate(QString& input, int& pos) const override;
    int maxLength() const { return m_maxLength; }
    void setMaxLength(int maxLength) { m_maxLength = maxLength; }
    // The reason of the last refusal, forgotten as it is read.
    Refusal takeRefusal() const { return std::exchange(m_lastRefusal, Refusal::None); }
    // The text the last refusal would have made of the box's, and the text last taken, which the box keeps.
    QString refusedText() const { return m_refusedText; }
    QString heldText() const { return m_heldText; }
    void setHeldText(const QString& text) { m_heldText = text; }

private:
    int m_maxLength;
    mutable Refusal m_lastRefusal = Refusal::None;
    mutable QString m_refusedText;
    mutable QString m_heldText;
};

// Puts the rule on the box: the box's own cutting length is lifted (the rule refuses instead), its tool
// tip names the limit, and each refusal shows its words, naming the box, through the message seam, or runs
// `refused` with them when one is given: a key, a paste, a drop or an input method's text that breaks the
// rule. What the program itself puts in the box (a stored value shown) is shown as it is, without a word.
// Setting it again changes the limit.
void guardEntry(QLineEdit* box, int maxLength, std::function<void(const QString&)> refused = {});

// The same for a box of lines (line breaks and tabs are text there): a change the user makes that passes the
// length or brings a control or an invisible character is undone at once, whole, and said.
void guardLines(QPlainTextEdit* box, int maxLength, std::function<void(const QString&)> refused = {});

// Every text box of the program takes a rule, so that none lets a control or invisible character in: as an
// application starts, a box that a window did not guard itself is guarded as it is first readied for
// showing, with the length its form gives it (none when it gives none). A box that checks its input otherwise
// (a validator, an input mask, a spin box's own) is left to that check.
void guardEveryBox();

} // namespace forms
