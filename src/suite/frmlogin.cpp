#include "suite/frmlogin.h"

#include "platform/db/wrongtries.h"
#include "platform/forms/boundary.h"
#include "platform/forms/entryguard.h"
#include "platform/forms/readablecolours.h"
#include "platform/forms/status.h"
#include "platform/forms/waitdrawn.h"
#include "suite/currentuser.h"
#include "suite/userid.h"
#include "ui_frmlogin.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>

namespace Tavrin_User {

namespace {

constexpr auto kCommandIndent = QLatin1String("    ");

// A message as the dialog shows it: each line a paragraph that wraps, except a command (a line indented by
// four blanks), which stands on a line of its own, unbroken, so that it can be copied and typed as it reads.
QString shownAsParagraphs(const QString& text) {
    QString html;
    for (const QString& line : text.split(u'\n')) {
        if (line.startsWith(kCommandIndent))
            html += QStringLiteral("<p style=\"white-space:pre; margin:4px 0 4px 12px\">") + line.trimmed().toHtmlEscaped() +
                    QStringLiteral("</p>");
        else
            html += QStringLiteral("<p style=\"margin:0\">") + line.toHtmlEscaped() + QStringLiteral("</p>");
    }
    return html;
}

// The keys and clicks sent to the dialog while it cannot act on them: on the dialog's own thread, where the
// work runs, they are held until it ends and would reach its boxes then; beside it (a server's opening)
// they come at once, and a key such as Escape would act on the dialog itself. Filtered out, and noted.
class HeldInput : public QObject {
public:
    explicit HeldInput(QWidget* dialog) : QObject(dialog), m_dialog(dialog) {}
    bool typed() const { return m_typed; }

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (!ours(watched))
                return false;
            m_typed = true;
            return true;
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonRelease:
        case QEvent::Wheel:
        case QEvent::InputMethod:
            return ours(watched);
        default:
            return false;
        }
    }

private:
    bool ours(QObject* watched) const {
        if (watched->isWindowType())
            return watched == m_dialog->windowHandle();
        const auto* w = qobject_cast<QWidget*>(watched);
        return w && (w == m_dialog || m_dialog->isAncestorOf(w));
    }

    QWidget* m_dialog;
    bool m_typed = false;
};

// How long held input is looked for once the work has ended: what the window system had in hand comes well
// within it, ahead of any timer.
constexpr qint64 kHeldInputMs = 150;

} // namespace

frmLogin::frmLogin(clsCurrentUser* user, QWidget* parent)
    : QDialog(parent), m_user(user), ui(std::make_unique<Ui::frmLogin>()) {
    ui->setupUi(this);
    forms::designedText(ui->lblMessage, QColor(0xb0, 0x00, 0x20));
    ui->lblMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
    forms::guardEntry(ui->txtUserID, kUserIdLength, [this](const QString& words) { showMessage(words); });
    forms::on(ui->cmdOK, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
    forms::on(ui->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

frmLogin::~frmLogin() = default;

// Once the dialog is first drawn, while the user reads and types: what stands in the way of every log-in (a
// hospital file without users) is said, and the program readies what it can. Before the drawing it would
// only keep the dialog from showing.
bool frmLogin::event(QEvent* event) {
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::Paint && !m_drawn) {
        m_drawn = true;
        QTimer::singleShot(0, this, [this] {
            forms::guard([this] {
                clsCurrentUser::DialogTold told;
                told.blocked = [this](const QString& blocked) { showMessage(blocked); };
                // Each step drawn as it is heard, as the dialog's own work draws it: several heard at once
                // would otherwise be drawn as the last of them alone.
                told.status = [this](const QString& text) {
                    forms::guard([&] {
                        workSays(text);
                        forms::drawWindows();
                    });
                };
                told.openingEnded = [this] { forms::guard([this] { workEnded(); }); };
                waitForWork([this, &told] { m_user->dialogWaits(this, told); });
            });
        });
    }
    return handled;
}

// The dialog's own work before the user can log in, the hospital file's upgrade above all (seconds to a
// minute): what the work says on the status line is said in the dialog (workSays()). A server's hospital is
// opened, and upgraded, beside the dialog, which hears what that opening says the same way.
void frmLogin::waitForWork(const std::function<void()>& work) {
    const forms::StatusListener before =
        forms::setStatusListener([this](const QString& text, int) { workSays(text); });
    const auto after = qScopeGuard([&] {
        forms::setStatusListener(before);
        workEnded();
    });
    work();
}

// Said in plain words, and from the work's first word on the boxes and buttons take nothing, since nothing
// typed could be acted on before the work ends.
void frmLogin::workSays(const QString& text) {
    if (text.isEmpty())
        return;
    if (!m_heldInput) {
        m_heldInput = new HeldInput(this);
        qApp->installEventFilter(m_heldInput);
        holdInput(true);
    }
    // A step under way ends in an ellipsis; the work's last word stands alone.
    showMessage(text.endsWith(u'…') ? text + QStringLiteral("\nYou can sign in once it has finished.") : text, true);
}

// What was typed while the work ran is let go, and the dialog says so, rather than taken once the work ends.
void frmLogin::workEnded() {
    if (!m_heldInput || m_letGo)
        return;
    m_letGo = true;
    // Input held on the dialog's thread comes once it handles events again, before this timer: let go of,
    // and the boxes and buttons given back after it.
    QTimer::singleShot(kHeldInputMs, m_heldInput, [this] {
        auto* input = static_cast<HeldInput*>(m_heldInput.data());
        m_heldInput = nullptr;
        m_letGo = false;
        qApp->removeEventFilter(input);
        input->deleteLater();
        holdInput(false);
        if (input->typed())
            showMessage(QStringLiteral("What was typed while the hospital database was being upgraded was not "
                                       "taken: type it again."));
    });
}

void frmLogin::holdInput(bool held) {
    if (held)
        m_focusBeforeHold = focusWidget();
    for (QWidget* w : {static_cast<QWidget*>(ui->txtUserID), static_cast<QWidget*>(ui->txtPassword),
                       static_cast<QWidget*>(ui->cmdOK), static_cast<QWidget*>(ui->cmdCancel)})
        w->setEnabled(!held);
    if (!held && m_focusBeforeHold)
        m_focusBeforeHold->setFocus();
}

void frmLogin::cmdOK_Click() {
    QString error;
    const std::optional<clsCurrentUser::LogInTry> tried = db::wrongtries::tryWaiting(
        [&] { return m_user->tryLogIn(ui->txtUserID->text(), ui->txtPassword->text(), &error); },
        [this](qint64 ms) { return waitDrawn(ms); });
    if (!tried)
        return;
    if (tried->accepted) {
        accept();
        return;
    }
    // The password box is cleared; the user ID stays for the next try.
    showMessage(error);
    ui->txtPassword->clear();
    ui->txtPassword->setFocus();
}

bool frmLogin::waitDrawn(qint64 ms) {
    const QList<QWidget*> closed{ui->txtUserID, ui->txtPassword, ui->cmdOK};
    for (QWidget* w : closed)
        w->setEnabled(false);
    ui->lblMessage->setTextFormat(Qt::PlainText);
    const bool stayed =
        forms::waitDrawn(this, ms, [this](qint64 left) { ui->lblMessage->setText(forms::checkedIn(left)); });
    ui->lblMessage->clear();
    for (QWidget* w : closed)
        w->setEnabled(true);
    return stayed;
}

// The message shows whole as it first shows: a long one widens the dialog to a readable line, or to its
// longest word (a file name, a server's address) where that is longer, and the dialog grows down to the
// height the wrapped text needs, never past the screen. The text stays as said, so a command in it can be
// typed as it reads.
void frmLogin::showMessage(const QString& text, bool plain) {
    // A refusal in red, as far as the desktop's palette lets it read; a plain word in the palette's colour.
    ui->lblMessage->setPalette(QPalette());
    if (!plain)
        forms::designedText(ui->lblMessage, QColor(0xb0, 0x00, 0x20));
    // A message with a command to type is laid out in paragraphs; any other shows as said.
    const bool command = text.contains(u'\n' + kCommandIndent);
    ui->lblMessage->setTextFormat(command ? Qt::RichText : Qt::PlainText);
    ui->lblMessage->setText(command ? shownAsParagraphs(text) : text);
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    int w = width();
    if (!text.isEmpty()) {
        // The widest thing that cannot break: a word, or a command's whole line.
        int longestWord = 0;
        for (const QString& line : text.split(u'\n')) {
            const QStringList unbroken =
                line.startsWith(kCommandIndent)
                    ? QStringList{line.trimmed()}
                    : line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
            for (const QString& word : unbroken)
                longestWord = qMax(longestWord, ui->lblMessage->fontMetrics().horizontalAdvance(word) + 12);
        }
        const int besideLabel = width() - ui->lblMessage->width() + 2 * ui->lblMessage->margin() + 4;
        w = qMin(screen.width() - 40, std::max({w, 520, longestWord + besideLabel}));
    }
    layout()->activate();
    const int h = qMin(screen.height() - 60, qMax(height(), layout()->totalHeightForWidth(w)));
    resize(w, h);
    if (frameGeometry().bottom() > screen.bottom())
        move(x(), qMax(screen.top(), screen.bottom() - frameGeometry().height()));
}

} // namespace Tavrin_User
