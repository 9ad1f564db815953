#pragma once

#include "supplies/frmsendpharmacyrules.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmSendPharmacy;
}

// The older pharmacy send window: one patient's header, the requested medicines typed into the grid, and
// Save, which sends the lines to the pharmacy through the nursing station in one transaction, each under
// its own pharmacy reference number. Opened modally with the admission number and the patient type.
class frmSendPharmacy : public QDialog {
    Q_OBJECT
public:
    static frmSendPharmacy& instance();
    ~frmSendPharmacy() override;

    // Loads the window for the opener's admission and patient type and shows it modally.
    void open();

    void cmdDoctor_Click();
    void cmdSave_Click();
    // The medicine look-up of the current line; false when no medicine was found.
    bool ShowDrugList(const QString& text);

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmSendPharmacy();
    void Form_Load();
    void fillHeader();
    void Initialize_TableInput();
    void grdInput_ValidateEdit();
    void grdInput_AfterEdit();
    void dosageLookUp();
    QList<sendpharmacy::Line> gridLines() const;

    std::unique_ptr<Ui::frmSendPharmacy> ui;
    QString m_patientType;
    QString m_idNum;
    QString m_doctorCode;
    bool m_generic = false;
    bool m_retry = false;
    bool m_unsaved = false;
    bool m_loaded = false;
};
