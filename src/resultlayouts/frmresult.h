#pragma once

#include "resultlayouts/resultwindowframe.h"

#include <memory>

namespace Ui {
class frmResult;
}

// "Pulmonary Result": the generic blood gas result window: eleven values (ventilator settings and blood
// gas results, the normal ranges beside them), an interpretation, the requesting doctor and the
// pulmonologist. The result switch chooses it for no site.
class frmResult : public ResultWindowFrame {
    Q_OBJECT
public:
    static void showModal(const openers::ResultWindowMembers& members) {
        ResultWindowFrame::showModal<frmResult>(members);
    }
    explicit frmResult(const openers::ResultWindowMembers& members);
    ~frmResult() override;

protected:
    void setUpTabs() override;
    void saveValues(db::Connection& c, bool update, const QString& user) override;
    QString reportPath() const override;
    QVariantList reportParameters() const override;
    QString viewerTitle() const override;

private:
    std::unique_ptr<Ui::frmResult> ui;
};
