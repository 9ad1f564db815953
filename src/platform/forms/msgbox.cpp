/*
 * Every question the program asks goes through here. Each is built as a Prompt (message, text
 * input, save file or open file) and either handed to the installed responder or shown as a real
 * Qt dialog. Real dialogs get the parent set by setDialogParent, or else the active window. Three
 * globals hold this shared state: the default title, the responder and the parent. A responder can
 * be set or cleared at any time, and it takes over from the next prompt on.
 */
#include "platform/forms/msgbox.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>

namespace forms {

namespace {

// Used only by msgBox, msgBoxWithDetails and inputBox, when the caller's title is empty; the file
// prompts take their title as given.
QString gTitle = QStringLiteral("Pulmonary Section");
// While this is set, every prompt goes to it and no window is shown; an empty function means real
// dialogs.
Responder gResponder;
// A QPointer, so a parent that has been destroyed reads as null and dialogs fall back to the
// active window instead of dangling.
QPointer<QWidget> gParent;

QWidget* parentWidget() {
    // With no parent set and no active window this is null, and the dialog stands as a top-level
    // window of its own.
    return gParent ? gParent.data() : QApplication::activeWindow();
}

QMessageBox::StandardButtons standardButtons(Buttons b) {
    switch (b) {
    case Buttons::Ok:
        return QMessageBox::Ok;
    case Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::AbortRetryIgnore:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case Buttons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    }
    // Reached only for a value outside the six cases above; it gives a plain Ok box.
    return QMessageBox::Ok;
}

// Any code not listed, Ok included, counts as Ok.
Answer answerOf(int button) {
    switch (button) {
    case QMessageBox::Cancel:
        return Answer::Cancel;
    case QMessageBox::Abort:
        return Answer::Abort;
    case QMessageBox::Retry:
        return Answer::Retry;
    case QMessageBox::Ignore:
        return Answer::Ignore;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Ok;
    }
}

// Turns a prompt's default answer into the box's default button; Ok and any unlisted value both
// give Ok.
QMessageBox::StandardButton buttonOf(Answer answer) {
    switch (answer) {
    case Answer::Cancel:
        return QMessageBox::Cancel;
    case Answer::Abort:
        return QMessageBox::Abort;
    case Answer::Retry:
        return QMessageBox::Retry;
    case Answer::Ignore:
        return QMessageBox::Ignore;
    case Answer::Yes:
        return QMessageBox::Yes;
    case Answer::No:
        return QMessageBox::No;
    case Answer::Ok:
        break;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon qtIcon(Icon i) {
    switch (i) {
    case Icon::Critical:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Exclamation:
        // Exclamation is shown with Qt's warning icon.
        return QMessageBox::Warning;
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

void setProgramTitle(const QString& title) {
    gTitle = title;
}

QString programTitle() {
    return gTitle;
}

std::unique_ptr<QMessageBox> messageBoxFor(const Prompt& p, QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(qtIcon(p.icon), p.title, p.text, standardButtons(p.buttons), parent);
    if (!p.details.isEmpty())
        box->setDetailedText(p.details);
    if (p.defaultAnswer)
        box->setDefaultButton(buttonOf(*p.defaultAnswer));
    // A desktop's title bar sets the title in a bold face beside the window's icon and three buttons; a box
    // sized for a short text alone would cut a longer title short.
    QFont bold = box->font();
    bold.setBold(true);
    // The 170 pixels are kept for the title bar's icon and buttons. For example, a title 230
    // pixels wide in bold needs 400, and with grid margins of 12 on each side the spacer is 376
    // wide.
    const int titleWidth = QFontMetrics(bold).horizontalAdvance(p.title) + 170;
    // The spacer goes into a new row that spans every column. It is fixed at zero height, so it
    // widens the box without making it taller.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(new QSpacerItem(titleWidth - grid->contentsMargins().left() - grid->contentsMargins().right(),
                                      0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    return box;
}

namespace {
Answer showMessage(const Prompt& p) {
    if (gResponder)
        return gResponder(p).answer;
    // The box is a temporary that lives only until exec() returns, so it is deleted once the user
    // has answered.
    return answerOf(messageBoxFor(p, parentWidget())->exec());
}
} // namespace

Answer msgBox(const QString& text, Buttons buttons, Icon icon, const QString& title) {
    Prompt p;
    p.text = text;
    p.title = title.isEmpty() ? gTitle : title;
    p.buttons = buttons;
    p.icon = icon;
    return showMessage(p);
}

Answer msgBox(const QString& text, Buttons buttons, Icon icon, const QString& title, Answer defaultAnswer) {
    Prompt p;
    p.text = text;
    p.title = title.isEmpty() ? gTitle : title;
    p.buttons = buttons;
    p.icon = icon;
    p.defaultAnswer = defaultAnswer;
    return showMessage(p);
}

Answer msgBoxWithDetails(const QString& text, const QString& details, Icon icon, const QString& title) {
    Prompt p;
    p.text = text;
    p.title = title.isEmpty() ? gTitle : title;
    p.icon = icon;
    p.details = details;
    return showMessage(p);
}

Answer msgBox(const QString& text, int style, const QString& title) {
    // The low three bits choose the buttons. Values 0 to 5 are cast straight to Buttons, so that
    // enum's order must match this numbering; 6 and 7 fall back to Ok. For example, style 36 gives
    // buttons 4 with the question icon (36 & 0x70 is 32).
    const int b = style & 0x7;
    const Buttons buttons = b <= 5 ? static_cast<Buttons>(b) : Buttons::Ok;
    Icon icon = Icon::None;
    // 0, 80 and 112 in these bits give no icon.
    switch (style & 0x70) {
    case 16:
        icon = Icon::Critical;
        break;
    case 32:
        icon = Icon::Question;
        break;
    case 48:
        icon = Icon::Exclamation;
        break;
    case 64:
    case 96: // information and question added: the information icon shows
        icon = Icon::Information;
        break;
    default:
        break;
    }
    return msgBox(text, buttons, icon, title);
}

std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& defaultValue) {
    Prompt p;
    p.kind = Prompt::Kind::Input;
    p.text = prompt;
    p.title = title.isEmpty() ? gTitle : title;
    p.defaultValue = defaultValue;
    p.buttons = Buttons::OkCancel;
    if (gResponder) {
        const Reply r = gResponder(p);
        // Only a Cancel answer cancels; any other answer returns its value, even an empty one.
        if (r.answer == Answer::Cancel)
            return std::nullopt;
        return r.value;
    }
    bool ok = false;
    const QString v = QInputDialog::getText(parentWidget(), p.title, prompt, QLineEdit::Normal, defaultValue, &ok);
    if (!ok)
        return std::nullopt;
    return v;
}

std::optional<QString> saveFileName(const QString& title, const QString& proposed, const QString& filter) {
    Prompt p;
    p.kind = Prompt::Kind::SaveFile;
    p.title = title;
    p.defaultValue = proposed;
    p.filter = filter;
    if (gResponder) {
        const Reply r = gResponder(p);
        // Unlike input, an empty file name also counts as cancelled, the same as the real dialog,
        // which returns an empty string when cancelled.
        if (r.answer == Answer::Cancel || r.value.isEmpty())
            return std::nullopt;
        return r.value;
    }
    const QString f = QFileDialog::getSaveFileName(parentWidget(), title, proposed, filter);
    if (f.isEmpty())
        return std::nullopt;
    return f;
}

std::optional<QString> openFileName(const QString& title, const QString& directory, const QString& filter) {
    Prompt p;
    p.kind = Prompt::Kind::OpenFile;
    p.title = title;
    p.defaultValue = directory;
    p.filter = filter;
    if (gResponder) {
        const Reply r = gResponder(p);
        if (r.answer == Answer::Cancel || r.value.isEmpty())
            return std::nullopt;
        return r.value;
    }
    const QString f = QFileDialog::getOpenFileName(parentWidget(), title, directory, filter);
    if (f.isEmpty())
        return std::nullopt;
    return f;
}

void setResponder(Responder responder) {
    // Passing an empty Responder returns to real dialogs.
    gResponder = std::move(responder);
}

bool hasResponder() {
    return static_cast<bool>(gResponder);
}

void setDialogParent(QWidget* parent) {
    // Passing null restores the active-window fallback.
    gParent = parent;
}

} // namespace forms
