#pragma once

#include "chargeslips/frmcancelrules.h"
#include "common/openers.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmCancel;
}

// "Request Cancellation": revokes one charged request line, whole or (Credit Memo, a lower quantity) in
// part. It shows the patient and the line the request-cancellation list handed over, asks a reason, and
// revokes the line in one transaction: the request row (after a part, the rest stays charged on it and the
// part becomes a revoked row of its own), the nurse rows of a line revoked whole, the reversing bill line
// or stock-card return, the cashier's cash update, the audit row and the user-update log. Built afresh at
// each opening: the line it loads is the only line it can revoke.
class frmCancel : public QDialog {
    Q_OBJECT
public:
    // Loads the window for the members and shows it modally; returns when it is closed.
    static void showModal(const openers::RequestCancelMembers& members);
    ~frmCancel() override;

    void cmdRevoke_Click();
    void cmdCancel_Click();
    void cmdCM_Click();

    const requestcancel::CancelLine& cancelLine() const { return m_line; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    explicit frmCancel(const openers::RequestCancelMembers& members);
    void Form_Load();
    void loadPatient();
    void loadLine();
    // The quantity checks: before every key in the box, and when the user leaves it.
    void txtQuantity_Change();
    void txtQuantity_Validate();
    // Says what is wrong with the quantity and puts the charged quantity back; false when nothing was.
    // Says the problem and puts the focus back in the box, which keeps what was typed (it is never set to
    // the whole charged quantity, which Revoke would then revoke).
    bool refuseQuantity(requestcancel::QuantityProblem problem);
    // The price box for the quantity box: nothing while the quantity is refused.
    void showPrice(bool refused);
    requestcancel::Shown shown() const;
    // A revocation ended (or a closed account refused it): the list stays in cancellation mode.
    void finish();

    std::unique_ptr<Ui::frmCancel> ui;
    openers::RequestCancelMembers m_members;
    requestcancel::CancelLine m_line;
    bool m_unloaded = false;
};
