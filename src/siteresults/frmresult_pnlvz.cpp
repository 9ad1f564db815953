/*
 * Shows the blood gas result window of one site over ResultWindowFrame, with eight value boxes and
 * a result date picker. headerLoaded puts the header's result into the interpretation box.
 * valuesLoaded shows the stored pulmonologist, technician code and values, then looks up the
 * technician's name. On a save, savingUser supplies the approving code and saveValues packs the
 * boxes. recordSave writes an audit row through the save's passage under kSection. Print saves
 * first, then, while the report opens, enters the same gate again to write a separate print audit
 * row; if that row is refused, the window still closes.
 */
#include "siteresults/frmresult_pnlvz.h"

#include "common/actionrights.h"

#include "common/connections.h"
#include "common/sessionstate.h"
#include "common/sessiontrail.h"
#include "platform/compat/vbdates.h"
#include "platform/db/connection.h"
#include "platform/forms/boundary.h"
#include "platform/forms/layoutfit.h"
#include "results/frmresultver3queries.h"
#include "results/frmresultver3rules.h"
#include "results/resultparts.h"
#include "results/resultwindowparts.h"
#include "siteresults/siteresultparts.h"
#include "siteresults/siteresultrules.h"
#include "ui_frmresult_pnlvz.h"

namespace {
// This is the section code that both the save and the print audit rows are written under.
const QString kSection = QStringLiteral("PA");
} // namespace

frmResult_PNLVZ::frmResult_PNLVZ(const openers::ResultWindowMembers& members)
    : ResultWindowFrame(members), ui(std::make_unique<Ui::frmResult_PNLVZ>()) {
    ui->setupUi(this);
    forms::closeUpRows(this);
    for (int i = 0; i < siteresults::kEightValues; ++i)
        m_results << findChild<QLineEdit*>(QStringLiteral("txtResult_%1").arg(i));
    siteresults::startUnset(ui->txtResultDate);
    bindControls(0);
    forms::on(ui->cmdClose, &QPushButton::clicked, this, &frmResult_PNLVZ::cmdClose_Click);
}

frmResult_PNLVZ::~frmResult_PNLVZ() = default;

void frmResult_PNLVZ::setUpTabs() {
    // The technician is the logged-in user until stored values name another.
    ui->txtUserName->clear();
    m_technicianCode = session().CurrentUser->employeecode();
}

void frmResult_PNLVZ::headerLoaded(const db::Recordset& header) {
    // The header's result column fills the interpretation box, and headerInterpretation reads the
    // same box back.
    ui->txtInterpretation->setPlainText(header.text(QStringLiteral("result")));
}

void frmResult_PNLVZ::valuesLoaded(const db::Recordset& values) {
    // With no values row, the boxes and pulmonologist stay as they are, and the technician shown
    // is whatever code setUpTabs or an earlier load left.
    if (!values.isEmpty()) {
        showPulmonologist(values.text(QStringLiteral("pulmonologist")));
        // The RT column names the technician; if it is empty, showTechnician leaves the name box
        // as it was.
        m_technicianCode = values.text(QStringLiteral("RT"));
        for (int i = 0; i < m_results.size(); ++i)
            m_results[i]->setText(values.text(QStringLiteral("Result%1").arg(i + 1)));
    }
    showTechnician();
}

void frmResult_PNLVZ::showTechnician() {
    // With no code there is no lookup, and the name box keeps what it shows.
    if (m_technicianCode.isEmpty())
        return;
    const db::Recordset name =
        common::sharedConnection().open(resultver3::queries::TechnicianName.sql, {m_technicianCode});
    // A code with no row in TechnicianName also leaves the name box unchanged.
    if (!name.isEmpty())
        ui->txtUserName->setText(resultver3::displayName(name.text(QStringLiteral("LastName")),
                                                         name.text(QStringLiteral("FirstName")),
                                                         name.text(QStringLiteral("MiddleName"))));
}

QString frmResult_PNLVZ::headerInterpretation() const {
    return ui->txtInterpretation->toPlainText();
}

QString frmResult_PNLVZ::resultDateText() const {
    // The picker's time is given as the text sentTime makes of it, for the frame to store as the
    // result date.
    return siteresults::sentTime(ui->txtResultDate->dateTime());
}

void frmResult_PNLVZ::showResultDate(const QVariant& value) {
    siteresults::setTime(ui->txtResultDate, value);
}

QList<std::pair<forms::DateTimeBox*, QString>> frmResult_PNLVZ::typedTimes() const {
    return {{ui->txtResultDate, QStringLiteral("the result date")}};
}

std::optional<QString> frmResult_PNLVZ::savingUser() {
    const std::optional<siteresults::SavingUser> user = siteresults::approvingUser();
    // Only the code goes back; the name the prompt accepted is not kept by this window.
    return user ? std::optional<QString>(user->code) : std::nullopt;
}

void frmResult_PNLVZ::saveValues(db::Connection& c, bool update, const QString& user) {
    siteresults::EightToSave v;
    v.update = update;
    v.requestNum = m_txtRequestNum->text();
    v.interpretation = ui->txtInterpretation->toPlainText();
    for (const QLineEdit* box : m_results)
        v.values << box->text();
    v.pulmonologist = m_pulmonologist.code;
    v.user = user;
    c.call(resultver3::queries::SaveValues, siteresults::eightValues(v));
}

void frmResult_PNLVZ::recordSave(const rights::Passage& passage, const QString& user) {
    // The row is written through the passage the save entered, under kSection, as the user the
    // save wrote as.
    AuditTrail().SaveAuditTrail_UserLogFile(
        passage, kSection, user,
        resultver3::saveAuditText(ui->txtLname->text(), ui->txtFname->text(), ui->txtRequestNum->text()));
}

void frmResult_PNLVZ::cmdSave_Click() {
    // A save that was refused or failed keeps the window with what was typed, and leaves no line in the
    // trail.
    SaveResult(saveGate(false));
    if (!IsSaved())
        return;
    results::trail(QStringLiteral("Click Save; "));
    accept();
}

void frmResult_PNLVZ::cmdPrint_Click() {
    // The gate is kept because the print's audit row enters it a second time, inside showReport's
    // callback.
    const rights::Gate gate = saveGate(true);
    SaveResult(gate);
    if (!IsSaved())
        return;
    results::trail(QStringLiteral("Click Save and Print; "));
    // The print's audit row records a print of a result that is saved, once its report is open: never one
    // of a save or a print that did not happen.
    const QString audit =
        resultver3::savePrintAuditText(ui->txtLname->text(), ui->txtFname->text(), ui->txtRequestNum->text());
    try {
        if (showReport([&] {
                // This is a new passage on the shared connection, separate from the save's, which
                // has already committed; a rights::Refused thrown inside the try is caught below.
                rights::Passage printed = gate.enter(common::sharedConnection());
                // The row is written as the session's employee code, not as the approving user of
                // the save.
                AuditTrail().SaveAuditTrail_UserLogFile(printed, kSection, session().EmployeeCode, audit);
                printed.commit();
            }))
            accept();
    } catch (const rights::Refused& refused) {
        // The result is saved: the window closes, and the result is printed from the inquiry.
        results::savedButNotPrinted(refused, ui->txtRequestNum->text());
        accept();
    }
}

void frmResult_PNLVZ::cmdClose_Click() {
    // Cancel always leaves its trail line, whereas Save and Print leave one only after a committed
    // save.
    results::trail(QStringLiteral("Click Cancel; "));
    reject();
}

QString frmResult_PNLVZ::reportPath() const {
    return QStringLiteral("\\Reports\\ABGResult.RPT");
}

QVariantList frmResult_PNLVZ::reportParameters() const {
    // The section heading and the result title are the fourth and fifth parameters, after the
    // request number, company and address.
    return {m_members.PatRequestNum, settings().Company, settings().Address1,
            QStringLiteral("RESPIRATORY CARE SECTION"), QStringLiteral("Arterial Blood Gas Result")};
}

QString frmResult_PNLVZ::viewerTitle() const {
    return QStringLiteral("Arterial Blood Gas Official Result");
}
