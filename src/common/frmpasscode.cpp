/*
 * Runs the frameless department pass-code prompt, shown without waiting. open clears the validated
 * user and the boxes. checkCredentials checks the typed pair through tryTyped, and an accepted
 * user is handed to the clearance window, which then shows.
 */
#include "common/frmpasscode.h"

#include "common/approvalchecks.h"
#include "common/openers.h"
#include "common/sessionstate.h"
#include "ui_frmpasscode.h"

frmPassCode& frmPassCode::instance() {
    static frmPassCode* window = new frmPassCode;
    return *window;
}

frmPassCode::frmPassCode()
    : ApprovalPrompt(Qt::Dialog | Qt::FramelessWindowHint), ui(std::make_unique<Ui::frmPassCode>()) {
    ui->setupUi(this);
    bindBoxes(ui->txtUserID, ui->txtAccessCode);
}

frmPassCode::~frmPassCode() = default;

void frmPassCode::open() {
    // The validated user is cleared first, so an opening never starts with an earlier user already
    // accepted.
    clearValidatedUser();
    show();
    clearBoxes();
}

void frmPassCode::escape() {
    session().ValidatedUserID.clear();
    close();
}

void frmPassCode::checkCredentials() {
    const Tried tried = tryTyped(QStringLiteral("PassCode"), [this] {
        return approval::checkDepartment(connection(), typedUser(), typedPassword());
    });
    if (tried.gaveUp)
        return;
    if (nameValidatedUser(tried.name)) {
        close();
        // The clearance window receives the accepted user and opens modally.
        openers::clearPatient().members().UserID = session().ValidatedUserID;
        openers::clearPatient().show();
        return;
    }
    refuse(QStringLiteral("Invalid Password!"), QStringLiteral("Message"));
}
