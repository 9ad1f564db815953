#pragma once

#include "platform/db/recordset.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace suite {
class RecordsetModel;
}

// "List of Patients": the first window on the road of an in-patient charge request. The user finds an
// admitted patient and presses Process, the gate that refuses a closed bill, a cash-basis hold and a
// patient the section has cleared for discharge, and otherwise opens the request window over the list.
class frmListPatient : public QDialog {
    Q_OBJECT
public:
    static frmListPatient& instance();

    // The menu item and the dispatcher's "In-Patient Request Entry": the type fixed to in-patients, Add Cash
    // Patient hidden, the cash labels empty, then shown modally.
    static void openForInPatients();

    // Write-only members that no caller sets (handed on as an empty receipt number and 0).
    void setCashLink(bool v) { m_cashLink = v; }
    void setCashOrNum(const QString& v) { m_cashOrNum = v; }
    void setCashPrice(double v) { m_cashPrice = v; }
    void setCashInPatient(bool v) { m_cashInPatient = v; }
    void setPatHospNum(const QString& v) { m_patHospNum = v; }
    void setPatIdNum(const QString& v) { m_patIdNum = v; }
    void setPatCashPatientName(const QString& v) { m_patCashPatientName = v; }
    void setPatLastName(const QString& v) { m_patLastName = v; }

    int exec() override;

    // The controls; touching them loads the window first, as the openers rely on.
    QComboBox* cboPatientType();
    QComboBox* cboSearchBy();
    QLineEdit* txtTextSearch();
    QTableView* mfgrdPatient();
    QPushButton* cmdAddCashPatient();
    QLabel* lblCashPatient(int index);
    suite::RecordsetModel* model() const { return m_model; }

    void tlbbtnSearch_Click();
    void cmdProcess_Click();
    void cmdClose_Click();
    void cmdAddCashPatient_Click();
    void cmdCashLink_Click();
    void cmdInPatientCash_Click();

    // The cash-basis colour of a row and the colour Enter paints on the current cell.
    static QColor cashBasisColour();
    static QColor enterColour();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int r) override;

private:
    frmListPatient();
    void ensureLoaded();
    void Form_Load();
    void setListHeader();
    QString cell(int row, int column) const;
    int chosenRow() const;
    void processInPatient(int row);
    void processWalkIn(int row);

    bool m_loaded = false;
    bool m_cashLink = false;
    QString m_cashOrNum;
    double m_cashPrice = 0.0;
    bool m_cashInPatient = false;
    QString m_patHospNum;
    QString m_patIdNum;
    QString m_patCashPatientName;
    QString m_patLastName;

    QComboBox* m_cboPatientType = nullptr;
    QComboBox* m_cboSearchBy = nullptr;
    QLineEdit* m_txtTextSearch = nullptr;
    QToolButton* m_tlbbtnSearch = nullptr;
    QTableView* m_mfgrdPatient = nullptr;
    suite::RecordsetModel* m_model = nullptr;
    QPushButton* m_cmdProcess = nullptr;
    QPushButton* m_cmdClose = nullptr;
    QPushButton* m_cmdAddCashPatient = nullptr;
    QPushButton* m_cmdInPatientCash = nullptr;
    QPushButton* m_cmdCashLink = nullptr;
    QLabel* m_lblCashPatient[2] = {nullptr, nullptr};
};
