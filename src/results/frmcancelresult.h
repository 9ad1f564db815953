#pragma once

#include "results/frmcancelresultrules.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmCancelResult;
}

// "Cancel Result": deletes the stored result of one request, so that the request awaits a result again.
// The user retrieves the result by its request number, types a reason and confirms; the cancellation
// acts on the request that was retrieved, and changing the number clears the retrieval. Built afresh at
// each opening; it keeps nothing between openings.
class frmCancelResult : public QDialog {
    Q_OBJECT
public:
    static void showModal();
    ~frmCancelResult() override;

    void cmdRetrieve_Click();
    void btnSave_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmCancelResult();
    // Shows a retrieval (an empty one clears the boxes) and opens the reason box when it is complete.
    void showRetrieval(const cancelresult::Retrieval& r);
    // The cancelling user's code; empty when the validation was refused.
    QString cancellingUser();

    std::unique_ptr<Ui::frmCancelResult> ui;
    cancelresult::Retrieval m_retrieved;
};
