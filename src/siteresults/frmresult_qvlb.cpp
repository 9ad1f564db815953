/*
 * Holds what the fifteen-value result windows share over ResultWindowFrame. The frame binds the
 * fifteen entry boxes. The interpretation comes from the header and is put back after the base
 * load of the values. A save packs the boxes with the pulmonologist code and the user through
 * fifteenToSave. guardPassed stops Save and Print until a pulmonologist is chosen; it names the
 * pressed button through m_printing, which is true only while cmdPrint_Click runs. frmResult_QVLB
 * only chooses its report and viewer title.
 */
#include "siteresults/frmresult_qvlb.h"

#include "common/sessionstate.h"
#include "platform/db/connection.h"
#include "platform/forms/layoutfit.h"
#include "platform/forms/msgbox.h"
#include "resultlayouts/resultlayoutrules.h"
#include "results/frmresultver3queries.h"
#include "siteresults/siteresultrules.h"
#include "ui_frmresult_qvlb.h"

#include <QScopeGuard>

FifteenValueWindow::FifteenValueWindow(const openers::ResultWindowMembers& members)
    : ResultWindowFrame(members), ui(std::make_unique<Ui::frmResult_QVLB>()) {
    ui->setupUi(this);
    forms::closeUpRows(this);
    bindControls(siteresults::kFifteenValues);
}

FifteenValueWindow::~FifteenValueWindow() = default;

void FifteenValueWindow::setCaptions(int i, const QString& parameter, const QString& range) {
    findChild<QLabel*>(QStringLiteral("lblEntry_%1").arg(i))->setText(parameter);
    // The wide row below both halves has no third column.
    if (auto* beside = findChild<QLabel*>(QStringLiteral("lblUnit_%1").arg(i)))
        beside->setText(range);
}

void FifteenValueWindow::headerLoaded(const db::Recordset& header) {
    ui->txtResult->setPlainText(header.text(QStringLiteral("result")));
}

void FifteenValueWindow::valuesLoaded(const db::Recordset& values) {
    // The interpretation is the header's; the values row keeps none of these windows'.
    const QString interpretation = ui->txtResult->toPlainText();
    ResultWindowFrame::valuesLoaded(values);
    ui->txtResult->setPlainText(interpretation);
}

siteresults::FifteenToSave FifteenValueWindow::fifteenToSave(bool update, const QString& user) const {
    siteresults::FifteenToSave v;
    v.update = update;
    v.requestNum = m_txtRequestNum->text();
    // One value is sent per box in m_entries order, empty texts included.
    for (const QLineEdit* box : m_entries)
        v.values << box->text();
    v.pulmonologist = m_pulmonologist.code;
    v.user = user;
    return v;
}

void FifteenValueWindow::saveValues(db::Connection& c, bool update, const QString& user) {
    c.call(resultver3::queries::SaveValues, siteresults::fifteenValues(fifteenToSave(update, user)));
}

QString FifteenValueWindow::guardText(bool) const {
    return siteresults::pulmonologistMissingText();
}

bool FifteenValueWindow::guardPassed() {
    // Both checks must pass: the name box must not count as missing, and a pulmonologist must be
    // chosen, so a name in the box without a choice still fails.
    if (!resultlayouts::pulmonologistMissing(ui->txtPulmonologist->text()) && pulmonologistChosen())
        return true;
    // guardText is virtual, so a site's own texts show here.
    forms::msgBox(guardText(m_printing), forms::Buttons::Ok, forms::Icon::Critical, QString());
    return false;
}

void FifteenValueWindow::cmdPrint_Click() {
    // The guard's message names the button that asked.
    m_printing = true;
    // The scope guard resets m_printing even if the base print throws, so a later Save shows the
    // save text.
    const auto reset = qScopeGuard([this] { m_printing = false; });
    ResultWindowFrame::cmdPrint_Click();
}

QVariantList FifteenValueWindow::reportParameters() const {
    return {m_members.PatRequestNum, settings().Company, settings().Address1};
}

frmResult_QVLB::frmResult_QVLB(const openers::ResultWindowMembers& members) : FifteenValueWindow(members) {}

QString frmResult_QVLB::reportPath() const {
    return QStringLiteral("\\Reports\\Pulmo_PrintResult.rpt");
}

QString frmResult_QVLB::viewerTitle() const {
    return QStringLiteral("Arterial Blood Gas Official Result");
}
