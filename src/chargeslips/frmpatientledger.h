#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmPatientLedger;
}

// "Patient's KLV Ledger": the section's statement of account (soa_departmental.rpt, from the billing
// database) of an admission, or of a visit picked from the out-patient display list. It stays open for
// further ledgers until Esc. Built afresh at each opening.
class frmPatientLedger : public QDialog {
    Q_OBJECT
    // The chosen out-patient's company and account, as the display list hands them over.
    Q_PROPERTY(QString Company READ Company WRITE setCompany)
    Q_PROPERTY(QString AccountNum READ AccountNum WRITE setAccountNum)
public:
    static void showModal();
    ~frmPatientLedger() override;

    QString Company() const { return m_company; }
    void setCompany(const QString& v) { m_company = v; }
    QString AccountNum() const { return m_accountNum; }
    void setAccountNum(const QString& v) { m_accountNum = v; }

    void EnableEntry();
    bool Search_RegisteredOPD();
    // Enter in the entry box: the ledger of the chosen patient type.
    void printLedger();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmPatientLedger();
    void Form_Load();
    void showLedger(const QString& idNum, const QString& title);

    std::unique_ptr<Ui::frmPatientLedger> ui;
    QString m_company;
    QString m_accountNum;
    bool m_loading = false;
};
