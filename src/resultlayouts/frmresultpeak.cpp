/*
 * Shows and saves a request's peak expiratory flow result: the height, three trials, the result
 * date and the pulmonologist. The shared result frame calls these overrides. valuesProcedure names
 * the procedure whose row valuesLoaded spreads over the boxes, and saveValues gathers the boxes
 * back into one call of SavePeakResult. The report takes only the request number.
 */
#include "resultlayouts/frmresultpeak.h"

#include "platform/compat/vbdates.h"
#include "platform/db/connection.h"
#include "resultlayouts/resultlayoutqueries.h"
#include "resultlayouts/resultlayoutrules.h"
#include "platform/forms/datebox.h"
#include "ui_frmresultpeak.h"

frmResultPeak::frmResultPeak(const openers::ResultWindowMembers& members)
    : ResultWindowFrame(members), ui(std::make_unique<Ui::frmResultPeak>()) {
    ui->setupUi(this);
    // Passes 0 where the other result windows pass their kind's value constant; the readings here
    // are filled by valuesLoaded instead.
    bindControls(0);
}

frmResultPeak::~frmResultPeak() = default;

QString frmResultPeak::valuesProcedure() const {
    return resultlayouts::queries::PeakResult;
}

void frmResultPeak::valuesLoaded(const db::Recordset& peak) {
    // With no stored peak row, the boxes keep what they hold.
    if (peak.isEmpty())
        return;
    showResultDate(peak.value(QStringLiteral("resultdate")));
    ui->txtHeight->setText(peak.text(QStringLiteral("Height")));
    ui->txtTrials_0->setText(peak.text(QStringLiteral("trial1")));
    ui->txtTrials_1->setText(peak.text(QStringLiteral("trial2")));
    ui->txtTrials_2->setText(peak.text(QStringLiteral("trial3")));
    showPulmonologist(peak.text(QStringLiteral("pulmonologist")));
}

void frmResultPeak::saveValues(db::Connection& c, bool update, const QString& user) {
    // Trials go in box order 0, 1, 2, and the pulmonologist is sent as the chosen code rather than
    // the name shown; peakValues orders the fields for the procedure.
    resultlayouts::PeakToSave p;
    p.update = update;
    p.requestNum = ui->txtRequestNum->text();
    p.resultDate = ui->txtResultDate->dateTime();
    p.trials = {ui->txtTrials_0->text(), ui->txtTrials_1->text(), ui->txtTrials_2->text()};
    p.pulmonologist = m_pulmonologist.code;
    p.user = user;
    p.height = ui->txtHeight->text();
    c.call(resultlayouts::queries::SavePeakResult, resultlayouts::peakValues(p));
}

QString frmResultPeak::resultDateText() const {
    // Read from the picker, so the text is always a well-formed date in hospital format.
    return compat::toHospitalText(ui->txtResultDate->dateTime());
}

void frmResultPeak::showResultDate(const QVariant& value) {
    // A value that doesn't parse leaves the picker's date as it was.
    if (const auto when = compat::parseDateTime(value.toString()))
        ui->txtResultDate->setDateTime(*when);
}

QWidget* frmResultPeak::startBox() const {
    // The first reading: never the doctor's name above the readings, which a key typed at once would replace.
    return ui->txtTrials_0;
}

QList<std::pair<forms::DateTimeBox*, QString>> frmResultPeak::typedTimes() const {
    return {{ui->txtResultDate, QStringLiteral("the result date")}};
}

QString frmResultPeak::reportPath() const {
    return QStringLiteral("\\Reports\\PrintResultPeak.RPT");
}

QVariantList frmResultPeak::reportParameters() const {
    return {m_members.PatRequestNum};
}

QString frmResultPeak::viewerTitle() const {
    return QStringLiteral("Peak Expiratory Flow Rate (PEFR) Result");
}
