#include "common/frmpassentry.h"

#include "common/approvalchecks.h"
#include "platform/forms/boundary.h"
#include "platform/forms/msgbox.h"
#include "ui_frmpassentry.h"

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
// compared and cleared; it is never shown or written anywhere. A check that cannot run closes nothing:
// the failure is shown and the password may be tried again.
void frmPassEntry::checkCredentials() {
    m_canAccess = false;
    const auto answer = approval::checkGatePassword(connection(), typedPassword());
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

void frmPassEntry::cmdCancel_Click() {
    m_canAccess = false;
    reject();
}
