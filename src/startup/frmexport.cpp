/*
 * Drives the monthly report's period prompt. The constructor wires the buttons and a key filter on
 * both date boxes, then Form_Load sets both dates to today. On OK the dialog checks the dates and
 * opens the monthly report with both dates as mm/dd/yyyy and the company name. It then offers the
 * report for export, closes, and shows the report.
 */
#include "startup/frmexport.h"

#include "common/artwork.h"
#include "common/hospitalsettings.h"
#include "common/sessionstate.h"
#include "platform/compat/vbdates.h"
#include "platform/forms/datebox.h"
#include "platform/forms/boundary.h"
#include "platform/forms/clock.h"
#include "platform/forms/msgbox.h"
#include "platform/reports/context.h"
#include "platform/reports/exporting.h"
#include "platform/reports/modmain.h"
#include "startup/reportlaunchersrules.h"
#include "ui_frmexport.h"

#include <QKeyEvent>

frmExport::frmExport() : ui(std::make_unique<Ui::frmExport>()) {
    ui->setupUi(this);
    ui->imgCalendar->setPixmap(artwork::icon(33).pixmap(32, 32));
    forms::on(ui->cmdOK, &QPushButton::clicked, this, &frmExport::cmdOK_Click);
    forms::on(ui->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The same filter serves both date boxes, so Enter and the apostrophe behave alike in each.
    for (QWidget* w : {static_cast<QWidget*>(ui->dtStart), static_cast<QWidget*>(ui->dtEnd)})
        w->installEventFilter(this);
    // Runs after setupUi, because it sets dates on the boxes that the form creates.
    Form_Load();
}

frmExport::~frmExport() = default;

void frmExport::Form_Load() {
    ui->dtStart->setDate(Clock::today());
    ui->dtEnd->setDate(Clock::today());
    ui->dtStart->setFocus();
}

// Enter in a date moves on to the next control; an apostrophe is never typed.
bool frmExport::eventFilter(QObject* watched, QEvent* event) {
    const bool eaten = forms::guardFilter([&] {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        // Returning true swallows the apostrophe before the date box sees it. Every other key
        // returns false and goes on to QDialog's filter.
        return key->text() == QLatin1String("'");
    });
    return eaten || QDialog::eventFilter(watched, event);
}

void frmExport::cmdOK_Click() {
    if (!forms::datesHeld({{ui->dtStart, QStringLiteral("the start date")}, {ui->dtEnd, QStringLiteral("the end date")}},
                          windowTitle()))
        return;
    const QDate start = ui->dtStart->date();
    const QDate end = ui->dtEnd->date();
    if (!launchers::isValidPeriod(start, end, Clock::today())) {
        forms::msgBox(QStringLiteral("Invalid Report Period..."), forms::Buttons::Ok, forms::Icon::None);
        return;
    }
    const QString path = reports::programFolder() + QStringLiteral("\\reports\\PulmoMonthly.rpt");
    const QString format = QStringLiteral("mm/dd/yyyy");
    const QString title = QStringLiteral("Pulmo Monthly Report");
    try {
        // The report reads its period as the monthly launcher hands it: first and last day, both included.
        modMain::OpenReport(path, launchers::reportDatabase(),
                            {compat::formatDate(start, format), compat::formatDate(end, format), settings().Company});
        // offerExport takes a reference, so with no current report the export offer is skipped,
        // but the dialog still closes and the report is still shown.
        if (reports::CurrentReport())
            reports::offerExport(*reports::CurrentReport(), reports::resolvePath(path));
        // If OpenReport throws, accept is never reached and the prompt stays open with the
        // message, so the user can pick another period.
        accept();
        modMain::ShowReport(true, title, false);
    } catch (const reports::ReportError& e) {
        forms::msgBox(e.message(), forms::Buttons::Ok, forms::Icon::Critical, title);
    }
}
