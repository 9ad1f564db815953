#pragma once

#include "patients/patientlist.h"

#include <QStringList>
#include <QVariantList>
#include <memory>

namespace db {
class Connection;
}

namespace Ui {
class frmWalkInUpdate;
}

namespace walkinupdate {

// A walk-in's record updated on `c` with its user-update log row, both or neither (in the passage of the
// walk-in update's gate, for `user`: common/actionrights.h), only while the record is stored as `loaded`
// (its recordTexts() when the window loaded it): false, with nothing written, when another workstation
// changed it since. `record` is the update's values, the hospital number first. Throws db::DbError.
bool update(db::Connection& c, const QVariantList& record, const QStringList& loaded, const QString& user,
            const QString& department);

} // namespace walkinupdate

// "Update Walk-In File": finds a registered walk-in patient by last name or hospital number and corrects
// the record. Every opening starts as designed; only the record's sex and civil status as read are kept
// between a load and its save.
class frmWalkInUpdate : public PatientListWindow {
    Q_OBJECT
public:
    static frmWalkInUpdate& instance();
    ~frmWalkInUpdate() override;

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
    void searchBoxEnter() override;
    void gridChosen() override;
    bool watch(QObject* watched, QEvent* event) override;
    void done(int r) override;

private:
    frmWalkInUpdate();
    void Form_Load();
    void zipCodeLookUp();
    void zipCodePicked(const QString& town, const QString& province, const QString& zip);

    std::unique_ptr<Ui::frmWalkInUpdate> ui;
    bool m_loaded = false;
    // The record's sex and civil status as read: saved back unchanged when the user chose none.
    QString m_loadedSex;
    QString m_loadedCivil;
    // The record as the window loaded it (its columns' texts): an update is written only while the record
    // is stored so.
    QStringList m_loadedRecord;
};
