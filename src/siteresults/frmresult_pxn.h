#pragma once

#include "siteresults/frmresult_qvlb.h"

namespace forms {
class DateTimeBox;
}

// "Result Entry": the fifteen-value result window laid out for site PXN: reference ranges beside the
// values, four rows hidden (still loaded and saved), the interpretation on the "Impression" tab, and the
// time the sample was collected, saved with the values. Print leaves it open. No command of the program
// opens it: the site's requests go to the reference result window (its opener, openers::resultPXN(), is
// there for whoever needs it).
class frmResult_PXN : public FifteenValueWindow {
    Q_OBJECT
public:
    static void showModal(const openers::ResultWindowMembers& members) {
        ResultWindowFrame::showModal<frmResult_PXN>(members);
    }
    explicit frmResult_PXN(const openers::ResultWindowMembers& members);

protected:
    void setUpTabs() override;
    void requestLoaded(const db::Recordset& request) override;
    void valuesLoaded(const db::Recordset& values) override;
    void saveValues(db::Connection& c, bool update, const QString& user) override;
    QString guardText(bool printing) const override;
    QList<std::pair<forms::DateTimeBox*, QString>> typedTimes() const override;
    bool closesAfterPrint() const override { return false; }
    QString reportPath() const override;
    QString viewerTitle() const override;

private:

    forms::DateTimeBox* m_txtTimeCollect = nullptr;
};
