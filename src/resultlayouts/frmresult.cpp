#include "resultlayouts/frmresult.h"

#include "common/sessionstate.h"
#include "platform/db/connection.h"
#include "resultlayouts/resultlayoutqueries.h"
#include "results/frmresultver3queries.h"
#include "ui_frmresult.h"

frmResult::frmResult(const openers::ResultWindowMembers& members)
    : ResultWindowFrame(members), ui(std::make_unique<Ui::frmResult>()) {
    ui->setupUi(this);
    bindControls(resultlayouts::kGenericValues);
}

frmResult::~frmResult() = default;

void frmResult::setUpTabs() {
    // The interpretation tab is switched off; loading and the picker still fill its box, and it is saved.
    ui->sstbResultEntry->setTabEnabled(1, false);
}

void frmResult::saveValues(db::Connection& c, bool update, const QString& user) {
    // A stored result is rewritten through the procedure of the connection's default database.
    c.call(update ? resultlayouts::queries::SaveValuesInDefaultDatabase : resultver3::queries::SaveValues,
           resultlayouts::genericEntryValues(valuesToSave(update, user)));
}

QString frmResult::reportPath() const {
    return QStringLiteral("\\Reports\\pulmoresultABG.RPT");
}

QVariantList frmResult::reportParameters() const {
    return {m_members.PatRequestNum, settings().Company, settings().Address1, QStringLiteral("RESPIRATORY CARE SECTION"),
            QStringLiteral("Arterial Blood Gas Result")};
}

QString frmResult::viewerTitle() const {
    return QStringLiteral("Arterial Blood Gas Official Result");
}
