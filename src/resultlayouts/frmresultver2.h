#pragma once

#include "resultlayouts/resultwindowframe.h"

#include <memory>

class QCheckBox;
namespace Ui {
class frmResultVer2;
}

// "Pulmonary Result": the blood gas result window of site NOREB: the sampling details with the
// oxygen-device boxes, six blood gas values beside their normal ranges and a diagnosis.
class frmResultVer2 : public ResultWindowFrame {
    Q_OBJECT
public:
    static void showModal(const openers::ResultWindowMembers& members) {
        ResultWindowFrame::showModal<frmResultVer2>(members);
    }
    explicit frmResultVer2(const openers::ResultWindowMembers& members);
    ~frmResultVer2() override;

    // Ticks the oxygen-device boxes from a stored check-state text; a box without a stored state is
    // left unticked.
    void LoadCheckStates(const QString& states);

protected:
    void valuesLoaded(const db::Recordset& values) override;
    void saveValues(db::Connection& c, bool update, const QString& user) override;
    QString reportPath() const override;
    QVariantList reportParameters() const override;
    QString viewerTitle() const override;

private:
    std::unique_ptr<Ui::frmResultVer2> ui;
    QList<QCheckBox*> m_checks; // chkABG, in index order
};
