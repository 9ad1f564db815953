#pragma once

#include "outpatient/frmcommunicationrules.h"

#include <QDialog>
#include <memory>
#include <optional>

class QTableView;

namespace Ui {
class frmCommunication;
}

namespace suite {
class RecordsetModel;
}

// "Communication File": the section's pending nurse requests. A chosen request becomes a charge request in
// the in-patient or out-patient request window (the list closes); Print prints its request form and marks
// the patient's requests printed; Recognize (site PXN only) prints another doctor's order for the section
// to recognize; Revoke withdraws the request. Printed requests show in the legend's colour, highlighted
// (STAT) ones green with red bold text.
//
// One instance, shown modeless beside the main window. The list is read again every time the window
// becomes the active one, and the window closes itself when nothing is pending. The actions use the row
// as it was read.
class frmCommunication : public QDialog {
    Q_OBJECT
public:
    static frmCommunication& instance();
    ~frmCommunication() override;

    // Reads the list and shows the window modeless; a list that is empty closes it again at once, without
    // a message. Shown already: the window comes to the front (and reads the list again).
    void open();

    QTableView* mfgrdPatient() const;
    suite::RecordsetModel* model() const { return m_model; }

    // Handlers.
    void Form_Load();
    // The activation's steps; false when the list was empty and the window closed.
    bool Form_Activate();
    void LoadCommunications();
    void cmdChoose_Click();
    void cmdPrint_Click();
    void cmdRecognize_Click();
    void cmdRevoke_Click();
    void cmdCancel_Click();
    void mfgrdPatient_EnterCell();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int r) override;

private:
    frmCommunication();
    void Form_Unload();
    void setColumnWidths();
    void colourRows();
    // The highlighted row as the grid shows it; none when no row is highlighted.
    std::optional<frmcommunication::NurseCommunicationRow> currentRow() const;
    // Keeps the row's patient ID, patient type and request code (trimmed) as the window's state.
    void takeRow(const frmcommunication::NurseCommunicationRow& row);
    // Choose of the kept row, by its patient type.
    void chooseInPatient(const QString& site, const frmcommunication::NurseCommunicationRow& row);
    void chooseOutPatient(const QString& site, const frmcommunication::NurseCommunicationRow& row);
    void printRequestForm(const frmcommunication::NurseCommunicationRow& row, bool recognize);
    void trail(const QString& text) const;

    std::unique_ptr<Ui::frmCommunication> ui;
    suite::RecordsetModel* m_model = nullptr;
    QString m_patientId;
    QString m_patientType;
    QString m_requestCode;
    // A reload at activation that failed is reported once, not at every activation that follows.
    bool m_reloadFailing = false;
};
