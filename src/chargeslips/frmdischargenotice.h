#pragma once

#include "common/openers.h"

#include <QDialog>
#include <QIcon>
#include <QMap>
#include <memory>

namespace Ui {
class frmDischargeNotice;
}

// "Discharge Notice": the notices the nursing stations posted, each marked cleared or not. Select hands the
// chosen admission to the clearing when the section has no request of it pending (Valid, IDNum); Close
// hands nothing. While the list is open the main window's discharge announcer is silent. Built afresh at
// each opening; Valid and IDNum, which its opener reads, are reset when it loads.
class frmDischargeNotice : public QDialog {
    Q_OBJECT
public:
    static void showModal(openers::DischargeNoticeMembers& members);
    ~frmDischargeNotice() override;

    void cmdSelect_Click();
    void cmdClose_Click();
    bool HasPendingRequests(const QString& idNum);

protected:
    void done(int result) override;

private:
    explicit frmDischargeNotice(openers::DischargeNoticeMembers& members);
    void Form_Load();

    std::unique_ptr<Ui::frmDischargeNotice> ui;
    openers::DischargeNoticeMembers& m_members;
    // The image list: the rows' and the legend's pictures by their keys.
    QMap<QString, QIcon> imlStatus;
    bool m_unloaded = false;
};
