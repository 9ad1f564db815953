#pragma once

#include "common/openers.h"
#include "receivables/receivableentrysave.h"

#include <QDateTime>
#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <memory>

class QVBoxLayout;

namespace Ui {
class frmReceivableEntry;
}

// "Receivable Entry", the older late-charge window: the header of a billed admission or visit, late charge
// lines typed in its grid (the section's exams, doctors' fees, other revenue items) and priced from the
// code search's class-A rate, or pre-loaded from the cardiology unit's communicated exams or from the
// exams paid under an official receipt; Save posts them (receivableentrysave.h) and Save and Print also
// prints their charge slip. No menu leads here: its opener (openers::receivableEntry) hands over the
// admission number and the road, and shows it modally.
//
// Each opening starts from a clean window: only the opener's members carry over.
class frmReceivableEntry : public QDialog {
    Q_OBJECT
public:
    static frmReceivableEntry& instance();
    ~frmReceivableEntry() override;

    // Takes the opener's members and shows the window modally.
    void open(const openers::ReceivableEntryMembers& members);

    // Lays out the grid afresh.
    void Initialize_TableInput();
    bool Is_SeniorCitizen(const QString& hospNum);
    // Posts the lines; False when the requesting doctor is missing (nothing written). A failing statement
    // throws, with the whole save rolled back and the lines kept.
    bool Save_Data(rights::Action action);
    // The charge slip of the lines just saved, in the viewer.
    void PrintChargeSlip();

    // What the window keeps (read by tests).
    bool IsDirty() const { return m_isDirty; }
    bool IsSaved() const { return m_isSaved; }
    bool IsSaving() const { return m_isSaving; }
    QString NewChargeSlip() const { return m_newChargeSlip; }
    QString DoctorCode() const { return m_doctorCode; }
    QStringList CommRequestNumbers() const { return m_commRequestNumbers; }

    // Handlers.
    void cmdSave_Click();
    void cmdSavePrint_Click();
    void cmdClose_Click();
    void cmdDoctor_Click();
    void txtDoctorID_Enter();
    void grdInput_AfterEdit();
    void grdInput_ValidateEdit(bool& cancel);
    void grdInput_EnterCell();
    void grdInput_CellChange();

protected:
    void done(int r) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmReceivableEntry();
    void resetMembers();
    void Form_Load();
    void Form_Activate();
    void loadBilledPatient();
    void loadCommunicatedExams();
    void loadCashExams();
    void trail(const QString& text) const;
    void setSaveButtonsEnabled(bool on);
    void recountGross();
    QList<receivableentry::EntryLine> gridLines() const;

    // The code look-ups of a line.
    void LookupItemCode(const QString& code);
    void LookupOtherRevenue(const QString& code);
    void LookupReaderDoctor(const QString& code);
    void fillLine(int row, const QString& code, const QString& description, int nextColumn);
    void priceLine(int row, double rate);

    // Members set by the opener.
    QString m_idNumber;
    bool m_cashBasis = false;
    bool m_nurseCommnunication = false;
    QString m_cashOrNum;
    // The window's own state.
    bool m_isDirty = false;
    bool m_isSaved = false;
    bool m_isSaving = false;
    bool m_loaded = false;
    QStringList m_commRequestNumbers;
    QString m_doctorCode;
    QDateTime m_saveServerTime;
    QString m_newChargeSlip;
    QList<receivableentry::EntryLine> m_savedLines;

    QVBoxLayout* m_layout = nullptr;
    QPointer<QWidget> m_form;
    std::unique_ptr<Ui::frmReceivableEntry> ui;
};
