#pragma once

#include "resultlayouts/nebulizationsave.h"

#include <QDialog>
#include <QHash>
#include <memory>

class QKeyEvent;
namespace Ui {
class frmNebulization;
}

// "Nebulization": the treatment sheet of one admission or out-patient visit. The user chooses the
// patient, adds or edits entries (saved one at a time, with the shift therapists) and prints the sheet.
// Every opening starts empty.
class frmNebulization : public QDialog {
    Q_OBJECT
public:
    static void showModal();
    frmNebulization();
    ~frmNebulization() override;

    QString IdNum() const { return m_idNum; }
    // The entry being edited; 0 while a new one is open (its number is drawn when it is saved).
    int Counter() const { return m_counter; }

    void EnablePatientEntry();
    void Grid_Initialize();
    bool Search_RegisteredOPD();

    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdSave_Click();
    void cmdPrint_Click();
    void grdNeb_DblClick();
    void Image3_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load();
    void patientChosen();
    void leavePreviousPatient();
    void loadNames(const QString& hospNum);
    void showEntryPanel(bool shown);
    bool hasPatient();
    nebulization::Therapists therapists() const;
    // The entry as the panel shows it.
    nebulization::Entry entryInPanel() const;
    // The sheet's entries, each row's stored columns kept as read.
    void showEntries();
    void changedElsewhere(const nebulization::ChangedElsewhere& changed);
    // Whether the sheet holds what its user typed and did not save: an entry changed since the panel opened,
    // a therapist changed since the sheet read them.
    bool holdsTypedText() const;
    // The entry of the sheet's row with the number, as the panel shows one; false when the sheet has none.
    bool entryOfRow(int counter, nebulization::Entry& entry) const;

    std::unique_ptr<Ui::frmNebulization> ui;
    QString m_idNum;
    int m_counter = 0;
    bool m_loading = false;
    // The chosen patient's therapists as read when the sheet was shown (none without a therapist row).
    nebulization::Therapists m_loadedTherapists;
    // Each entry's stored row as the sheet last read it, by its number; the entry open for editing as read.
    QHash<int, QStringList> m_rowsRead;
    nebulization::EntryAsRead m_entryRead;
    // The entry as the panel showed it when Add or Edit opened it.
    nebulization::Entry m_entryOpened;
};
