#pragma once

#include <QDialog>

class OptionalDateEdit;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace suite {
class RecordsetModel;
}

// "Update Walk-In File": finds a registered walk-in patient by last name or hospital number and corrects
// the record.
class frmWalkInUpdate : public QDialog {
    Q_OBJECT
public:
    static frmWalkInUpdate& instance();

    int exec() override;

    void txtSearch_Enter();
    void cmdEdit_Click();
    void LoadWalkInPatient(const QString& hospNum);
    void cmdSave_Click();
    void ClearWalkInFields();
    void cmdZipCode_Click();
    void cmdClose_Click();
    void dtpBirthDate_LostFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int r) override;

private:
    frmWalkInUpdate();
    void Form_Load();
    void zipCodePicked(const QString& town, const QString& province, const QString& zip);

    bool m_loaded = false;
    // The record's sex and civil status as read: saved back unchanged when the user chose none.
    QString m_loadedSex;
    QString m_loadedCivil;

    QTabWidget* m_ssWalkIn = nullptr;
    QTableView* m_grdTable = nullptr;
    suite::RecordsetModel* m_model = nullptr;
    QPushButton* m_cmdEdit = nullptr;
    QComboBox* m_cmbSearchBy = nullptr;
    QLineEdit* m_txtSearch = nullptr;
    QLineEdit* m_txtHospNum = nullptr;
    QLineEdit* m_txtLastName = nullptr;
    QLineEdit* m_txtFirstName = nullptr;
    QLineEdit* m_txtMiddleName = nullptr;
    OptionalDateEdit* m_dtpBirthDate = nullptr;
    QLineEdit* m_txtAge = nullptr;
    QComboBox* m_cmbSex = nullptr;
    QComboBox* m_cmbCivil = nullptr;
    QLineEdit* m_txtAddress1 = nullptr;
    QLineEdit* m_txtAddress2 = nullptr;
    QLineEdit* m_txtZipCode = nullptr;
    QPushButton* m_cmdZipCode = nullptr;
    QLineEdit* m_txtAddress3 = nullptr;
    QPushButton* m_cmdSave = nullptr;
    QPushButton* m_cmdClose = nullptr;
};
