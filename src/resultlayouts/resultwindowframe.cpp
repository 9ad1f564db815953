/*
 * Runs the shared lifecycle of a result-entry dialog. bindControls finds the controls by object
 * name and wires the buttons and key filtering. Form_Load fills the patient header, then either
 * the stored header and values or the new request. SaveResult checks the request, typed times,
 * result date and both doctors, then writes the header, the layout's values and, when marking, the
 * request's status in one gated transaction through results::saveResult. Virtual hooks give each
 * layout its own loading, values, report and guards, and m_read holds what was read so a save
 * rewrites only an unchanged stored result.
 */
#include "resultlayouts/resultwindowframe.h"

#include "common/actionrights.h"
#include "common/connections.h"
#include "common/sessionstate.h"
#include "platform/compat/vbdates.h"
#include "platform/db/connection.h"
#include "platform/forms/boundary.h"
#include "platform/forms/clock.h"
#include "platform/forms/datebox.h"
#include "platform/forms/keyboardhome.h"
#include "platform/forms/msgbox.h"
#include "platform/reports/context.h"
#include "platform/reports/modmain.h"
#include "resultlayouts/resultlayoutrules.h"
#include "results/frmresultver3queries.h"
#include "results/frmresultver3rules.h"
#include "results/resultparts.h"
#include "results/resultsave.h"
#include "results/resultwindowparts.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

namespace queries = resultver3::queries;

ResultWindowFrame::ResultWindowFrame(const openers::ResultWindowMembers& members) : m_members(members) {}

ResultWindowFrame::~ResultWindowFrame() = default;

QLineEdit* ResultWindowFrame::box(const char* name) const {
    return findChild<QLineEdit*>(QLatin1String(name));
}

// Must run before Form_Load, which fills the members found here. Value boxes are looked up as
// txtEntry_0 up to txtEntry_(valueBoxes-1). With 11 they land in m_entries in index order, the
// order valuesLoaded fills and valuesToSave reads.
void ResultWindowFrame::bindControls(int valueBoxes) {
    for (int i = 0; i < valueBoxes; ++i)
        m_entries << findChild<QLineEdit*>(QStringLiteral("txtEntry_%1").arg(i));
    m_txtResult = findChild<QPlainTextEdit*>(QStringLiteral("txtResult"));
    m_txtRequestNum = box("txtRequestNum");
    m_txtTransDate = box("txtTransDate");
    m_txtExamName = box("txtExamName");
    m_txtDoctor = box("txtDoctor");
    m_txtPulmonologist = box("txtPulmonologist");
    m_txtIdNum = box("txtIdNum");

    // The window sees every key first (the doctor box, Enter in a value box). The locked
    // boxes take no part in the keyboard's walk.
    for (QLineEdit* edit : findChildren<QLineEdit*>()) {
        // Every box's keys go through eventFilter to keyPressed. Read-only boxes take focus only
        // by click, so Tab passes over them.
        edit->installEventFilter(this);
        if (edit->isReadOnly())
            edit->setFocusPolicy(Qt::ClickFocus);
    }
    for (QPlainTextEdit* edit : findChildren<QPlainTextEdit*>())
        edit->installEventFilter(this);
    if (m_txtResult) {
        forms::on(m_txtResult, &QPlainTextEdit::textChanged, this, &ResultWindowFrame::interpretationChanged);
    }
    // The buttons the layout's form has: the sample-detail and eight-value windows have no Cancel and no
    // interpretation list.
    const std::pair<const char*, void (ResultWindowFrame::*)()> buttons[] = {
        {"cmdSave", &ResultWindowFrame::cmdSave_Click},
        {"cmdPrint", &ResultWindowFrame::cmdPrint_Click},
        {"cmdCancel", &ResultWindowFrame::cmdCancel_Click},
        {"cmdListInterpretations", &ResultWindowFrame::cmdListInterpretations_Click},
        {"cmdDoctor", &ResultWindowFrame::cmdDoctor_Click},
        {"cmdPulmonologist", &ResultWindowFrame::cmdPulmonologist_Click}};
    // Buttons not found on the layout's form are skipped, so a form without Cancel or the
    // interpretation list simply has no such connection.
    for (const auto& [name, handler] : buttons) {
        if (auto* button = findChild<QAbstractButton*>(QLatin1String(name)))
            forms::on(button, &QAbstractButton::clicked, this, handler);
    }
}

// setUpTabs runs first so the tabs exist before boxes are filled. ShowRecord chooses the stored
// result or the new request, and focus is set last, once the content is in place.
void ResultWindowFrame::Form_Load() {
    move(0, 0);
    setUpTabs();
    results::loadPatientHeader({box("txtHospNum"), box("txtLname"), box("txtFname"), box("txtMname"), box("txtAge"),
                                box("txtBdate"), box("txtSex"), m_txtIdNum, box("txtRoom"), box("txtAdmDate")},
                               m_members.PatHospNum, m_members.PatIdNum);
    if (m_members.ShowRecord)
        loadStoredResult();
    else
        loadNewResult();
    results::trail(QStringLiteral("Open Result Entry Form; "));
    // A start box that does not show gives way to the first box of the keyboard order that shows (never a
    // box of a tab not shown, nor a button).
    forms::focusShownBox(this, startBox());
}

// Form_Load runs before exec, while the dialog is still hidden, so visibility is asked relative to
// the dialog (isVisibleTo) rather than on screen.
QWidget* ResultWindowFrame::startBox() const {
    if (m_txtResult && m_txtResult->isVisibleTo(this))
        return m_txtResult;
    return m_entries.isEmpty() ? nullptr : m_entries.first();
}

// An empty header leaves m_headerLoaded false and falls back to the request only when the layout
// asks for it. The values are read in every case, with the header that came back, even an empty
// one.
void ResultWindowFrame::loadStoredResult() {
    db::Connection& c = common::sharedConnection();
    const db::Recordset header = c.call(queries::StoredHeader, {m_members.PatRequestNum});
    m_headerLoaded = !header.isEmpty();
    if (!header.isEmpty()) {
        m_txtRequestNum->setText(m_members.PatRequestNum);
        m_txtTransDate->setText(results::shownDate(header.value(QStringLiteral("transdate"))));
        showResultDate(header.value(QStringLiteral("resultdate")));
        m_itemId = header.text(QStringLiteral("ItemID"));
        m_txtExamName->setText(results::examName(m_itemId));
        m_patientType = header.text(QStringLiteral("PatientType"));
        // The stored doctor stays the result's doctor whether or not the code search knows the code: a save
        // that changes nothing keeps it.
        results::showChosenDoctor(header.text(QStringLiteral("DoctorID")), m_txtDoctor, m_doctor);
        headerLoaded(header);
    } else if (readsRequestWithoutHeader()) {
        loadNewResult();
    }
    loadStoredValues(header);
}

void ResultWindowFrame::loadStoredValues(const db::Recordset& header) {
    const db::Recordset values = common::sharedConnection().call(valuesProcedure(), {m_members.PatRequestNum});
    // What this opening read: the save passes it on and rewrites the stored result only while it
    // is still so.
    m_read = results::storedResultOf(header, values);
    valuesLoaded(values);
}

QString ResultWindowFrame::valuesProcedure() const {
    return queries::StoredValues;
}

// An empty values row leaves the boxes as loaded. Value box i takes the field at
// kFirstValuePosition + i.
void ResultWindowFrame::valuesLoaded(const db::Recordset& values) {
    if (values.isEmpty())
        return;
    if (m_txtResult)
        m_txtResult->setPlainText(values.text(QStringLiteral("Interpretation")));
    for (int i = 0; i < m_entries.size(); ++i)
        m_entries[i]->setText(values.text(resultver3::kFirstValuePosition + i));
    showPulmonologist(values.text(QStringLiteral("pulmonologist")));
}

void ResultWindowFrame::showPulmonologist(const QString& code) {
    results::showChosenDoctor(code, m_txtPulmonologist, m_pulmonologist);
}

bool ResultWindowFrame::pulmonologistChosen() {
    return results::doctorFromBox(m_txtPulmonologist, m_pulmonologist);
}

// An empty request leaves the request number box blank, which SaveResult later refuses with
// noRequestText.
void ResultWindowFrame::loadNewResult() {
    const db::Recordset request =
        common::sharedConnection().open(queries::NewResultRequest.sql, {m_members.PatRequestNum});
    if (request.isEmpty())
        return;
    m_txtRequestNum->setText(m_members.PatRequestNum);
    m_txtTransDate->setText(results::shownDate(request.value(QStringLiteral("transdate"))));
    m_itemId = request.text(QStringLiteral("ItemID"));
    m_txtExamName->setText(results::examName(m_itemId));
    // The request's doctor stays its doctor whether or not the code search knows the code.
    results::showChosenDoctor(request.text(QStringLiteral("DoctorID")), m_txtDoctor, m_doctor);
    m_patientType = request.text(QStringLiteral("PatientType"));
    showResultDate(request.value(QStringLiteral("Server Date")));
    // Kept for the status steps of a marking save, which update the nurse rows of this request.
    m_nurseRequestNum = request.text(QStringLiteral("NurseRequestNum"));
    requestLoaded(request);
}

QString ResultWindowFrame::headerInterpretation() const {
    return m_txtResult ? m_txtResult->toPlainText() : QString();
}

QString ResultWindowFrame::resultDateText() const {
    return box("txtResultDate")->text();
}

void ResultWindowFrame::showResultDate(const QVariant& value) {
    box("txtResultDate")->setText(results::shownDate(value));
}

// Only the interpretation sets the unsaved flag, and clearing it makes the window clean again;
// typing in value boxes alone does not.
void ResultWindowFrame::interpretationChanged() {
    m_isDirty = !m_txtResult->toPlainText().isEmpty();
}

// The logged-in user's employee code. An override that returns nothing stops the save before
// anything is written.
std::optional<QString> ResultWindowFrame::savingUser() {
    return session().CurrentUser->employeecode();
}

void ResultWindowFrame::SaveResult(const rights::Gate& gate) {
    // Cleared first so that every early return below reads as not saved to cmdSave_Click and
    // cmdPrint_Click.
    m_isSaved = false;
    // Entering a result is right 6's work, whichever list opened the window and however long it has been
    // open: asked at the press, and again inside the save, after the approving user.
    if (!gate.press())
        return;
    const QString requestNum = m_txtRequestNum->text().trimmed();
    // No request was found at load: there is nothing to hang a result on.
    if (requestNum.isEmpty()) {
        results::message(resultlayouts::noRequestText());
        return;
    }
    if (!forms::dateTimesHeld(typedTimes(), windowTitle()))
        return;
    // A non-empty text is the refusal; an empty one lets the save go on.
    if (const QString refusal = resultver3::resultDateRefusal(resultDateText(), m_txtTransDate->text(), Clock::today());
        !refusal.isEmpty()) {
        forms::msgBox(refusal, forms::Buttons::Ok, forms::Icon::Exclamation, QStringLiteral("Message"));
        return;
    }
    // A doctor's name typed over the one chosen is looked up first: the codes saved are those of the names
    // shown.
    if (!results::doctorFromBox(m_txtDoctor, m_doctor)) {
        results::message(resultlayouts::doctorNotFoundText(QStringLiteral("requesting doctor"), m_txtDoctor->text()));
        return;
    }
    if (!pulmonologistChosen()) {
        results::message(
            resultlayouts::doctorNotFoundText(QStringLiteral("pulmonologist"), m_txtPulmonologist->text()));
        return;
    }
    const std::optional<QString> approved = savingUser();
    // A refused approval ends the save silently, since whatever asked the approval has already
    // answered the user.
    if (!approved)
        return;
    const QString user = *approved;
    resultver3::ResultToSave header;
    header.HospNum = m_members.PatHospNum;
    header.IdNum = m_members.PatIdNum;
    header.RequestNum = requestNum;
    header.ItemID = m_itemId;
    header.transdate = m_txtTransDate->text();
    header.resultdate = resultDateText();
    header.PatientType = m_patientType;
    header.user = user;
    header.doctor = m_doctor.code;
    header.interpretation = headerInterpretation();

    db::Connection& c = common::sharedConnection();
    const bool marks = marksOnSave();
    // A save that marks the request finds it as this opening left it: resulted once a stored header was
    // loaded or this opening marked it, awaiting its result otherwise.
    const bool resulted = (m_members.ShowRecord && m_headerLoaded) || m_markedResulted;
    results::ResultSave save{requestNum, valuesProcedure(), m_members.ShowRecord, marks, m_read};
    const results::SaveOutcome outcome =
        results::saveResult(gate, c, save, [&](const rights::Passage& passage, bool update) {
            db::Connection& on = passage.connection();
            header.update = update;
            on.call(queries::SaveHeader, resultver3::headerValues(header));
            saveValues(on, header.update, user);
            if (marks &&
                !results::ResultStatusSteps(on, {requestNum, resulted ? QStringLiteral("W") : QStringLiteral("X"),
                                                 m_patientType, m_itemId, m_members.PatIdNum, m_txtIdNum->text(),
                                                 m_nurseRequestNum, resultDateText(), user}))
                return false;
            recordSave(passage, user);
            return true;
        });
    // On either refusal the window keeps what was typed, m_read stays as read, and m_isSaved stays
    // false.
    if (outcome == results::SaveOutcome::ChangedElsewhere) {
        results::message(results::resultChangedElsewhereText());
        return;
    }
    if (outcome == results::SaveOutcome::RequestMoved) {
        results::message(marks ? resultver3::requestNoLongerAwaitingText() : resultver3::resultNoLongerStoredText());
        return;
    }
    // Only a committed save moves m_read forward, so the next save compares against what this one
    // left.
    m_read = save.read;
    m_markedResulted = marks;
    forms::msgBox(QStringLiteral("Data Successfully Saved!"), forms::Buttons::Ok, savedIcon(),
                  QStringLiteral("Message"));
    m_isDirty = false;
    m_isSaved = true;
}

// The request number goes untrimmed; lead() trims it. The pulmonologist code is the one
// pulmonologistChosen last settled in SaveResult.
resultlayouts::ValuesToSave ResultWindowFrame::valuesToSave(bool update, const QString& user) const {
    resultlayouts::ValuesToSave v;
    v.update = update;
    v.requestNum = m_txtRequestNum->text();
    v.interpretation = headerInterpretation();
    for (const QLineEdit* box : m_entries)
        v.values << box->text();
    v.pulmonologist = m_pulmonologist.code;
    v.user = user;
    return v;
}

// Four rights: edit or save, each with or without print, chosen by whether a stored result was
// opened.
rights::Gate ResultWindowFrame::saveGate(bool print) const {
    using rights::Action;
    if (m_members.ShowRecord)
        return rights::Gate(print ? Action::SiteResultEditPrint : Action::SiteResultEdit);
    return rights::Gate(print ? Action::SiteResultSavePrint : Action::SiteResultSave);
}

// The layout's guard runs before any right is asked. accept() reaches done with m_isDirty already
// cleared, so no closing question follows a save.
void ResultWindowFrame::cmdSave_Click() {
    if (!guardPassed())
        return;
    SaveResult(saveGate(false));
    // A save that did not commit keeps the window with what was typed, and leaves no line in the trail.
    if (!m_isSaved)
        return;
    results::trail(QStringLiteral("Click Save; "));
    accept();
}

// The report opens only after a committed save. The window stays open unless the report opened and
// the layout closes after printing.
void ResultWindowFrame::cmdPrint_Click() {
    if (!guardPassed())
        return;
    SaveResult(saveGate(true));
    if (!m_isSaved)
        return;
    results::trail(QStringLiteral("Click Save and Print; "));
    if (showReport() && closesAfterPrint())
        accept();
}

// `opened` runs between opening and showing, so a report that fails to open records no print. A
// ReportError from either step is shown under the viewer's title.
bool ResultWindowFrame::showReport(const std::function<void()>& opened) {
    try {
        modMain::OpenReport(reports::programFolder() + reportPath(), QStringLiteral("CLINICAL_AREA"),
                            reportParameters());
        if (opened)
            opened();
        modMain::ShowReport(false, viewerTitle(), false);
    } catch (const reports::ReportError& e) {
        forms::msgBox(e.message(), forms::Buttons::Ok, forms::Icon::Critical, viewerTitle());
        return false;
    }
    return true;
}

void ResultWindowFrame::cmdCancel_Click() {
    results::trail(QStringLiteral("Click Cancel; "));
    reject();
}

void ResultWindowFrame::cmdDoctor_Click() {
    results::pickDoctor(m_txtDoctor, m_doctor);
}

void ResultWindowFrame::cmdPulmonologist_Click() {
    results::pickDoctor(m_txtPulmonologist, m_pulmonologist);
}

void ResultWindowFrame::cmdListInterpretations_Click() {
    results::pickInterpretation(m_txtResult);
}

// When asking, the trail line is written before the answer is checked, so a No still logs the
// exit. A clean window closes without a trail line.
void ResultWindowFrame::done(int result) {
    if (m_isDirty) {
        if (asksClosingQuestion()) {
            const forms::Answer answer =
                forms::msgBox(QStringLiteral("Are you sure you want to exit without saving?"), forms::Buttons::YesNo,
                              forms::Icon::Question, QStringLiteral("Warning"));
            results::trail(QStringLiteral("Exit Result Entry Form; "));
            if (answer != forms::Answer::Yes)
                return;
        } else {
            results::trail(QStringLiteral("Exit Result Entry Form; "));
        }
    }
    QDialog::done(result);
}

bool ResultWindowFrame::eventFilter(QObject* watched, QEvent* event) {
    // The select-all is queued so it runs after the focus-in is handled, and the box's own focus
    // handling does not undo it.
    if (event->type() == QEvent::FocusIn && watched == m_txtDoctor)
        QTimer::singleShot(0, m_txtDoctor, &QLineEdit::selectAll);
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    return forms::guardFilter([&] { return keyPressed(watched, key); });
}

// A key in a plain text edit is handled against that edit, and a key in a line edit against the
// interpretation box. The doctor box, the Enter boxes and the doctor picker go to
// results::resultWindowKey, whose answer decides whether the key is consumed.
bool ResultWindowFrame::keyPressed(QObject* watched, QKeyEvent* key) {
    auto* text = qobject_cast<QPlainTextEdit*>(watched);
    return results::resultWindowKey(
        {m_txtDoctor, text ? text : m_txtResult, enterMovesOn(), [this] { cmdDoctor_Click(); }, {}}, watched, key);
}
