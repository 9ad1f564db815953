/*
 * Asks for a user ID and access code before a save and accepts only a user whom nameValidatedUser
 * takes. Built once on first use, it clears the validated user and both boxes at each exec.
 */
#include "common/frmtransaction_uservalidation.h"

#include "common/approvalchecks.h"
#include "common/sessionstate.h"
#include "ui_frmtransaction_uservalidation.h"

frmTransaction_UserValidation& frmTransaction_UserValidation::instance() {
    static frmTransaction_UserValidation* window = new frmTransaction_UserValidation;
    return *window;
}

frmTransaction_UserValidation::frmTransaction_UserValidation()
    : ApprovalPrompt(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::frmTransaction_UserValidation>()) {
    ui->setupUi(this);
    bindBoxes(ui->txtUserID, ui->txtAccessCode, Keys::EveryKey);
}

frmTransaction_UserValidation::~frmTransaction_UserValidation() = default;

int frmTransaction_UserValidation::exec() {
    clearValidatedUser();
    clearBoxes();
    return ApprovalPrompt::exec();
}

// Enter in the user box neither checks nor moves on: Tab or the mouse reach the password box.
void frmTransaction_UserValidation::userBoxEnter() {}

void frmTransaction_UserValidation::escape() {
    session().ValidatedUserID.clear();
    reject();
}

// A try given up returns with the window still open. An accepted user closes it with accept; any
// other answer shows the department refusal, and the window stays open.
void frmTransaction_UserValidation::checkCredentials() {
    const Tried tried = tryTyped(QStringLiteral("Access Code Entry"),
                                 [this] { return approval::checkUser(connection(), typedUser(), typedPassword()); });
    if (tried.gaveUp)
        return;
    if (nameValidatedUser(tried.name)) {
        accept();
        return;
    }
    refuse(QStringLiteral("Unauthorized User for this department"), QStringLiteral("Message"));
}
