/*
 * Shows and saves the NOREB blood gas result. The constructor finds the oxygen-device check boxes
 * by name, in index order. Loading lets the frame fill the shared values, then sets the diagnosis
 * and ticks the boxes from the stored check-state text. Saving adds each box's state in that same
 * order, and the diagnosis, to the shared values, and sends them through the common save procedure
 * in the NOREB order.
 */
#include "resultlayouts/frmresultver2.h"

#include "common/sessionstate.h"
#include "platform/db/connection.h"
#include "platform/forms/layoutfit.h"
#include "resultlayouts/resultlayoutrules.h"
#include "results/frmresultver3queries.h"
#include "results/frmresultver3rules.h"
#include "ui_frmresultver2.h"

#include <QCheckBox>

frmResultVer2::frmResultVer2(const openers::ResultWindowMembers& members)
    : ResultWindowFrame(members), ui(std::make_unique<Ui::frmResultVer2>()) {
    ui->setupUi(this);
    forms::closeUpRows(this);
    bindControls(resultlayouts::kNorebValues);
    // Box i is named chkABG_i, so list position i matches state i in the stored text.
    for (int i = 0; i < resultlayouts::kNorebChecks; ++i)
        m_checks << findChild<QCheckBox*>(QStringLiteral("chkABG_%1").arg(i));
}

frmResultVer2::~frmResultVer2() = default;

void frmResultVer2::LoadCheckStates(const QString& states) {
    // Exactly as many flags as boxes are asked for, so ticked[i] lines up with m_checks[i].
    const QList<bool> ticked = resultver3::readCheckStates(states, int(m_checks.size()));
    for (int i = 0; i < m_checks.size(); ++i)
        m_checks[i]->setChecked(ticked[i]);
}

void frmResultVer2::valuesLoaded(const db::Recordset& values) {
    ResultWindowFrame::valuesLoaded(values);
    // The frame fills the shared values first; an empty row stops here and leaves the diagnosis
    // and boxes unchanged.
    if (values.isEmpty())
        return;
    ui->txtDiagnosis->setText(values.text(QStringLiteral("Diagnosis")));
    LoadCheckStates(values.text(QStringLiteral("ABG")));
}

void frmResultVer2::saveValues(db::Connection& c, bool update, const QString& user) {
    resultlayouts::ValuesToSave v = valuesToSave(update, user);
    // Appended in the same index order LoadCheckStates reads, so a saved result loads back with
    // the same boxes ticked.
    for (const QCheckBox* box : std::as_const(m_checks))
        v.checks << box->isChecked();
    v.diagnosis = ui->txtDiagnosis->text();
    c.call(resultver3::queries::SaveValues, resultlayouts::norebEntryValues(v));
}

QString frmResultVer2::reportPath() const {
    return QStringLiteral("\\Reports\\Pulmo_PrintResult.RPT");
}

QVariantList frmResultVer2::reportParameters() const {
    return {m_members.PatRequestNum, settings().Company, settings().Address1, QStringLiteral("RESPIRATORY CARE SECTION"),
            QStringLiteral("Arterial Blood Gas Result")};
}

QString frmResultVer2::viewerTitle() const {
    return QStringLiteral("Arterial Blood Gas Official Result");
}
