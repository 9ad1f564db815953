#pragma once

#include "resultlayouts/resultwindowframe.h"
#include "siteresults/siteresultrules.h"

#include <memory>

namespace Ui {
class frmResult_QVLB;
}

// The fifteen-value result windows of the sites: fifteen free-text values kept by position, the
// interpretation in the result header, the analyzer choice (shown only), and a pulmonologist required
// before Save or Print. Save closes the window; Print saves, previews the site's report and closes. The
// sites' windows differ in their captions, their report and their few points of their own.
class FifteenValueWindow : public ResultWindowFrame {
    Q_OBJECT
public:
    ~FifteenValueWindow() override;

    void cmdPrint_Click() override;

protected:
    explicit FifteenValueWindow(const openers::ResultWindowMembers& members);

    void headerLoaded(const db::Recordset& header) override;
    void valuesLoaded(const db::Recordset& values) override;
    void saveValues(db::Connection& c, bool update, const QString& user) override;
    bool guardPassed() override;
    bool asksClosingQuestion() const override { return false; }
    bool closesAfterPrint() const override { return true; }
    QVariantList reportParameters() const override;
    // The guard's message for the button pressed.
    virtual QString guardText(bool printing) const;

    // The values of the boxes as the save sends them.
    siteresults::FifteenToSave fifteenToSave(bool update, const QString& user) const;

    // A caption of the value grid: the parameter's and the range's (or unit's) beside box i.
    void setCaptions(int i, const QString& parameter, const QString& range);

    std::unique_ptr<Ui::frmResult_QVLB> ui;

private:
    bool m_printing = false;
};

// "Result Entry": the result window of site QVLB.
class frmResult_QVLB : public FifteenValueWindow {
    Q_OBJECT
public:
    static void showModal(const openers::ResultWindowMembers& members) {
        ResultWindowFrame::showModal<frmResult_QVLB>(members);
    }
    explicit frmResult_QVLB(const openers::ResultWindowMembers& members);

protected:
    QString reportPath() const override;
    QString viewerTitle() const override;
};
