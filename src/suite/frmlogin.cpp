#include "suite/frmlogin.h"

#include "platform/forms/boundary.h"
#include "suite/currentuser.h"
#include "ui_frmlogin.h"

#include <QRegularExpression>
#include <QScreen>
#include <algorithm>

namespace Tavrin_User {

frmLogin::frmLogin(clsCurrentUser* user, QWidget* parent)
    : QDialog(parent), m_user(user), ui(std::make_unique<Ui::frmLogin>()) {
    ui->setupUi(this);
    forms::on(ui->cmdOK, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
    forms::on(ui->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

frmLogin::~frmLogin() = default;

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
    ui->lblMessage->setText(text);
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    int w = width();
    if (!text.isEmpty()) {
        int longestWord = 0;
        for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            longestWord = qMax(longestWord, ui->lblMessage->fontMetrics().horizontalAdvance(word));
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
