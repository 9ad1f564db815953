#pragma once

#include <QDialog>

class OptionalDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Walk-In Patients": registers a walk-in (cash) patient under a new walk-in number and leaves the number,
// as a cash-basis patient, on the out-patient request window for a later charge.
class frmAddWalkIn : public QDialog {
    Q_OBJECT
public:
    static frmAddWalkIn& instance();

    bool NewEntry() const { return m_newEntry; }
    void setPatOrNum(const QString& v) { m_patOrNum = v; }
    void setPatAmount(double v) { m_patAmount = v; }

    int exec() override;

    void cmdSave_Click();
    void cmdIgnore_Click();
    void cmdExit_Click();
    void cmdTown_Click();
    bool edited() const { return m_edited; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    frmAddWalkIn();
    void Form_Load();
    void textChanged(const QString& text);
    void zipCodeLookUp();
    void ageFromBirthDate();
    bool queryUnload();
    void focusNextField(int steps = 1);

    bool m_newEntry = false;
    QString m_patOrNum;
    double m_patAmount = 0.0;
    bool m_edited = false;
    bool m_inLookUp = false;

    QLineEdit* m_txtLastName = nullptr;
    QLineEdit* m_txtFirstName = nullptr;
    QLineEdit* m_txtMiddleName = nullptr;
    QRadioButton* m_optCivil[6] = {};
    QRadioButton* m_optSex[2] = {};
    OptionalDateEdit* m_mskBdate = nullptr;
    QLineEdit* m_txtAge = nullptr;
    QLineEdit* m_txtHouse = nullptr;
    QLineEdit* m_txtBarangay = nullptr;
    QLineEdit* m_txtZipCode = nullptr;
    QPushButton* m_cmdTown = nullptr;
    QLineEdit* m_txtTown = nullptr;
    QPushButton* m_cmdSave = nullptr;
    QPushButton* m_cmdIgnore = nullptr;
    QPushButton* m_cmdExit = nullptr;
};
