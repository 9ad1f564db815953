/*
 * A modal options dialog whose only output is the session's report values. Form_Load sets both
 * dates to today and fills the exam list. Ticking the option shows the exam frame and records the
 * per-exam flag. Each of the five buttons checks the dates, except Exit, then writes every value
 * and closes. Exit, Esc and the close box all leave ReportStartDate as dateentry::Cancelled.
 */
#include "admin/frmdailyreport.h"

#include "admin/adminrules.h"
#include "admin/frmdailyreportqueries.h"
#include "common/connections.h"
#include "common/frmdateentryrules.h"
#include "common/sessionstate.h"
#include "platform/forms/datebox.h"
#include "platform/forms/boundary.h"
#include "platform/forms/clock.h"
#include "ui_frmdailyreport.h"

#include <QLineEdit>
#include <QPushButton>

void frmDailyReport::showModal() {
    frmDailyReport w;
    // A list that cannot be read is said once; the options work on with an empty list.
    forms::guard([&w] { w.Form_Load(); });
    w.exec();
}

frmDailyReport::frmDailyReport() : ui(std::make_unique<Ui::frmDailyReport>()) {
    ui->setupUi(this);
    ui->fraProcedure->setVisible(false);
    ui->cboProcedure->setEditText(dailyreport::kListCaption);
    forms::on(ui->chkOption, &QCheckBox::clicked, this, [this] { chkOption_Click(); });
    const QList<QPushButton*> buttons{ui->cmdOptions_0, ui->cmdOptions_1, ui->cmdOptions_2, ui->cmdOptions_3,
                                      ui->cmdOptions_4};
    // Button i reports patient group i: cmdOptions_0 gives "0" and cmdOptions_4, the Exit button,
    // gives "4".
    for (int i = 0; i < buttons.size(); ++i)
        forms::on(buttons[i], &QPushButton::clicked, this, [this, i] { cmdOptions_Click(i); });
}

frmDailyReport::~frmDailyReport() = default;

void frmDailyReport::Form_Load() {
    ui->dtpReportDate->setDate(Clock::today());
    ui->dtpEndDate->setDate(Clock::today());
    Show_PulmoExam();
}

void frmDailyReport::Show_PulmoExam() {
    db::Recordset rs = common::userConnection().call(dailyreport::queries::kExams);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        ui->cboProcedure->addItem(
            dailyreport::examItem(rs.text(QStringLiteral("ItemID")), rs.text(QStringLiteral("ItemName"))));
    // The list keeps its caption until the user picks or types.
    ui->cboProcedure->setCurrentIndex(-1);
    ui->cboProcedure->setEditText(dailyreport::kListCaption);
}

void frmDailyReport::chkOption_Click() {
    const bool ticked = ui->chkOption->isChecked();
    ui->fraProcedure->setVisible(ticked);
    // The flag reaches the session at once, before any button closes the dialog.
    session().ReportPerExam = dailyreport::perExam(ticked);
}

void frmDailyReport::cmdOptions_Click(int index) {
    // Exit skips the date check, so the dialog can be left whatever the date boxes hold.
    if (index != dailyreport::kExitButton &&
        !forms::datesHeld({{ui->dtpReportDate, QStringLiteral("the start date")},
                           {ui->dtpEndDate, QStringLiteral("the end date")}},
                          windowTitle()))
        return;
    SessionState& s = session();
    // Start and end are taken from the range dateentry::accepted builds from the two dates, not
    // read from the boxes directly.
    const dateentry::Range range = dateentry::accepted(ui->dtpReportDate->date(), ui->dtpEndDate->date());
    s.ReportStartDate = range.start;
    s.ReportEndDate = range.end;
    s.ReportPatientGroup = QString::number(index);
    s.ReportExamCode = dailyreport::examCode(ui->cboProcedure->currentText());
    s.ReportPerExam = dailyreport::perExam(ui->chkOption->isChecked());
    if (index == dailyreport::kExitButton)
        s.ReportStartDate = dateentry::Cancelled;
    accept();
}

void frmDailyReport::reject() {
    session().ReportStartDate = dateentry::Cancelled;
    QDialog::reject();
}
