#pragma once

#include "patients/patientlist.h"

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace Ui {
class frmListPatient;
}

// "List of Patients": the first window on the road of an in-patient charge request. The user finds an
// admitted patient and presses Process, the gate that refuses a closed bill, a cash-basis hold and a
// patient the section has cleared for discharge, and otherwise opens the request window over the list.
class frmListPatient : public PatientListWindow {
    Q_OBJECT
public:
    static frmListPatient& instance();
    ~frmListPatient() override;

    // The menu item and the dispatcher's "In-Patient Request Entry": the type fixed to in-patients, Add Cash
    // Patient hidden, the cash labels empty, then shown modally.
    static void openForInPatients();

    // Write-only members that no caller sets (handed on as an empty receipt number and 0); they live as long
    // as the window.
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

    void tlbbtnSearch_Click();
    void cmdProcess_Click();
    void cmdClose_Click();
    void cmdAddCashPatient_Click();
    void cmdCashLink_Click();
    void cmdInPatientCash_Click();

    // True when the section has already cleared the admission for discharge.
    static bool IsClearedInDepartment(const QString& idNum);

    // The cash-basis colour of a row and the colour Enter paints on the current cell.
    static QColor cashBasisColour();
    static QColor enterColour();

protected:
    void searchBoxEnter() override;
    void gridChosen() override;
    bool watch(QObject* watched, QEvent* event) override;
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

    std::unique_ptr<Ui::frmListPatient> ui;
    bool m_loaded = false;
    bool m_cashLink = false;
    QString m_cashOrNum;
    double m_cashPrice = 0.0;
    bool m_cashInPatient = false;
    QString m_patHospNum;
    QString m_patIdNum;
    QString m_patCashPatientName;
    QString m_patLastName;
};
