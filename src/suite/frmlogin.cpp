#include "suite/frmlogin.h"

#include "platform/forms/boundary.h"
#include "suite/currentuser.h"
#include "ui_frmlogin.h"

#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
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

} // namespace

frmLogin::frmLogin(clsCurrentUser* user, QWidget* parent)
    : QDialog(parent), m_user(user), ui(std::make_unique<Ui::frmLogin>()) {
    ui->setupUi(this);
    ui->lblMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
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
            forms::guard([this] { m_user->dialogWaits([this](const QString& blocked) { showMessage(blocked); }); });
        });
    }
    return handled;
}

void frmLogin::cmdOK_Click() {
    QString error;
    if (m_user->login(ui->txtUserID->text(), ui->txtPassword->text(), &error)) {
        accept();
        return;
    }
    // The password box is cleared; the user ID stays for the next try.
    showMessage(error);
    ui->txtPassword->clear();
    ui->txtPassword->setFocus();
}

// The message shows whole as it first shows: a long one widens the dialog to a readable line, or to its
// longest word (a file name, a server's address) where that is longer, and the dialog grows down to the
// height the wrapped text needs, never past the screen. The text stays as said, so a command in it can be
// typed as it reads.
void frmLogin::showMessage(const QString& text) {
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
