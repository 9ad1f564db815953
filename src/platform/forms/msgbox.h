#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QMessageBox;
class QWidget;

// Every message box, input box and file choice of the program goes through these functions. Without a
// responder a real dialog opens; tests install one that records each prompt and gives the next answer.
namespace forms {

enum class Buttons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class Icon { None, Critical, Question, Exclamation, Information };
enum class Answer { Ok, Cancel, Abort, Retry, Ignore, Yes, No };

struct Prompt {
    enum class Kind { Message, Input, SaveFile, OpenFile };
    Kind kind = Kind::Message;
    QString text;
    QString title;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    QString defaultValue; // input box default, or the proposed file name
    QString filter;       // file dialogs
    QString details;      // shown folded under the message (what the database said, for the administrator)
    std::optional<Answer> defaultAnswer; // the button Enter presses, when the caller names one
};

struct Reply {
    Answer answer = Answer::Ok;
    QString value; // input box text or chosen file name; empty with Cancel
};

using Responder = std::function<Reply(const Prompt&)>;

// The program's title, shown by a message box that has none of its own.
void setProgramTitle(const QString& title);
QString programTitle();

Answer msgBox(const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None, const QString& title = {});
// The same, naming the button Enter presses (a question whose Yes undoes work answers No by default).
Answer msgBox(const QString& text, Buttons buttons, Icon icon, const QString& title, Answer defaultAnswer);

// A message with a folded "details" part under it (the engine's own words after a failure).
Answer msgBoxWithDetails(const QString& text, const QString& details, Icon icon, const QString& title);

// The old style number: buttons in the low bits, 16 critical, 32 question, 48 exclamation, 64 information.
Answer msgBox(const QString& text, int style, const QString& title = {});

// An input box; no value when cancelled.
std::optional<QString> inputBox(const QString& prompt, const QString& title = {}, const QString& defaultValue = {});

// File dialogs; no value when cancelled.
std::optional<QString> saveFileName(const QString& title, const QString& proposed, const QString& filter);
std::optional<QString> openFileName(const QString& title, const QString& directory, const QString& filter);

// The box a message opens when no responder answers it, ready to show (tests look at it as a user sees it).
std::unique_ptr<QMessageBox> messageBoxFor(const Prompt& prompt, QWidget* parent = nullptr);

// Tests: install (or, with an empty function, remove) the responder.
void setResponder(Responder responder);
bool hasResponder();

// The parent for dialogs that the seam opens (the active window when not set).
void setDialogParent(QWidget* parent);

} // namespace forms
