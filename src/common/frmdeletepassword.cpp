/*
 * Runs the single-instance password check before a result is processed. exec resets the outcome
 * and the boxes, and Enter goes through checkCredentials, which asks GetPassword inside tryTyped.
 * An accepted pair sets OKProceed and VerifyID, then the dialog accepts.
 */
#include "common/frmdeletepassword.h"

#include "common/approvalchecks.h"
#include "common/sessionstate.h"
#include "platform/forms/boundary.h"
#include "ui_frmdeletepassword.h"

frmDeletePassword& frmDeletePassword::instance() {
    static frmDeletePassword* window = new frmDeletePassword;
    return *window;
}

frmDeletePassword::frmDeletePassword() : ui(std::make_unique<Ui::frmDeletePassword>()) {
    ui->setupUi(this);
    bindBoxes(ui->txtUserID, ui->txtPassword);
    forms::on(ui->cmdEnter, &QPushButton::clicked, this, &frmDeletePassword::cmdEnter_Click);
}

frmDeletePassword::~frmDeletePassword() = default;

int frmDeletePassword::exec() {
    // Reset before each showing so a caller reading OKProceed or VerifyID after exec sees only
    // this opening's answer. VerifyName is not reset and keeps the last accepted name.
    m_okProceed = false;
    m_verifyID.clear();
    clearBoxes();
    return ApprovalPrompt::exec();
}

bool frmDeletePassword::GetPassword(const QString& EmployeeID, const QString& Password) {
    const auto name = approval::checkCancel(connection(), session().DeptRevenueID, EmployeeID, Password);
    if (!name)
        return false;
    m_verifyName = *name;
    return true;
}

void frmDeletePassword::cmdEnter_Click() {
    checkCredentials();
}

void frmDeletePassword::checkCredentials() {
    const Tried tried = tryTyped(QStringLiteral("Password Verification"), [this]() -> std::optional<QString> {
        if (!GetPassword(typedUser().trimmed(), typedPassword()))
            return std::nullopt;
        return m_verifyName;
    });
    if (tried.gaveUp)
        return;
    if (tried.name) {
        m_okProceed = true;
        m_verifyID = typedUser().trimmed();
        accept();
        return;
    }
    refuse(QStringLiteral("Password not valid!"));
}
