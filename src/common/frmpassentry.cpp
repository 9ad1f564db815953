#include "common/frmpassentry.h"

#include "common/approvalchecks.h"
#include "common/sessionstate.h"
#include "platform/db/wrongtries.h"
#include "platform/forms/boundary.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/waitdrawn.h"
#include "suite/currentuser.h"
#include "ui_frmpassentry.h"

#include <QLayout>

frmPassEntry& frmPassEntry::instance() {
    static frmPassEntry* window = new frmPassEntry;
    return *window;
}

frmPassEntry::frmPassEntry()
    : ApprovalPrompt(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), ui(std::make_unique<Ui::frmPassEntry>()) {
    ui->setupUi(this);
    bindBoxes(nullptr, ui->txtPassword);
    forms::on(ui->cmdOk, &QPushButton::clicked, this, &frmPassEntry::cmdOk_Click);
    forms::on(ui->cmdCancel, &QPushButton::clicked, this, &frmPassEntry::cmdCancel_Click);
}

frmPassEntry::~frmPassEntry() = default;

int frmPassEntry::exec() {
    m_canAccess = false;
    clearBoxes();
    return ApprovalPrompt::exec();
}

void frmPassEntry::cmdOk_Click() {
    checkCredentials();
}

// One try per opening: the window closes whether the password was right or wrong. The typed text is
// compared and cleared; it is never shown or written anywhere. The gate is one door with the log-in and the
// approval prompts: a try after wrong ones of the user, at any of them, waits first (a second after one,
// doubling); a wrong password, and a right one after wrong ones, is kept in the log-in log. A check that
// cannot run closes nothing: the failure is shown and the password may be tried again.
void frmPassEntry::checkCredentials() {
    m_canAccess = false;
    const QString user = session().CurrentUser ? session().CurrentUser->employeecode() : session().EmployeeCode;
    const std::optional<approval::GateTry> tried = db::wrongtries::tryWaiting(
        [&] { return approval::tryGatePassword(connection(), user, typedPassword()); },
        [this](qint64 ms) { return waitDrawn(ms); });
    if (!tried)
        return;
    const approval::GateAnswer answer = tried->answer;
    if (answer == approval::GateAnswer::Accepted) {
        m_canAccess = true;
        ui->txtPassword->clear();
    } else if (answer == approval::GateAnswer::Refused) {
        ui->txtPassword->clear();
        ui->txtPassword->setFocus();
        forms::msgBox(QStringLiteral("Invalid Password!"), 96, QStringLiteral("Critical Error"));
    }
    accept();
}

bool frmPassEntry::waitDrawn(qint64 ms) {
    ui->txtPassword->setEnabled(false);
    ui->cmdOk->setEnabled(false);
    const int heightBefore = height();
    ui->lblWait->show();
    const bool stayed = forms::waitDrawn(this, ms, [this](qint64 left) { sayWait(forms::checkedIn(left)); });
    ui->lblWait->hide();
    ui->txtPassword->setEnabled(true);
    ui->cmdOk->setEnabled(true);
    resize(width(), heightBefore);
    return stayed;
}

void frmPassEntry::sayWait(const QString& words) {
    ui->lblWait->setText(words);
    // The words wrap at the window's width, over as many lines as they need: the window grows to show them
    // all (its layout gives a window only the height of its parts' single lines).
    layout()->activate();
    const int needed = layout()->totalHeightForWidth(width());
    if (needed > height())
        resize(width(), needed);
}

void frmPassEntry::cmdCancel_Click() {
    m_canAccess = false;
    reject();
}
