/*
 * Lays out the fifteen-value window for one site on the shared form. The constructor captions all
 * fifteen rows, hides rows 10 to 13, adds a Range heading over each half of the grid, and adds a
 * collection time picker to the request grid. The picker starts at the server's time for a new
 * request and takes the stored TimeCollect when values exist. It is then saved with the values
 * through fifteenValuesWithCollection in place of the base save. The pulmonologist guard is the
 * base's, and only its texts are this site's.
 */
#include "siteresults/frmresult_pxn.h"

#include "platform/db/connection.h"
#include "platform/forms/datebox.h"
#include "results/frmresultver3queries.h"
#include "siteresults/siteresultparts.h"
#include "siteresults/siteresultrules.h"
#include "ui_frmresult_qvlb.h"

#include <QGridLayout>
#include <QLabel>

namespace {
// The rows laid out but never shown (their boxes are still loaded and saved).
constexpr int kFirstHidden = 10;
// The range is inclusive: rows 10, 11, 12 and 13, which hold O2 Supp, iCa, Hct and Hb*(via Hct);
// row 14, O2 Supplementation, stays shown.
constexpr int kLastHidden = 13;
} // namespace

frmResult_PXN::frmResult_PXN(const openers::ResultWindowMembers& members) : FifteenValueWindow(members) {
    const QStringList parameters{"T.V.", "R.R",     "FI O2",   "PH",  "PCO2", "PO2",  "HCO3", "TCO2", "B.E.", "O2 Sat.",
                                 "O2 Supp", "iCa", "Hct", "Hb*(via Hct)", "O2 Supplementation"};
    const QStringList ranges{"",        "",       "",       "7.35-7.45", "35-45", "80-100", "21-28", "23-30",
                             "(-2)-(+2)", "80-100%", "mmol/L", "mmol/L", "%PCV",  "g/dL",   ""};
    for (int i = 0; i < parameters.size(); ++i)
        setCaptions(i, parameters[i], ranges[i]);
    for (int i = kFirstHidden; i <= kLastHidden; ++i) {
        for (const QString& name : {QStringLiteral("lblEntry_%1"), QStringLiteral("txtEntry_%1"),
                                    QStringLiteral("lblUnit_%1")})
            findChild<QWidget*>(name.arg(i))->setVisible(false);
    }
    for (int half = 0; half < 2; ++half) {
        auto* heading = new QLabel(QStringLiteral("Range"), ui->tabResults);
        heading->setObjectName(QStringLiteral("lblRangeHead_%1").arg(half));
        // There is one heading per half, on row 0 at column 2 for the left half and column 5 for
        // the right.
        ui->layResults->addWidget(heading, 0, half == 0 ? 2 : 5);
    }
    auto* caption = new QLabel(QStringLiteral("Time of  Collection"), this);
    caption->setObjectName(QStringLiteral("Label3_3"));
    m_txtTimeCollect = new forms::DateTimeBox(this);
    m_txtTimeCollect->setObjectName(QStringLiteral("txtTimeCollect"));
    m_txtTimeCollect->setDisplayFormat(QStringLiteral("MM/dd/yyyy hh:mm AP"));
    // The picker stays blank until requestLoaded or valuesLoaded sets it.
    siteresults::startUnset(m_txtTimeCollect);
    ui->layRequest->addWidget(caption, 3, 2);
    ui->layRequest->addWidget(m_txtTimeCollect, 3, 3);
    m_txtTimeCollect->installEventFilter(this);
}

void frmResult_PXN::setUpTabs() {
    // Tab 1 holds the interpretation and is captioned Impression here.
    ui->sstbResultEntry->setTabText(1, QStringLiteral("Impression"));
}

void frmResult_PXN::requestLoaded(const db::Recordset& request) {
    // A new result starts with the collection time at the server's clock.
    siteresults::setTime(m_txtTimeCollect, request.value(QStringLiteral("Server Date")));
}

void frmResult_PXN::valuesLoaded(const db::Recordset& values) {
    // The base call keeps the header's interpretation; the collection time is added only when a
    // values row exists.
    FifteenValueWindow::valuesLoaded(values);
    if (!values.isEmpty())
        siteresults::setTime(m_txtTimeCollect, values.value(QStringLiteral("TimeCollect")));
}

void frmResult_PXN::saveValues(db::Connection& c, bool update, const QString& user) {
    // A time never set (a stored result without one) goes as an empty time.
    c.call(resultver3::queries::SaveValues,
           siteresults::fifteenValuesWithCollection(fifteenToSave(update, user), m_txtTimeCollect->dateTime()));
}

QList<std::pair<forms::DateTimeBox*, QString>> frmResult_PXN::typedTimes() const {
    return {{m_txtTimeCollect, QStringLiteral("the time of collection")}};
}

QString frmResult_PXN::guardText(bool printing) const {
    // This site has its own texts for Save and Print in place of the shared pulmonologist message,
    // and the base guardPassed still decides when one shows.
    return printing ? siteresults::pxnPrintGuardText() : siteresults::pxnSaveGuardText();
}

QString frmResult_PXN::reportPath() const {
    return QStringLiteral("\\Reports\\Pulmo_PrintResult.rpt");
}

QString frmResult_PXN::viewerTitle() const {
    return QStringLiteral("ABG ANALYSIS RESULT");
}
