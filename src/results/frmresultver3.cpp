/*
 * Builds and loads the arterial blood gas result window. The constructor gathers the numbered
 * value boxes and check boxes, sends every line edit's events through the window's filter and
 * marks the window dirty on user edits. Form_Load fills the patient header and then either the
 * stored result or the new request's details, shows the technician and clears the dirty flag.
 * Doctor look-ups and key handling go through shared results helpers, and done() asks before
 * closing over unsaved changes. Save and print read the same working fields (m_itemId,
 * m_patientType, m_doctor, m_read).
 */
#include "results/frmresultver3.h"

#include "common/connections.h"
#include "common/openers.h"
#include "common/sessionstate.h"
#include "platform/compat/vbdates.h"
#include "platform/forms/boundary.h"
#include "platform/forms/clock.h"
#include "platform/forms/layoutfit.h"
#include "platform/forms/msgbox.h"
#include "results/frmresultver3queries.h"
#include "results/frmresultver3rules.h"
#include "results/resultparts.h"
#include "results/resultwindowparts.h"
#include "ui_frmresultver3.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QTimer>

void frmResultVer3::showModal(const openers::ResultWindowMembers& members) {
    frmResultVer3 w(members);
    w.Form_Load();
    w.exec();
}

frmResultVer3::frmResultVer3(const openers::ResultWindowMembers& members)
    : ui(std::make_unique<Ui::frmResultVer3>()), m_members(members) {
    ui->setupUi(this);
    forms::closeUpRows(this, 1, 4);
    // The form must hold txtEntry_0 to txtEntry_(kValueCount-1) and chkABG_0 to
    // chkABG_(kCheckCount-1). The lists are later indexed by position with no null checks.
    for (int i = 0; i < resultver3::kValueCount; ++i)
        m_entries << findChild<QLineEdit*>(QStringLiteral("txtEntry_%1").arg(i));
    for (int i = 0; i < resultver3::kCheckCount; ++i)
        m_checks << findChild<QCheckBox*>(QStringLiteral("chkABG_%1").arg(i));

    // The window sees every key first (the doctor box, Enter in a value box). The display-only
    // boxes take no part in the keyboard's walk.
    for (QLineEdit* box : findChildren<QLineEdit*>()) {
        // Installed on every line edit, read-only ones included, so eventFilter sees their focus
        // and key events before the boxes do.
        box->installEventFilter(this);
        if (box->isReadOnly())
            box->setFocusPolicy(Qt::ClickFocus);
    }
    ui->txtResult->installEventFilter(this);
    // Anything the user changes counts for the close question.
    for (QLineEdit* box : {ui->txtResultDate, ui->txtDoctor, ui->txtPulmonologist, ui->txtCaseNum})
        forms::on(box, &QLineEdit::textEdited, this, [this] { markDirty(); });
    for (QLineEdit* box : std::as_const(m_entries))
        forms::on(box, &QLineEdit::textEdited, this, [this] { markDirty(); });
    for (QCheckBox* box : std::as_const(m_checks))
        forms::on(box, &QCheckBox::clicked, this, [this] { markDirty(); });
    // Unlike textEdited and clicked, textChanged also fires on setPlainText during loading. This
    // is why Form_Load resets m_isDirty after the load.
    forms::on(ui->txtResult, &QPlainTextEdit::textChanged, this, [this] { markDirty(); });

    forms::on(ui->cmdSave, &QPushButton::clicked, this, &frmResultVer3::cmdSave_Click);
    forms::on(ui->cmdPrint, &QPushButton::clicked, this, &frmResultVer3::cmdPrint_Click);
    forms::on(ui->cmdPrintOnly, &QPushButton::clicked, this, &frmResultVer3::cmdPrintOnly_Click);
    forms::on(ui->cmdCancel, &QPushButton::clicked, this, &frmResultVer3::cmdCancel_Click);
    forms::on(ui->cmdDoctor, &QToolButton::clicked, this, &frmResultVer3::cmdDoctor_Click);
    forms::on(ui->cmdPulmonologist, &QToolButton::clicked, this, &frmResultVer3::cmdPulmonologist_Click);
    forms::on(ui->cmdListInterpretations, &QPushButton::clicked, this, &frmResultVer3::cmdListInterpretations_Click);
}

frmResultVer3::~frmResultVer3() = default;

void frmResultVer3::Form_Load() {
    ui->txtUserName->clear();
    // The current user's code when a user object exists, otherwise the session's code.
    // loadStoredResult replaces it with the stored RT code when values exist, and showTechnician
    // shows whichever code is held.
    m_technicianCode = session().CurrentUser ? session().CurrentUser->employeecode() : session().EmployeeCode;
    move(0, 0);
    loadPatientHeader();
    if (m_members.ShowRecord)
        loadStoredResult();
    else
        loadNewResult();
    results::trail(QStringLiteral("Open Result Entry Form; "));
    showTechnician();
    // What the load put in the boxes is no change of the user's.
    m_isDirty = false;
    // The interpretation box when the layout shows it, else the first value.
    if (ui->txtResult->isVisibleTo(this))
        ui->txtResult->setFocus();
    else
        m_entries.first()->setFocus();
}

void frmResultVer3::loadPatientHeader() {
    results::loadPatientHeader({ui->txtHospNum, ui->txtLname, ui->txtFname, ui->txtMname, ui->txtAge, ui->txtBdate,
                                ui->txtSex, ui->txtIdNum, ui->txtRoom, ui->txtAdmDate},
                               m_members.PatHospNum, m_members.PatIdNum);
}

void frmResultVer3::loadStoredResult() {
    db::Connection& c = common::sharedConnection();
    const db::Recordset header = c.call(resultver3::queries::StoredHeader, {m_members.PatRequestNum});
    if (header.isEmpty()) {
        // A request marked resulted without a saved result opens with its request's details, so that its
        // result can be saved now.
        loadNewResult();
    } else {
        ui->txtRequestNum->setText(m_members.PatRequestNum);
        ui->txtTransDate->setText(results::shownDate(header.value(QStringLiteral("transdate"))));
        ui->txtResultDate->setText(results::shownDate(header.value(QStringLiteral("resultdate"))));
        m_itemId = header.text(QStringLiteral("ItemID"));
        ui->txtExamName->setText(results::examName(m_itemId));
        m_patientType = header.text(QStringLiteral("PatientType"));
        // The stored doctor stays the result's doctor whether or not the code search knows the code: a save
        // that changes nothing keeps it.
        results::showChosenDoctor(header.text(QStringLiteral("DoctorID")), ui->txtDoctor, m_doctor);
    }
    // Values are read even when no header was stored. m_read pairs whatever header and values were
    // found, empty ones included.
    const db::Recordset values = c.call(resultver3::queries::StoredValues, {m_members.PatRequestNum});
    m_read = results::storedResultOf(header, values);
    // With no stored values, the boxes keep what the header or new-request load put in them, and
    // the technician stays the current user.
    if (values.isEmpty())
        return;
    ui->txtResult->setPlainText(values.text(QStringLiteral("Interpretation")));
    for (int i = 0; i < resultver3::kValueCount; ++i)
        m_entries[i]->setText(values.text(resultver3::kFirstValuePosition + i));
    const QString pulmonologist = values.text(QStringLiteral("pulmonologist"));
    m_technicianCode = values.text(QStringLiteral("RT"));
    ui->txtCaseNum->setText(values.text(QStringLiteral("CaseNum")));
    // ticked[i] is read for each of the kCheckCount boxes, so readCheckStates must yield at least
    // that many flags.
    const QList<bool> ticked = resultver3::readCheckStates(values.text(QStringLiteral("Interpret")));
    for (int i = 0; i < resultver3::kCheckCount; ++i)
        m_checks[i]->setChecked(ticked[i]);
    results::showChosenDoctor(pulmonologist, ui->txtPulmonologist, m_pulmonologist);
}

void frmResultVer3::loadNewResult() {
    const db::Recordset request =
        common::sharedConnection().open(resultver3::queries::NewResultRequest.sql, {m_members.PatRequestNum});
    // An unknown request leaves the boxes empty and m_itemId, m_patientType and m_nurseRequestNum
    // blank.
    if (request.isEmpty())
        return;
    ui->txtRequestNum->setText(m_members.PatRequestNum);
    ui->txtTransDate->setText(results::shownDate(request.value(QStringLiteral("transdate"))));
    m_itemId = request.text(QStringLiteral("ItemID"));
    ui->txtExamName->setText(results::examName(m_itemId));
    // The request's doctor stays its doctor whether or not the code search knows the code.
    results::showChosenDoctor(request.text(QStringLiteral("DoctorID")), ui->txtDoctor, m_doctor);
    m_patientType = request.text(QStringLiteral("PatientType"));
    // A new result's date starts as the server date returned with the request.
    ui->txtResultDate->setText(results::shownDate(request.value(QStringLiteral("Server Date"))));
    // Only a new result sets this; the save's status writes pass it on to mark the nurse rows.
    m_nurseRequestNum = request.text(QStringLiteral("NurseRequestNum"));
}

void frmResultVer3::showTechnician() {
    const db::Recordset user =
        common::sharedConnection().open(resultver3::queries::TechnicianName.sql, {m_technicianCode});
    // With no matching user, the name box stays as Form_Load cleared it.
    if (user.isEmpty())
        return;
    ui->txtUserName->setText(resultver3::displayName(user.text(QStringLiteral("LastName")),
                                                     user.text(QStringLiteral("FirstName")),
                                                     user.text(QStringLiteral("MiddleName"))));
}

bool frmResultVer3::lookUpDoctor(QLineEdit* box, resultver3::DoctorChoice& choice) {
    if (!results::pickDoctor(box, choice))
        return false;
    // Only a found or picked doctor counts as a change; a failed or cancelled look-up leaves the
    // dirty flag as it was.
    markDirty();
    return true;
}

void frmResultVer3::cmdDoctor_Click() {
    lookUpDoctor(ui->txtDoctor, m_doctor);
}

void frmResultVer3::cmdPulmonologist_Click() {
    lookUpDoctor(ui->txtPulmonologist, m_pulmonologist);
}

void frmResultVer3::cmdListInterpretations_Click() {
    results::pickInterpretation(ui->txtResult);
}

void frmResultVer3::cmdCancel_Click() {
    results::trail(QStringLiteral("Click Cancel; "));
    reject();
}

void frmResultVer3::done(int result) {
    // The close question: only while something the user changed is unsaved.
    if (m_isDirty) {
        const forms::Answer answer =
            forms::msgBox(QStringLiteral("Are you sure you want to exit without saving?"), forms::Buttons::YesNo,
                          forms::Icon::Question, QStringLiteral("Warning"));
        // The exit is logged whatever the answer, before a No keeps the window open.
        results::trail(QStringLiteral("Exit Result Entry Form; "));
        if (answer != forms::Answer::Yes)
            return;
    }
    // Every close path passes here, including Cancel, accept after a save, Escape and the title
    // bar. A committed save must therefore clear m_isDirty before it calls accept.
    QDialog::done(result);
}

bool frmResultVer3::eventFilter(QObject* watched, QEvent* event) {
    // Focus on the doctor box selects its whole text.
    if (event->type() == QEvent::FocusIn && watched == ui->txtDoctor)
        QTimer::singleShot(0, ui->txtDoctor, &QLineEdit::selectAll);
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    return forms::guardFilter([&] { return keyPressed(watched, key); });
}

bool frmResultVer3::keyPressed(QObject* watched, QKeyEvent* key) {
    // The shared key handler gets the doctor and interpretation boxes, the value boxes in order,
    // and callbacks that run the doctor look-up and mark the window dirty.
    return results::resultWindowKey(
        {ui->txtDoctor, ui->txtResult, m_entries, [this] { cmdDoctor_Click(); }, [this] { markDirty(); }}, watched,
        key);
}
