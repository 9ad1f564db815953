#pragma once

#include "resultlayouts/resultwindowframe.h"

#include <memory>

namespace Ui {
class frmABGResult;
}

// "Pulmonary Result": the blood gas result window of sites GLIBOX and TERVAN, with the details of the
// sample (its numbers, type, the patient's temperature, FIO2, the times it was drawn and analysed) and
// the interpretation, both kept in the values row. A save asks for an approving user when the site
// validates saves; Save keeps the window open; Print previews the result only after a save that
// committed, then closes. No pulmonologist is kept.
class frmABGResult : public ResultWindowFrame {
    Q_OBJECT
public:
    static void showModal(const openers::ResultWindowMembers& members) {
        ResultWindowFrame::showModal<frmABGResult>(members);
    }
    explicit frmABGResult(const openers::ResultWindowMembers& members);
    ~frmABGResult() override;

    void cmdSave_Click() override;
    void cmdPrint_Click() override;
    void cmdClose_Click();

protected:
    void setUpTabs() override;
    void requestLoaded(const db::Recordset& request) override;
    void valuesLoaded(const db::Recordset& values) override;
    void saveValues(db::Connection& c, bool update, const QString& user) override;
    std::optional<QString> savingUser() override;
    QList<std::pair<forms::DateTimeBox*, QString>> typedTimes() const override;
    QList<QLineEdit*> enterMovesOn() const override;
    QWidget* startBox() const override;
    QString reportPath() const override;
    QVariantList reportParameters() const override;
    QString viewerTitle() const override;

private:
    std::unique_ptr<Ui::frmABGResult> ui;
    QList<QLineEdit*> m_results; // txtResult, in index order
    // The name of the user the last save wrote as (the report names the technician).
    QString m_userName;
};
