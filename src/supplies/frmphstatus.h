#pragma once

#include "supplies/supplystatusrules.h"

#include "common/actionrights.h"

#include <QDialog>
#include <QHash>
#include <QIcon>
#include <memory>

namespace Ui {
class frmPHStatus;
}

// "Pharmacy Requests" and its twin "CSR Requests": the section's medicine (or supply) request lines with
// their status, the revocation of a line neither processed nor revoked, and the print of one patient's
// requests. Opened modally by the main window (right 19); each opening lists the latest lines afresh.
class frmPHStatus : public QDialog {
    Q_OBJECT
public:
    // The pharmacy list, and the central-supply list that differs only by its twin's texts.
    static frmPHStatus& pharmacy();
    static frmPHStatus& centralSupply();
    ~frmPHStatus() override;

    // Loads the window afresh and shows it modally.
    void open();

    void LoadStatusList(const QString& searchText);
    void btnCancel_Click();
    void btnPrint_Click();
    void btnClose_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    explicit frmPHStatus(const supplystatus::Twin& twin);
    void Form_Load();
    // The gate of the twin's revocation or print by patient.
    rights::Gate gate(bool revoke) const;
    // Revokes one line in one transaction through its gate; answers the message to show.
    QString revoke(const rights::Gate& gate, const QString& idNum, const QString& requestNum);

    std::unique_ptr<Ui::frmPHStatus> ui;
    const supplystatus::Twin& m_twin;
    QHash<QString, QIcon> m_images;
};
