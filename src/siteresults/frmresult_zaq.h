#pragma once

#include "siteresults/frmresult_qvlb.h"

// "Result Entry": the fifteen-value result window laid out for site ZAQ, with reference ranges beside
// its values and its own report. No command of the program opens it: the site's requests go to the
// reference result window (its opener, openers::resultZAQ(), is there for whoever needs it).
class frmResult_ZAQ : public FifteenValueWindow {
    Q_OBJECT
public:
    static void showModal(const openers::ResultWindowMembers& members) {
        ResultWindowFrame::showModal<frmResult_ZAQ>(members);
    }
    explicit frmResult_ZAQ(const openers::ResultWindowMembers& members);

protected:
    QString reportPath() const override;
    QString viewerTitle() const override;
};
