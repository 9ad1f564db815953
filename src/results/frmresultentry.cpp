/*
 * Runs the result work list. A search, by button, by Enter in the text or by Refresh, asks
 * resultentry::listCall for the procedure that fits the session's CancelMode, the search kind and
 * the text. It shows the rows and remembers that call in m_listedBy. Process, by button or by
 * choosing a grid row, asks again for the mode's right and, for the client YOP, a delete-password
 * approval. It then hands the highlighted request's columns to the request-cancellation opener or
 * to ResultWindowSwitch. After either, rereadList runs the remembered call again, so the list
 * shows what changed.
 */
#include "results/frmresultentry.h"

#include "common/commandrights.h"
#include "common/connections.h"
#include "common/frmdeletepassword.h"
#include "common/openers.h"
#include "common/sessionstate.h"
#include "platform/forms/boundary.h"
#include "results/frmresultentryqueries.h"
#include "results/frmresultentryrules.h"
#include "results/resultparts.h"
#include "results/resultswitch.h"
#include "ui_frmresultentry.h"

#include "suite/recordsetmodel.h"

#include <QComboBox>

void frmResultEntry::showModal() {
    frmResultEntry w;
    w.Form_Load();
    w.exec();
}

frmResultEntry::frmResultEntry() : ui(std::make_unique<Ui::frmResultEntry>()) {
    ui->setupUi(this);
    ui->tlbbtnSearch->setIcon(results::searchIcon());
    bindList(ui->mfgrdPatient, ui->lblListNotice, ui->txtTextSearch);
    setListNoun(QStringLiteral("requests"));
    // Choosing a search kind sends the user on to the text.
    forms::on(ui->cboSearchBy, &QComboBox::activated, this, [this] {
        if (ui->txtTextSearch->isVisible())
            ui->txtTextSearch->setFocus();
    });
    forms::on(ui->tlbbtnSearch, &QToolButton::clicked, this, &frmResultEntry::tlbbtnSearch_Click);
    forms::on(ui->cmdRefresh, &QPushButton::clicked, this, &frmResultEntry::cmdRefresh_Click);
    forms::on(ui->cmdProcess, &QPushButton::clicked, this, &frmResultEntry::cmdProcess_Click);
    forms::on(ui->cmdClose, &QPushButton::clicked, this, &frmResultEntry::cmdClose_Click);
}

frmResultEntry::~frmResultEntry() = default;

void frmResultEntry::Form_Load() {
    move(0, 0);
    results::trail(QStringLiteral("Open Process Entry (List of Patient) Form; "));
    LoadPatients();
    // The list opens for a name: the keyboard starts in the search text.
    ui->txtTextSearch->setFocus(Qt::OtherFocusReason);
}

void frmResultEntry::LoadPatients() {
    ui->cboSearchBy->clear();
    ui->cboSearchBy->addItems(resultentry::searchByItems());
    ui->cboSearchBy->setCurrentIndex(0);
}

void frmResultEntry::done(int result) {
    // The flag lets the exit line be written to the trail at most once per window, however often
    // done is reached.
    if (!m_unloaded) {
        m_unloaded = true;
        results::trail(QStringLiteral("Exit Process Entry (List of Patient) Form; "));
    }
    PatientListWindow::done(result);
}

void frmResultEntry::tlbbtnSearch_Click() {
    const auto call =
        resultentry::listCall(session().CancelMode, ui->cboSearchBy->currentText(), ui->txtTextSearch->text());
    // No call means the mode and kind have no list, for example a charge-slip search outside
    // CancelMode.
    if (!call) {
        results::message(resultentry::noListByChargeSlipText());
        return;
    }
    common::sharedConnection().setCursorLocation(3);
    db::Recordset rows;
    {
        const results::WaitCursor busy;
        rows = common::sharedConnection().call(call->procedure, call->values);
    }
    if (rows.isEmpty()) {
        // The grid keeps what it showed, and Process still acts on the highlighted row.
        results::message(QStringLiteral("No Patient Found."));
        ui->txtTextSearch->clear();
        if (ui->txtTextSearch->isVisible())
            ui->txtTextSearch->setFocus();
        return;
    }
    // m_listedBy changes only after a non-empty answer, so after a failed search the reread still
    // uses the earlier search.
    m_listedBy = call;
    model()->setHeaders({});
    showAnswer(rows);
    selectFirstRow();
    ui->cmdProcess->setEnabled(true);
    setColumnWidths();
}

void frmResultEntry::setColumnWidths() {
    for (int c = 0; c < model()->columnCount(); ++c) {
        // A column for which columnWidth gives nothing keeps its current width.
        if (const auto twips = resultentry::columnWidth(c))
            setColumnTwips(c, *twips);
    }
}

// What Process did (a result saved, a request cancelled), or found done elsewhere, changes what the list
// holds: it is read again with the search that filled it, standing near the row the user was on.
void frmResultEntry::rereadList() {
    // There is nothing to reread before the first successful search, or once the window is hidden.
    if (!m_listedBy || !isVisible())
        return;
    // The row is taken before the new answer replaces the model.
    const int row = grid()->currentIndex().row();
    db::Recordset rows;
    {
        const results::WaitCursor busy;
        rows = common::sharedConnection().call(m_listedBy->procedure, m_listedBy->values);
    }
    showAnswer(rows);
    setColumnWidths();
    if (model()->rowCount() > 0) {
        // Example: standing on row 7 when the reread returns 5 rows, qBound puts the cursor on row
        // 4. An empty answer selects no row.
        const int at = qBound(0, row, model()->rowCount() - 1);
        grid()->setCurrentIndex(model()->index(at, 0));
        grid()->selectRow(at);
    }
}

void frmResultEntry::cmdRefresh_Click() {
    results::trail(QStringLiteral("Click Refresh; "));
    tlbbtnSearch_Click();
}

void frmResultEntry::cmdProcess_Click() {
    // Before a search the grid holds no request: there is nothing to process.
    if (model()->columnCount() <= resultentry::kIdNumColumn || chosenCell(resultentry::kRequestNumColumn).isEmpty())
        return;
    // The list stays open from one request to the next: its mode's right is asked at every press.
    if (session().CancelMode ? !commands::mayStill(commands::Command::RequestCancellation,
                                                   QStringLiteral("open the request's cancellation"))
                             : !commands::mayStill(commands::Command::ResultEntry,
                                                   QStringLiteral("open the request's result window")))
        return;
    // Only the client named YOP must pass the delete-password dialog; a refusal stops before any
    // request is read.
    if (settings().ClientName == u"YOP") {
        frmDeletePassword& approval = frmDeletePassword::instance();
        approval.exec();
        if (!approval.OKProceed())
            return;
    }
    const QString hospNum = chosenCell(resultentry::kHospNumColumn);
    const QString idNum = chosenCell(resultentry::kIdNumColumn);
    const QString requestNum = chosenCell(resultentry::kRequestNumColumn);
    // CancelMode is read here, after the right and approval checks, not once when the window
    // opened.
    if (session().CancelMode)
        processCancellation(hospNum, idNum, requestNum);
    else
        processResultEntry(requestNum);
}

void frmResultEntry::processCancellation(const QString& hospNum, const QString& idNum, const QString& requestNum) {
    // The request is handed on only while its status is still X. Any other status, as after a
    // cancellation elsewhere, gives a message and a reread.
    const db::Recordset request = common::sharedConnection().open(resultentry::queries::RequestWithStatus.sql,
                                                                  {requestNum.trimmed(), QStringLiteral("X")});
    if (request.isEmpty()) {
        results::message(QStringLiteral("No data found."));
        rereadList();
        return;
    }
    // The chosen columns reach the cancellation window through the opener's members before the
    // modal show. The list is reread once that window closes, whatever it did.
    auto& cancel = openers::requestCancel();
    cancel.members().PatHospNum = hospNum;
    cancel.members().PatIdNum = idNum;
    cancel.members().PatRequestNum = requestNum;
    cancel.show(openers::Showing::Modal);
    rereadList();
}

void frmResultEntry::processResultEntry(const QString& requestNum) {
    // The re-read request goes to ResultWindowSwitch as it is, empty or not.
    const db::Recordset request =
        common::sharedConnection().open(resultentry::queries::RequestWithStatus.sql, {requestNum, QStringLiteral("X")});
    ResultWindowSwitch::runForResultEntry(request);
    results::trail(QStringLiteral("Click Process; "));
    rereadList();
}

void frmResultEntry::cmdClose_Click() {
    results::trail(QStringLiteral("Click Close; "));
    // Closing goes through reject and so through done, which writes the exit trail.
    reject();
}
