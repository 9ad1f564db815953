#pragma once

#include <QDialog>
#include <QVariantList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace suite {
class RecordsetModel;
}

// A procedure and its values: the pick lists never put a search text into a statement.
struct ProcedureCall {
    QString procedure;
    QVariantList values;
};

// The two patient pick lists share one layout: a search box with its search type, a "Current
// Registration Only" box, the list and Select / Close. The caller sets the initial search text, shows the
// list modally and reads Valid and ResultCode (the chosen row's first column).
class PatientPickList : public QDialog {
    Q_OBJECT
public:
    QString ResultCode() const { return m_resultCode; }
    bool Valid() const { return m_valid; }
    QString PatientRecord() const { return QString(); }
    void setPatientRecord(const QString& text) { m_patientRecord = text; }

    int exec() override;

    // The controls (tests and the walk-in registration's hand-back reach them by name too).
    QLineEdit* txtSearch() const { return m_txtSearch; }
    QTableView* grdTable() const { return m_grdTable; }

    void cmdSelect_Click();
    void cmdClose_Click();
    // Loads the list for the search box, search type and current-registration box as they stand.
    void loadList();

protected:
    PatientPickList();
    // The statement of a load: current-registration flag, search type ("0" last name, "1" admission #)
    // and the trimmed search text.
    virtual ProcedureCall listCall(const QString& current, const QString& type, const QString& criteria) const = 0;
    virtual QString currentFlag() const = 0;
    virtual QStringList headers() const { return {}; }
    // What the window's load does besides the common steps.
    virtual void prepareOpening() {}
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

    QLabel* m_lblTitle = nullptr;
    QCheckBox* m_chkCurrent = nullptr;
    QPushButton* m_cmdAddWalkIn = nullptr;
    QLineEdit* m_txtSearch = nullptr;
    QComboBox* m_cmbSearch = nullptr;
    QTableView* m_grdTable = nullptr;
    suite::RecordsetModel* m_model = nullptr;
    QPushButton* m_cmdSelect = nullptr;
    QPushButton* m_cmdClose = nullptr;

private:
    void layOutGrid();

    QString m_resultCode;
    bool m_valid = false;
    QString m_patientRecord;
};

// Registered out-patients; only the out-patient search opens it.
class frmRegisteredOPD : public PatientPickList {
    Q_OBJECT
public:
    static frmRegisteredOPD& instance();
    void setPatientType(const QVariant&) {}
    static ProcedureCall spOutpatient(const QString& current, const QString& type, const QString& criteria);

protected:
    ProcedureCall listCall(const QString& current, const QString& type, const QString& criteria) const override {
        return spOutpatient(current, type, criteria);
    }
    QString currentFlag() const override;
    QStringList headers() const override;

private:
    frmRegisteredOPD();
};

// The general patient list whose caption, query and add button the caller sets.
class frmPatientList : public PatientPickList {
    Q_OBJECT
public:
    // The queries a caller may give the list: each names one procedure, which gets the current flag,
    // the search type and the criteria as values.
    enum class Query { None, RegularPatients, CashPatients };

    static frmPatientList& instance();
    void setListCaption(const QString& caption) { m_listCaption = caption; }
    void setPatientQuery(Query query) { m_query = query; }
    void setCurrentCaption(const QString& caption) { m_currentCaption = caption; }
    void setEnableAddPatient(bool enable) { m_enableAddPatient = enable; }
    bool EnableAddPatient() const { return false; }
    ProcedureCall spPatientList(const QString& current, const QString& type, const QString& criteria) const;

    void cmdAddWalkIn_Click();

protected:
    ProcedureCall listCall(const QString& current, const QString& type, const QString& criteria) const override {
        return spPatientList(current, type, criteria);
    }
    QString currentFlag() const override;
    void prepareOpening() override;

private:
    frmPatientList();

    QString m_listCaption;
    Query m_query = Query::None;
    QString m_currentCaption;
    bool m_enableAddPatient = false;
};
