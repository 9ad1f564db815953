#pragma once

#include "common/openers.h"
#include "supplies/supplyrequestrules.h"

#include <QDialog>
#include <QHash>
#include <memory>

namespace Ui {
class frmPHEntry;
}

// The pharmacy and central-supply request entry, one patient at a time: the patient type and name, then
// the request lines typed into the grid through a text box laid over the current cell, and Save, which
// sends the complete lines to the nursing station's log book. The twins differ only as their Twin and the
// few tests below say. Each opening starts afresh.
class SupplyEntryWindow : public QDialog {
    Q_OBJECT
public:
    ~SupplyEntryWindow() override;

    // Loads the window afresh and shows it (modal from the button bar, modeless from the menu). A window
    // already open is brought to the front instead.
    void open(openers::Showing showing);

    // The grid, counted as the form counts it: row 0 is the header, lines are rows 1 to Rows() - 1.
    int Rows() const;
    int Row() const;
    int Col() const;
    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);

    void PutTextBox(int col, int row);
    bool ExcemptCol(int col) const;
    bool CompleteRow(int row) const;
    bool QualifiedRow(int row) const;
    void AddRow(int row);
    void DeleteRow(int row);
    // True when another line than the current one (the last line never counts) holds the code.
    bool Check_Code(const QString& code) const;
    bool ValidateInPatient(const QString& name);
    bool ValidateOutPatient(const QString& name);
    // The item's stock at the window's location into the session's OnHandQty.
    void GetStockOnHand(const QString& code);

    void cmdMedOption_Click(int index);

protected:
    explicit SupplyEntryWindow(supplyrequest::Kind kind);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

    const supplyrequest::Twin& m_twin;

private:
    bool pharmacy() const { return m_twin.kind == supplyrequest::Kind::Pharmacy; }
    void Form_Load();
    void setColumnWidths();
    void txtPname_Enter();
    void focusPatientName();
    void patientRefused();
    // The editor's keys: true when the key was taken.
    bool txtEntry_KeyDown(QKeyEvent* key);
    bool txtEntry_KeyPress(QKeyEvent* key);
    void mshflexEntry_EnterCell();
    // The floating editor readied for a column: its length and its name.
    void guardEditor(int col);
    void mshflexEntry_LeaveCell(int row, int col);
    void txtEntry_Change();
    void moveTo(int row, int col);
    void placeEditor();
    QVector<int> exempt() const;
    QList<supplyrequest::Line> lines() const;

    // Enter in the editor, by the current column; false when a refusal stopped it (the editor stays).
    bool enterPressed(int col);
    bool enterCode();
    bool enterFreq();
    bool enterQuantity();
    void enterTail(int col);
    // The steps of the code column's look-up paths.
    enum class Fill { Generic, NamedAfterGeneric, Named };
    bool namedSearch(QString& text, const QString& location);
    // The checks of an item against the patient's earlier requests (pending, or processed today and not to
    // be repeated); each says why it refuses.
    bool requestRefused(const QString& idNum, const QString& code) const;
    bool requestChecks(const QString& code);
    // The lines typed for another patient, checked for the patient `idNum` as their Enter checked them: a
    // line refused loses its code, so it is not sent.
    void recheckLines(const QString& idNum);
    void fill(Fill kind, const QString& code);
    // The price one unit of the line is charged at for the accepted patient.
    double unitPrice(int row) const;
    // The line's amount: its unit price times its quantity, one unit while it has none.
    void priceLine(int row);
    bool commitPendingEdit();
    void save();

    std::unique_ptr<Ui::frmPHEntry> ui;
    bool m_codeEntered = false;
    // The editor refused a key since its text last changed: what it holds is not what was typed.
    bool m_editorLostKeys = false;
    bool m_patientAccepted = false;
    int m_rowCounter = 1;
    int m_silent = 0;
    QString m_doctorCode;
    // The patient last accepted, as the header showed them then: the lines are theirs, whatever the patient
    // type and name boxes hold while the next patient is looked for.
    supplyrequest::Header m_patient;
    // The admission the typed lines were last checked against.
    QString m_linesCheckedFor;
};

class frmPHEntry : public SupplyEntryWindow {
    Q_OBJECT
public:
    static frmPHEntry& instance();

private:
    frmPHEntry() : SupplyEntryWindow(supplyrequest::Kind::Pharmacy) {}
};

class frmCSEntry : public SupplyEntryWindow {
    Q_OBJECT
public:
    static frmCSEntry& instance();
    // A visit's registration stands: its row exists and is not revoked.
    static bool IsRegistrationActive(const QString& idNum);

private:
    frmCSEntry() : SupplyEntryWindow(supplyrequest::Kind::CentralSupply) {}
};
