#pragma once

#include "resultlayouts/resultwindowframe.h"

#include <memory>

namespace Ui {
class frmResultVer1;
}

// "Result Entry": the blood gas result window of site ZOB: fifteen values, the ventilator set-up and the
// analyzer (shown only), the interpretation kept in the result header, a pulmonologist required before
// saving or printing, and no closing question.
class frmResultVer1 : public ResultWindowFrame {
    Q_OBJECT
public:
    static void showModal(const openers::ResultWindowMembers& members) {
        ResultWindowFrame::showModal<frmResultVer1>(members);
    }
    explicit frmResultVer1(const openers::ResultWindowMembers& members);
    ~frmResultVer1() override;

protected:
    void setUpTabs() override;
    void headerLoaded(const db::Recordset& header) override;
    void valuesLoaded(const db::Recordset& values) override;
    void saveValues(db::Connection& c, bool update, const QString& user) override;
    bool guardPassed() override;
    bool asksClosingQuestion() const override { return false; }
    QString reportPath() const override;
    QVariantList reportParameters() const override;
    QString viewerTitle() const override;

private:
    std::unique_ptr<Ui::frmResultVer1> ui;
};
