/*
 * Shows the blood gas sample window over ResultWindowFrame. The constructor collects the result
 * boxes by name and leaves both time pickers blank. requestLoaded and valuesLoaded then fill the
 * pickers and boxes. On a save, savingUser picks the approving user and keeps that user's name for
 * the report, and saveValues packs every box into one SampleToSave for the SaveValues call. Save
 * and Print both go through SaveResult and check IsSaved. Only Print then opens the report, and it
 * closes the window only when the report opens.
 */
#include "siteresults/frmabgresult.h"

#include "common/actionrights.h"

#include "common/sessionstate.h"
#include "platform/db/connection.h"
#include "platform/forms/boundary.h"
#include "platform/forms/layoutfit.h"
#include "results/frmresultver3queries.h"
#include "results/resultparts.h"
#include "siteresults/siteresultparts.h"
#include "siteresults/siteresultrules.h"
#include "ui_frmabgresult.h"

using siteresults::setTime;

frmABGResult::frmABGResult(const openers::ResultWindowMembers& members)
    : ResultWindowFrame(members), ui(std::make_unique<Ui::frmABGResult>()) {
    ui->setupUi(this);
    forms::closeUpRows(this);
    // The list keeps the order of the names, txtResult_0 first; valuesLoaded and saveValues both
    // rely on it to pair each box with its column.
    for (int i = 0; i < siteresults::kSampleValues; ++i)
        m_results << findChild<QLineEdit*>(QStringLiteral("txtResult_%1").arg(i));
    // A picker stays blank until a request or stored values set it; if nothing sets it, it is
    // saved as an empty time.
    siteresults::startUnset(ui->txtTimeAnalysis);
    siteresults::startUnset(ui->txtTimeDrawn);
    bindControls(0);
    forms::on(ui->cmdClose, &QPushButton::clicked, this, &frmABGResult::cmdClose_Click);
}

frmABGResult::~frmABGResult() = default;

void frmABGResult::setUpTabs() {
    ui->sstbResultEntry->setCurrentIndex(0);
    // This is the report's default technician; savingUser replaces it with the approving user's
    // name before a save writes.
    m_userName = session().CurrentUser->employeename();
    ui->txtUserName->setText(m_userName);
}

void frmABGResult::requestLoaded(const db::Recordset& request) {
    // A new result starts with both times at the server's clock, as the result date does.
    setTime(ui->txtTimeAnalysis, request.value(QStringLiteral("Server Date")));
    setTime(ui->txtTimeDrawn, request.value(QStringLiteral("Server Date")));
}

void frmABGResult::valuesLoaded(const db::Recordset& values) {
    // An empty values row changes nothing, so the boxes keep what they already show.
    if (values.isEmpty())
        return;
    ui->txtSample->setText(values.text(QStringLiteral("SampleNum")));
    ui->txtAccession->setText(values.text(QStringLiteral("AccessionNum")));
    // A stored time that does not read as a date leaves its picker blank.
    setTime(ui->txtTimeAnalysis, values.value(QStringLiteral("TimeAnalysis")));
    setTime(ui->txtTimeDrawn, values.value(QStringLiteral("TimeDrawn")));
    ui->txtSampleType->setText(values.text(QStringLiteral("SampleType")));
    ui->txtTemp->setText(values.text(QStringLiteral("Temperature")));
    // Boxes 0 to 3 keep Result1 to Result4, boxes 4 to 8 Result7 to Result11 (the hidden ones included).
    for (int i = 0; i < m_results.size(); ++i)
        m_results[i]->setText(values.text(QStringLiteral("Result%1").arg(i < 4 ? i + 1 : i + 3)));
    ui->txtInterpretation->setPlainText(values.text(QStringLiteral("Interpretation")));
    // This box holds FIO2, which saveValues sends as fio2.
    ui->txtResult19->setText(values.text(QStringLiteral("Result19")));
}

std::optional<QString> frmABGResult::savingUser() {
    const std::optional<siteresults::SavingUser> user = siteresults::approvingUser();
    // When the prompt accepts nobody, m_userName keeps its earlier name.
    if (!user)
        return std::nullopt;
    m_userName = user->name;
    // The name stays here for the report, and the code goes back to the frame.
    return user->code;
}

void frmABGResult::saveValues(db::Connection& c, bool update, const QString&) {
    siteresults::SampleToSave v;
    v.update = update;
    v.requestNum = m_txtRequestNum->text();
    v.sampleNum = ui->txtSample->text();
    v.accessionNum = ui->txtAccession->text();
    v.timeAnalysis = ui->txtTimeAnalysis->dateTime();
    v.timeDrawn = ui->txtTimeDrawn->dateTime();
    v.sampleType = ui->txtSampleType->text();
    v.temperature = ui->txtTemp->text();
    // The boxes are sent in m_results order, box 0 first, the same order valuesLoaded filled them
    // in.
    for (const QLineEdit* box : m_results)
        v.results << box->text();
    v.interpretation = ui->txtInterpretation->toPlainText();
    v.fio2 = ui->txtResult19->text();
    c.call(resultver3::queries::SaveValues, siteresults::sampleValues(v));
}

QList<std::pair<forms::DateTimeBox*, QString>> frmABGResult::typedTimes() const {
    return {{ui->txtTimeAnalysis, QStringLiteral("the time of analysis")},
            {ui->txtTimeDrawn, QStringLiteral("the time drawn")}};
}

QWidget* frmABGResult::startBox() const {
    // The first box of the sample's details, on the tab shown first: never the doctor's name above the tabs,
    // which a key typed at once would replace.
    return ui->txtSample;
}

QList<QLineEdit*> frmABGResult::enterMovesOn() const {
    // The result boxes come first, in index order, then the sample type box.
    return m_results + QList<QLineEdit*>{ui->txtSampleType};
}

void frmABGResult::cmdSave_Click() {
    // The window stays open either way; the trail has the line only for a save that committed.
    SaveResult(saveGate(false));
    if (IsSaved())
        results::trail(QStringLiteral("Click Save; "));
}

void frmABGResult::cmdPrint_Click() {
    // The gate is asked for a print; a refused or failed save returns before the trail line or the
    // report.
    SaveResult(saveGate(true));
    if (!IsSaved())
        return;
    results::trail(QStringLiteral("Click Save and Print; "));
    // The window closes only when showReport reports success; otherwise the saved result stays on
    // screen.
    if (showReport())
        accept();
}

void frmABGResult::cmdClose_Click() {
    reject();
}

QString frmABGResult::reportPath() const {
    return QStringLiteral("\\Reports\\PulmoResult_ABG.rpt");
}

QVariantList frmABGResult::reportParameters() const {
    // The request number comes from the opener's members, and the user name goes in uppercase as
    // the last parameter.
    return {m_members.PatRequestNum, settings().Company, settings().Address1, m_userName.toUpper()};
}

QString frmABGResult::viewerTitle() const {
    return QStringLiteral("ABG Analysis");
}
