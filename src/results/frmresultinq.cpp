/*
 * A modal list of one patient's saved results. Form_Load fills it from the SavedResults procedure,
 * using the hospital number and cash flag that the opener puts in the static Members before
 * calling showModal. Choosing a row (the button, a double-click or Enter) copies the row's
 * transaction-number cell into Members::Requestnum. It then goes through tlbView_Click, which
 * checks the inquiry right before passing that number to the result window switch. Next Patient
 * and Exit both just reject the dialog.
 */
#include "results/frmresultinq.h"

#include "common/commandrights.h"

#include "common/connections.h"
#include "common/sessionstate.h"
#include "platform/forms/boundary.h"
#include "results/resultinquiryqueries.h"
#include "results/resultinquiryrules.h"
#include "results/resultparts.h"
#include "results/resultswitch.h"
#include "suite/listkeys.h"
#include "suite/recordsetmodel.h"
#include "ui_frmresultinq.h"

#include <QHeaderView>

// A function-local static shared by every opening, so the opener's values and the chosen request
// outlast each dialog.
frmResultInq::Members& frmResultInq::members() {
    static Members m;
    return m;
}

void frmResultInq::showModal() {
    frmResultInq w;
    if (w.Form_Load())
        w.exec();
}

frmResultInq::frmResultInq() : ui(std::make_unique<Ui::frmResultInq>()) {
    ui->setupUi(this);
    ui->ssdbgrdExams->verticalHeader()->hide();
    forms::on(ui->cmdProcess, &QPushButton::clicked, this, &frmResultInq::cmdProcess_Click);
    forms::on(ui->ssdbgrdExams, &QTableWidget::cellDoubleClicked, this, &frmResultInq::cmdProcess_Click);
    suite::chooseOnEnter(ui->ssdbgrdExams, [this] { cmdProcess_Click(); });
    forms::on(ui->tlbView, &QToolButton::clicked, this, &frmResultInq::tlbView_Click);
    forms::on(ui->tlbNextPatient, &QToolButton::clicked, this, &frmResultInq::tlbNextPatient_Click);
    forms::on(ui->cmdExit, &QPushButton::clicked, this, &frmResultInq::cmdExit_Click);
}

frmResultInq::~frmResultInq() = default;

bool frmResultInq::Form_Load() {
    move(0, 0);
    Members& m = members();
    // A new patient's list: "View Exams" must not open the result chosen for an earlier one.
    m.Requestnum.clear();
    db::Recordset rows =
        common::sharedConnection().call(resultinquiry::queries::SavedResults, {m.CashPatient, m.PatHospNum});
    if (rows.isEmpty())
        return false;
    rows.moveFirst();
    ui->txtLname->setText(rows.text(QStringLiteral("last name")));
    ui->txtFname->setText(rows.text(QStringLiteral("first name")));
    ui->txtMname->setText(rows.text(QStringLiteral("middle name")));
    ui->txtHospNum->setText(m.PatHospNum);
    // Age and sex come from the patient master only for a non-cash patient and only when a patient
    // search object exists. Otherwise those boxes keep what the form gave them.
    if (m.CashPatient != u"Y" && session().PatientSearch) {
        suite::clsPatientMaster& master = session().PatientSearch->PatientMaster();
        if (master.LoadPatient(m.PatHospNum)) {
            ui->txtAge->setText(master.Age());
            ui->txtSex->setText(master.Sex());
        }
    }

    QTableWidget* grid = ui->ssdbgrdExams;
    grid->setHorizontalHeaderLabels(resultinquiry::examHeader());
    const QList<int> widths = resultinquiry::examColumnTwips();
    for (int c = 0; c < widths.size(); ++c)
        grid->setColumnWidth(c, suite::twipsToPixels(this, widths[c]));
    const QStringList fields = resultinquiry::examFields();
    // Grid column 0 is left empty: field f goes to column f + 1. Field 1 is formatted as a date
    // through shownDate; every other field is taken as text.
    grid->setRowCount(rows.recordCount());
    for (int r = 0; r < rows.recordCount(); ++r) {
        rows.moveTo(r);
        for (int f = 0; f < fields.size(); ++f) {
            const QString text = f == 1 ? results::shownDate(rows.value(fields[f])) : rows.text(fields[f]);
            grid->setItem(r, f + 1, new QTableWidgetItem(text));
        }
    }
    // A current cell lets Enter or Select Exam act without a click first. Without one, currentRow
    // is -1 and cmdProcess_Click returns at once.
    if (grid->rowCount() > 0)
        grid->setCurrentCell(0, resultinquiry::kTransNoColumn);
    // The keyboard starts in the list, where Enter opens the result it stands on.
    grid->setFocus();
    return true;
}

void frmResultInq::cmdProcess_Click() {
    QTableWidget* grid = ui->ssdbgrdExams;
    const int row = grid->currentRow();
    if (row < 0)
        return;
    const QTableWidgetItem* cell = grid->item(row, resultinquiry::kTransNoColumn);
    // A missing cell stores an empty request number rather than keeping the one chosen before.
    members().Requestnum = cell ? cell->text() : QString();
    tlbView_Click();
}

// The list stays open for the next choice: the inquiry's right is asked at every press that opens a result.
void frmResultInq::tlbView_Click() {
    if (!commands::mayStill(commands::Command::ResultInquiry, QStringLiteral("open the result")))
        return;
    ResultWindowSwitch::runForInquiry(members().Requestnum);
}

void frmResultInq::tlbNextPatient_Click() {
    reject();
}

void frmResultInq::cmdExit_Click() {
    reject();
}
