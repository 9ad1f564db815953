#pragma once

#include "patients/patientlist.h"
#include "results/frmresultentryrules.h"

#include <memory>
#include <optional>

namespace Ui {
class frmResultEntry;
}

// "List of Patients ": the work list of charged requests. With the session's CancelMode off it lists the
// section's exams awaiting a result and Process opens the result window that fits the site and request;
// with CancelMode on it lists the lines that can still be cancelled and Process hands the chosen one to
// the request-cancellation window. The mode is read at every search and every Process.
//
// The window keeps nothing between openings: its controls are built afresh each time (showModal()).
class frmResultEntry : public PatientListWindow {
    Q_OBJECT
public:
    // Builds the window, loads it and shows it modally; returns when it is closed.
    static void showModal();
    ~frmResultEntry() override;

    void LoadPatients();
    void tlbbtnSearch_Click();
    void cmdRefresh_Click();
    void cmdProcess_Click();
    void cmdClose_Click();

protected:
    void searchBoxEnter() override { tlbbtnSearch_Click(); }
    void gridChosen() override { cmdProcess_Click(); }
    void done(int result) override;

private:
    frmResultEntry();
    void Form_Load();
    void processCancellation(const QString& hospNum, const QString& idNum, const QString& requestNum);
    void processResultEntry(const QString& requestNum);
    void setColumnWidths();
    void rereadList();

    std::unique_ptr<Ui::frmResultEntry> ui;
    bool m_unloaded = false;
    // The search that filled the list, read again after Process.
    std::optional<resultentry::ListCall> m_listedBy;
};
