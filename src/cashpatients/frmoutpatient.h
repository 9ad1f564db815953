#pragma once

#include "cashpatients/flexentrygrid.h"
#include "cashpatients/frmoutpatientrules.h"

#include <QDialog>
#include <QPointer>
#include <memory>

class QRadioButton;
class QVBoxLayout;

namespace rights {
class Gate;
}

namespace Ui {
class frmOutPatient;
}

// "Out-Patient Request Entry", the request window of the older cash road: the cash patient listing fills it
// with one patient and the paid exams of one payment, then shows it modally. The paid lines are shown as
// they were paid and take no editing; Save turns every exam of the section into a request row (a doctor's
// fee of a payment that is no official receipt into the doctor's charge), each a paid item of the payment
// that the patient paid and that no request took yet, all in one transaction (cashrequestsave.h). It
// prints nothing.
class frmOutPatient : public QDialog, private cashpatients::FlexEntryHost {
    Q_OBJECT
public:
    static frmOutPatient& instance();
    ~frmOutPatient() override;

    // Members set by the opener (kept until the next opener sets them).
    void setCashRequest(bool v) { m_cashRequest = v; }
    void setAccount(const QString& v) { m_account = v; }
    void setCompanyClassID(const QString& v) { m_companyClassID = v; }
    bool CashRequest() const { return m_cashRequest; }

    // Loads a fresh form (its grid, the click trail), as touching its first box does; then the opener fills
    // it and shows it.
    void load();
    void fillPatient(const cashrequest::RequestPatient& p);
    // The payment reference and its paid exams: each row the texts of grid columns 1 to 7, and for an
    // official receipt the cashier's paid line (AssessID) each row was filled from.
    void fillPaidExams(const QString& orNo, const QList<QStringList>& rows, const QList<qint64>& paidLines = {});
    // Shows the loaded window modally (a window not loaded yet loads empty first).
    int exec() override;

    QList<cashrequest::RequestLine> lines() const;
    // The hospital number the window shows, trimmed.
    QString hospitalNumber() const;
    cashpatients::FlexEntryGrid* grid() const { return m_grid; }

    void cmdSave_Click();
    void cmdClose_Click();
    // False when a check refused the save (the message shown); a failing database throws, having saved
    // nothing.
    bool SaveRequests(const rights::Gate& gate);

protected:
    void done(int r) override;

private:
    frmOutPatient();
    void InitTable();
    void trail(const QString& text) const;
    void editorEnter() override;

    bool m_cashRequest = false;
    // The paid line each grid row was filled from, by grid row (entry 0 unused).
    QList<qint64> m_paidLines;
    QString m_account;
    QString m_companyClassID;
    bool m_loaded = false;

    QVBoxLayout* m_layout = nullptr;
    QPointer<QWidget> m_form;
    std::unique_ptr<Ui::frmOutPatient> ui;
    QPointer<cashpatients::FlexEntryGrid> m_grid;
    QList<QRadioButton*> m_optSex;
    QList<QRadioButton*> m_optCivil;
};
