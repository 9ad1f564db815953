/*
 * A cash patient listing dialog that searches out-patients, walk-ins or in-patients and hands the
 * chosen patient to the request window (frmOutPatient), together with the exams already paid under
 * the reference it was opened with. open() first resets the dialog through Form_Load, then fills
 * the link's fields and shows it modally. Out- and in-patient searches go through the session's
 * radio search object and display the patient at once. Walk-ins are listed from the user
 * connection and passed on with Display. Each path that passes a patient on closes this dialog
 * before the request window's exec starts.
 */
#include "cashpatients/frmcashpatient.h"

#include "cashpatients/frmcashpatientqueries.h"
#include "cashpatients/frmcashpatientrules.h"
#include "cashpatients/frmoutpatient.h"
#include "cashpatients/frmoutpatientqueries.h"
#include "charging/clsloadexam.h"
#include "charging/paidreceiptnotice.h"
#include "charging/requestrules.h"
#include "charging/requestwindowqueries.h"
#include "common/commandrights.h"
#include "common/connections.h"
#include "common/sessionstate.h"
#include "common/sessiontrail.h"
#include "patients/formparts.h"
#include "patients/frmaddwalkin.h"
#include "platform/db/dberror.h"
#include "platform/forms/boundary.h"
#include "platform/forms/readablecolours.h"
#include "platform/forms/msgbox.h"
#include "suite/recordsetmodel.h"

#include "ui_frmcashpatient.h"

#include <QStyle>

namespace {

// Throws a DbError when the session holds no radio search object, so no caller dereferences a null
// one.
Feyland::clsRadioSearch& radioSearch() {
    const auto& search = session().RadioSearch;
    if (!search)
        throw db::DbError(QStringLiteral("The patient list is not available."));
    return *search;
}

} // namespace

frmCashPatient& frmCashPatient::instance() {
    // Created on first use and never deleted: each open() reuses it, so members such as
    // m_patientName and m_loaded carry over from one opening to the next.
    static frmCashPatient* window = new frmCashPatient;
    return *window;
}

frmCashPatient::frmCashPatient() : ui(std::make_unique<Ui::frmCashPatient>()) {
    ui->setupUi(this);
    forms::designedText(ui->lblPatientName, QColor(0, 0, 128));
    setWindowTitle(QStringLiteral("Cash Patient Listing"));
    resize(960, 500);
    bindList(ui->grdOutPatient, ui->lblListNotice, ui->txtName);
    forms::on(ui->cmdSearch, &QPushButton::clicked, this, &frmCashPatient::cmdSearch_Click);
    forms::on(ui->cboSearchBy, &QComboBox::currentIndexChanged, this, &frmCashPatient::cboSearchBy_Click);
    forms::on(ui->cmdAddNew, &QPushButton::clicked, this, &frmCashPatient::cmdAddNew_Click);
    forms::on(ui->cmdDisplay, &QPushButton::clicked, this, &frmCashPatient::cmdDisplay_Click);
    forms::on(ui->cmdClose, &QPushButton::clicked, this, &frmCashPatient::cmdClose_Click);
}

frmCashPatient::~frmCashPatient() = default;

void frmCashPatient::trail(const QString& text) const {
    SessionTrail().Update_LogFile(session().EmployeeCode, text);
}

void frmCashPatient::open(const CashLink& link) {
    // Form_Load's first search runs before the link's fields are set. Its search type is Walk In,
    // so it only lists rows; the reference is read later, when a patient is displayed.
    Form_Load();
    ui->txtAssessNum->setText(link.reference);
    ui->txtItemID->setText(link.itemId);
    ui->txtDescription->setText(link.description);
    ui->txtAmount->setText(link.amount);
    exec();
}

void frmCashPatient::Form_Load() {
    // Marks an opening whose close has yet to be logged and whose exam object has yet to be
    // released in done().
    m_loaded = true;
    ui->cmdAddNew->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    ui->cmdDisplay->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    ui->cmdClose->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    {
        // Signals are blocked while the list is refilled, so cboSearchBy_Click does not run on the
        // passing indexes.
        const QSignalBlocker quiet(ui->cboSearchBy);
        ui->cboSearchBy->clear();
        ui->cboSearchBy->addItems(
            {QStringLiteral("Out-Patient"), QStringLiteral("Walk In"), QStringLiteral("In-Patient")});
    }
    // After the refill the current text is "Out-Patient", so Add New starts disabled. The
    // setCurrentText below then changes the index with signals live, and cboSearchBy_Click enables
    // it.
    ui->cmdAddNew->setEnabled(ui->cboSearchBy->currentText() == u"Walk In");
    ui->cboSearchBy->setCurrentText(QStringLiteral("Walk In"));
    ui->lblPatientName->setText(m_patientName.trimmed());
    ui->txtName->setText(cashpatient::surnamePart(m_patientName));
    clearAnswer();
    trail(QStringLiteral("Open Cash Patient Listing Form; "));
    cmdSearch_Click();
}

void frmCashPatient::cboSearchBy_Click() {
    ui->cmdAddNew->setEnabled(ui->cboSearchBy->currentText() == u"Walk In");
}

void frmCashPatient::cmdSearch_Click() {
    const QString type = ui->cboSearchBy->currentText();
    // For these two types the grid is not refilled. When PatientListing returns false, nothing
    // more happens.
    if (type == u"Out-Patient" || type == u"In-Patient") {
        const bool inPatient = type == u"In-Patient";
        if (radioSearch().PatientListing(ui->txtName->text(), inPatient ? suite::InPatientList : suite::OutPatientList,
                                         true))
            DisplayRadioPatient(inPatient);
        return;
    }
    db::Recordset rs;
    {
        // The wait cursor covers only the query; it ends when the block closes.
        const formparts::WaitCursor wait;
        rs = common::userConnection().call(cashpatient::queries::kCashPatient, {ui->txtName->text()});
    }
    showAnswer(rs);
    selectFirstRow();
}

void frmCashPatient::cmdAddNew_Click() {
    frmAddWalkIn& registration = frmAddWalkIn::instance();
    registration.exec();
    // The list is searched again only when the registration made a new entry, so the new walk-in
    // shows in it.
    if (registration.NewEntry())
        cmdSearch_Click();
}

// The paid lines of the link's payment. An official receipt comes whole, as the request windows take it:
// every paid line no request has taken yet under its own department (a doctor's fee as one fee); any other
// payment brings the section's exams.
void frmCashPatient::fillPaidExams() {
    const QString reference = ui->txtAssessNum->text().trimmed();
    // With no reference the request window gets no paid exams and is not marked as a cash request.
    if (reference.isEmpty())
        return;
    QList<QStringList> rows;
    QList<qint64> paidLines;
    if (charging::isOfficialReceipt(reference)) {
        // The chosen patient's receipt of the number.
        db::Recordset rs = common::userConnection().call(requestwindowqueries::kGetCashExam,
                                                         {reference, frmOutPatient::instance().hospitalNumber()});
        for (; !rs.eof(); rs.moveNext()) {
            const QString department = rs.text(QStringLiteral("RevenueID")).trimmed();
            const QString code = rs.text(QStringLiteral("ItemID"));
            const double quantity = rs.value(QStringLiteral("Quantity")).toDouble();
            const double amount = rs.value(QStringLiteral("Amount")).toDouble();
            QString classification;
            // Only lines of the session's own department load their exam to get a classification;
            // any other line has an empty one.
            if (department == session().DeptRevenueID) {
                charging::clsLoadExam& exam = charging::LoadExamObj();
                exam.LoadExam(code);
                classification = exam.Classification();
            }
            // The unit price is the amount over the quantity: 900 for 3 gives 300. A quantity of 0
            // keeps the amount as the price instead of dividing by zero.
            rows << cashpatient::paidExamRow(department, code, rs.text(QStringLiteral("Exam")),
                                             quantity != 0 ? amount / quantity : amount,
                                             rs.value(QStringLiteral("Quantity")), amount, classification);
            // paidLines runs in step with rows: the AssessID of each row added.
            paidLines << rs.value(QStringLiteral("AssessID")).toLongLong();
        }
        // Called once after every line is read, with the same reference and hospital number as the
        // query.
        charging::paidreceipt::sayLeftOut(common::userConnection(), reference,
                                          frmOutPatient::instance().hospitalNumber(), QString());
    } else {
        db::Recordset rs = common::userConnection().call(cashrequest::queries::kListOutExams,
                                                         {reference, frmOutPatient::instance().hospitalNumber()});
        for (; !rs.eof(); rs.moveNext()) {
            const QString code = rs.text(QStringLiteral("Code"));
            // The exam object is shared and reloaded for each line, so its Classification is read
            // right after LoadExam, before the next line replaces it.
            charging::clsLoadExam& exam = charging::LoadExamObj();
            exam.LoadExam(code);
            rows << cashpatient::paidExamRow(session().DeptRevenueID, code, rs.text(QStringLiteral("Description")),
                                             rs.value(QStringLiteral("Price")), rs.value(QStringLiteral("Quantity")),
                                             rs.value(QStringLiteral("Amount")), exam.Classification());
        }
    }
    frmOutPatient& request = frmOutPatient::instance();
    request.fillPaidExams(reference, rows, paidLines);
    // Set even when no rows came back for a non-empty reference.
    request.setCashRequest(true);
}

void frmCashPatient::DisplayRadioPatient(bool inPatient) {
    const Feyland::clsRadioSearch& search = radioSearch();
    frmOutPatient& request = frmOutPatient::instance();
    request.load();
    // fillPaidExams looks the payment up by the request window's hospital number, so it runs after
    // fillPatient.
    request.fillPatient(cashpatient::fromRadioPatient(inPatient ? search.Inpatient : search.Outpatient, inPatient));
    fillPaidExams();
    // This dialog is closed, and done() runs, before the request window's modal loop starts.
    reject();
    request.exec();
}

void frmCashPatient::cmdDisplay_Click() {
    // A road of In-Patient Request Entry (through the in-patient list): its right is asked at every use.
    if (!commands::mayStill(commands::Command::InPatientRequest, QStringLiteral("open the patient's requests")))
        return;
    const QModelIndex current = ui->grdOutPatient->currentIndex();
    // Refuses an empty list, a grid with no current cell, and a row whose first cell is empty.
    if (model()->rowCount() == 0 || !current.isValid() || chosenCell(0).isEmpty()) {
        forms::msgBox(QStringLiteral("Select a name first!"), forms::Buttons::Ok, forms::Icon::Exclamation,
                      QStringLiteral("Outpatient Listing"));
        return;
    }
    frmOutPatient& request = frmOutPatient::instance();
    request.load();
    // A patient is filled and paid exams are loaded only for a walk-in row; for the other types
    // the request window opens only loaded.
    if (ui->cboSearchBy->currentText() == u"Walk In") {
        QStringList cells;
        // The first twelve cells of the chosen row, columns 0 to 11, in the order fromWalkInRow
        // reads them.
        for (int c = 0; c < 12; ++c)
            cells << chosenCell(c);
        request.fillPatient(cashpatient::fromWalkInRow(cells));
        fillPaidExams();
    }
    trail(QStringLiteral("Click Display and Exit Cash Patient Listing Form; "));
    reject();
    request.exec();
}

void frmCashPatient::cmdClose_Click() {
    trail(QStringLiteral("Exit Cash Patient Listing Form; "));
    reject();
}

void frmCashPatient::searchBoxEnter() {
    // Enter in the name box runs the search again.
    cmdSearch_Click();
}

void frmCashPatient::gridChosen() {
    // Choosing a row in the grid acts as Display, rights check included.
    cmdDisplay_Click();
}

// Every closing writes its line and lets the shared exam object go (the next use makes a fresh one).
void frmCashPatient::done(int r) {
    // Clearing m_loaded first makes the log line and the release of the exam object happen once
    // per opening, even if done() runs again.
    if (m_loaded) {
        m_loaded = false;
        forms::guard([&] {
            trail(QStringLiteral("Exit Cash Patient Listing Form; "));
            charging::releaseLoadExamObj();
        });
    }
    // The base close runs whether or not the dialog was loaded.
    PatientListWindow::done(r);
}
