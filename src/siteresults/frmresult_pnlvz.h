#pragma once

#include "resultlayouts/resultwindowframe.h"

#include <memory>

namespace Ui {
class frmResult_PNLVZ;
}

// "ABG Result": the blood gas result window of site PNLVZ: eight values beside their normal ranges, the
// result's date and time on a picker, the requesting doctor, the pulmonologist and the technician. Both
// openers pass ShowRecord True: the stored result is shown when there is one, else the request as a new
// result, and every save marks the request and its nurse rows resulted. A save asks for an approving
// user when the site validates saves and writes an audit row; Save closes after a save that committed;
// Print previews the official result after a save that committed, then closes. A refused or failed save
// keeps the window with what was typed.
class frmResult_PNLVZ : public ResultWindowFrame {
    Q_OBJECT
public:
    static void showModal(const openers::ResultWindowMembers& members) {
        ResultWindowFrame::showModal<frmResult_PNLVZ>(members);
    }
    explicit frmResult_PNLVZ(const openers::ResultWindowMembers& members);
    ~frmResult_PNLVZ() override;

    void cmdSave_Click() override;
    void cmdPrint_Click() override;
    void cmdClose_Click();

protected:
    void setUpTabs() override;
    void headerLoaded(const db::Recordset& header) override;
    bool readsRequestWithoutHeader() const override { return true; }
    void valuesLoaded(const db::Recordset& values) override;
    void saveValues(db::Connection& c, bool update, const QString& user) override;
    QString headerInterpretation() const override;
    QString resultDateText() const override;
    void showResultDate(const QVariant& value) override;
    std::optional<QString> savingUser() override;
    QList<std::pair<forms::DateTimeBox*, QString>> typedTimes() const override;
    bool marksOnSave() const override { return m_members.ShowRecord; }
    void recordSave(const rights::Passage& passage, const QString& user) override;
    forms::Icon savedIcon() const override { return forms::Icon::Information; }
    QList<QLineEdit*> enterMovesOn() const override { return m_results; }
    QString reportPath() const override;
    QVariantList reportParameters() const override;
    QString viewerTitle() const override;

private:
    void showTechnician();

    std::unique_ptr<Ui::frmResult_PNLVZ> ui;
    QList<QLineEdit*> m_results; // txtResult, in index order
    QString m_technicianCode;
};
