/*
 * Shows and saves the ZOB blood gas result. The constructor closes up the form's rows and binds
 * the ZOB value controls. The interpretation is read from the result header into txtResult and is
 * kept there across the frame's loading of the values row. Saving sends the shared values through
 * the common save procedure in the ZOB order, and guardPassed stops saving or printing until a
 * pulmonologist is given.
 */
#include "resultlayouts/frmresultver1.h"

#include "common/sessionstate.h"
#include "platform/db/connection.h"
#include "platform/forms/layoutfit.h"
#include "platform/forms/msgbox.h"
#include "resultlayouts/resultlayoutrules.h"
#include "results/frmresultver3queries.h"
#include "ui_frmresultver1.h"

frmResultVer1::frmResultVer1(const openers::ResultWindowMembers& members)
    : ResultWindowFrame(members), ui(std::make_unique<Ui::frmResultVer1>()) {
    ui->setupUi(this);
    forms::closeUpRows(this);
    bindControls(resultlayouts::kZobValues);
}

frmResultVer1::~frmResultVer1() = default;

void frmResultVer1::setUpTabs() {
    // The interpretation tab stays usable here, unlike in the generic window.
    ui->sstbResultEntry->setTabEnabled(1, true);
}

void frmResultVer1::headerLoaded(const db::Recordset& header) {
    ui->txtResult->setPlainText(header.text(QStringLiteral("result")));
}

void frmResultVer1::valuesLoaded(const db::Recordset& values) {
    // The interpretation comes from the header; the values row's own copy is not read.
    const QString interpretation = ui->txtResult->toPlainText();
    ResultWindowFrame::valuesLoaded(values);
    ui->txtResult->setPlainText(interpretation);
}

void frmResultVer1::saveValues(db::Connection& c, bool update, const QString& user) {
    resultlayouts::ValuesToSave v = valuesToSave(update, user);
    c.call(resultver3::queries::SaveValues, resultlayouts::zobEntryValues(v));
}

bool frmResultVer1::guardPassed() {
    // Both a non-missing pulmonologist text and a pulmonologist chosen through the frame are
    // needed. Either missing gives a critical message and false.
    if (!resultlayouts::pulmonologistMissing(ui->txtPulmonologist->text()) && pulmonologistChosen())
        return true;
    forms::msgBox(resultlayouts::pulmonologistMissingText(), forms::Buttons::Ok, forms::Icon::Critical, QString());
    return false;
}

QString frmResultVer1::reportPath() const {
    return QStringLiteral("\\Reports\\Pulmo_PrintResult.rpt");
}

QVariantList frmResultVer1::reportParameters() const {
    return {m_members.PatRequestNum, settings().Company, settings().Address1};
}

QString frmResultVer1::viewerTitle() const {
    return QStringLiteral("Arterial Blood Gas Official Result");
}
