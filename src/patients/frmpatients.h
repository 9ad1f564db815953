#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

// "Walk-In Patients", the older registration window: the same counter as frmAddWalkIn, the radiology
// unit's walk-in procedure, and the out-patient request window shown after the save.
class frmPatients : public QDialog {
    Q_OBJECT
public:
    static frmPatients& instance();

    void setPatOrNum(const QString& v) { m_patOrNum = v; }
    void setPatAmount(double v) { m_patAmount = v; }

    int exec() override;

    void cmdSave_Click();
    void cmdIgnore_Click();
    void cmdExit_Click();
    void cmdTown_Click();
    void cmdCivilStatus_Click();
    QString storedZipCode() const { return m_zipCode; }
    QString storedCivilStatus() const { return m_civilStatus; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    frmPatients();
    void changed(const QString& text);

    QString m_patOrNum;
    double m_patAmount = 0.0;
    bool m_edited = false;
    bool m_inLookUp = false;
    QString m_zipCode;
    QString m_civilStatus;

    QLineEdit* m_txtLastName = nullptr;
    QLineEdit* m_txtFirstName = nullptr;
    QLineEdit* m_txtMiddleName = nullptr;
    QLineEdit* m_mskBdate = nullptr;
    QLineEdit* m_txtAge = nullptr;
    QLineEdit* m_txtHouse = nullptr;
    QLineEdit* m_txtBarangay = nullptr;
    QLineEdit* m_txtTown = nullptr;
    QLineEdit* m_txtCivilStatus = nullptr;
    QComboBox* m_cboSex = nullptr;
    QPushButton* m_cmdSave = nullptr;
    QPushButton* m_cmdIgnore = nullptr;
    QPushButton* m_cmdExit = nullptr;
    QPushButton* m_cmdTown = nullptr;
    QPushButton* m_cmdCivilStatus = nullptr;
};
