#pragma once

#include "patients/patientlist.h"
#include "patients/picklistsrules.h"

#include <memory>

class QLineEdit;
class QTableView;

namespace Ui {
class PatientPickList;
}

// The two patient pick lists share one form: a search box with its search type, a "Current Registration
// Only" box, the list and Select / Close. The caller sets the initial search text, shows the list modally and
// reads Valid and ResultCode (the chosen row's first column). Each opening resets the answer; the caller's
// settings stay in the window until the next caller sets its own.
class PatientPickList : public PatientListWindow {
    Q_OBJECT
public:
    ~PatientPickList() override;

    QString ResultCode() const { return m_resultCode; }
    bool Valid() const { return m_valid; }
    QString PatientRecord() const { return QString(); }
    void setPatientRecord(const QString& text) { m_patientRecord = text; }

    int exec() override;

    // The controls (tests and the walk-in registration's hand-back reach them by name too).
    QLineEdit* txtSearch() const;
    QTableView* grdTable() const;

    void cmdSelect_Click();
    void cmdClose_Click();
    // Loads the list for the search box, search type and current-registration box as they stand.
    void loadList();

protected:
    PatientPickList();
    // The statement of a load: current-registration flag, search type and the trimmed search text.
    virtual ProcedureCall listCall(const QString& current, const QString& type, const QString& criteria) const = 0;
    virtual QString currentFlag() const = 0;
    virtual QStringList headers() const { return {}; }
    // What the window's load does besides the common steps.
    virtual void prepareOpening() {}

    void searchBoxEnter() override;
    void searchBoxDown() override;
    void gridChosen() override;
    void reject() override;

    std::unique_ptr<Ui::PatientPickList> ui;

private:
    QString m_resultCode;
    bool m_valid = false;
    QString m_patientRecord;
};

// "Registered Outpatients"; only the out-patient search opens it.
class frmRegisteredOPD : public PatientPickList {
    Q_OBJECT
public:
    static frmRegisteredOPD& instance();
    void setPatientType(const QVariant&) {}
    static ProcedureCall spOutpatient(const QString& current, const QString& type, const QString& criteria) {
        return picklists::registeredCall(current, type, criteria);
    }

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
    using Query = picklists::Query;

    static frmPatientList& instance();
    void setListCaption(const QString& caption) { m_listCaption = caption; }
    void setPatientQuery(Query query) { m_query = query; }
    void setCurrentCaption(const QString& caption) { m_currentCaption = caption; }
    void setEnableAddPatient(bool enable) { m_enableAddPatient = enable; }
    bool EnableAddPatient() const { return false; }
    ProcedureCall spPatientList(const QString& current, const QString& type, const QString& criteria) const {
        return picklists::patientListCall(m_query, current, type, criteria);
    }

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
