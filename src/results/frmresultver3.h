#pragma once

#include "common/openers.h"
#include "results/frmresultver3rules.h"
#include "results/resultsave.h"

#include <QDialog>
#include <QList>
#include <memory>

class QCheckBox;
class QKeyEvent;
class QLineEdit;
namespace db {
class Connection;
}
namespace rights {
class Gate;
class Passage;
}

namespace Ui {
class frmResultVer3;
}

// "Pulmonary Result": the arterial blood gas result window of the section, the reference layout of the
// result windows. ShowRecord False enters a new result of a request awaiting one; True opens the stored
// result of a request, and saving rewrites it. The opener's members (openers::resultVer3()) live for the
// run; the window and its working state are built afresh at each opening, so no code, flag or value of an
// earlier request is carried over.
class frmResultVer3 : public QDialog {
    Q_OBJECT
public:
    // Builds the window for the members, loads it and shows it modally; returns when it is closed.
    static void showModal(const openers::ResultWindowMembers& members);
    ~frmResultVer3() override;

    // Whether the last save or print-only of this opening committed; whether anything changed since the
    // window loaded or last saved.
    bool IsSaved() const { return m_isSaved; }
    bool IsDirty() const { return m_isDirty; }

    // Saves the result in one transaction through the button's gate, which asks its right at the press and
    // again inside the transaction (the header, the values, the audit row and, for a new result, the status
    // of the request and its nurse rows); IsSaved tells whether it committed.
    void SaveResult(const rights::Gate& gate);
    // Print Only: marks a new result's request and nurse rows resulted without storing values, with the
    // button's audit row, in one transaction through the button's gate that also opens the official
    // result's report: when the report cannot be opened, it says so and nothing is marked or written. Shows
    // nothing yet.
    void UpdateResultStatus(const rights::Gate& gate, const QString& buttonAudit = QString());

    void cmdSave_Click();
    void cmdPrint_Click();
    void cmdPrintOnly_Click();
    void cmdCancel_Click();
    void cmdDoctor_Click();
    void cmdPulmonologist_Click();
    void cmdListInterpretations_Click();

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit frmResultVer3(const openers::ResultWindowMembers& members);
    void Form_Load();
    void loadPatientHeader();
    void loadStoredResult();
    void loadNewResult();
    void showTechnician();
    // A doctor's look-up: true when the code search found or the user picked one.
    bool lookUpDoctor(QLineEdit* box, resultver3::DoctorChoice& choice);
    bool keyPressed(QObject* watched, QKeyEvent* key);
    void markDirty() { m_isDirty = true; }

    // Save and print (frmresultver3_save.cpp).
    QString savingUser();
    bool resultDateIsValid();
    bool writeStatuses(db::Connection& c, const QString& user);
    void writeButtonAudit(const rights::Passage& passage, const QString& text);
    // The official result's report: opened (throws reports::ReportError), then shown in the viewer (false,
    // said, when it could not be).
    void openResultReport();
    bool showResultReport();
    void reportNotOpened(const QString& message);
    // Opens the report, writes the button's audit row through its gate and shows the report; false, said,
    // and no audit row when the report could not be opened.
    bool printResult(const rights::Gate& gate, const QString& buttonAudit);

    std::unique_ptr<Ui::frmResultVer3> ui;
    QList<QLineEdit*> m_entries; // txtEntry, in index order
    QList<QCheckBox*> m_checks;  // chkABG, in index order

    const openers::ResultWindowMembers m_members;
    // The requesting doctor and the pulmonologist: the code and the name its box was given with it.
    resultver3::DoctorChoice m_doctor;
    resultver3::DoctorChoice m_pulmonologist;
    QString m_technicianCode;
    QString m_itemId;
    QString m_patientType;
    QString m_nurseRequestNum;
    bool m_isDirty = false;
    bool m_isSaved = false;
    // A new result whose request this opening has marked resulted: later writes find it 'W'.
    bool m_markedResulted = false;
    // The stored result as this opening read it or its last save left it: a save rewrites it only while it
    // is still so.
    std::optional<results::StoredResult> m_read;
    bool m_closing = false;
};
