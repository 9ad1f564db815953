/*
 * A modal nebulization sheet. The user picks an in-patient by admission number or an out-patient
 * from the registered list. The sheet then shows that patient's names, stored entries and three
 * shift therapists, and one entry at a time can be added or edited in a panel and saved along with
 * the therapists. What the sheet read (m_rowsRead, m_entryRead, m_loadedTherapists) is kept so the
 * save layer can tell when another workstation changed the same data; on ChangedElsewhere the
 * sheet reads again and merges what was typed with what is stored now. Choosing a patient runs
 * leavePreviousPatient, loadNames and Grid_Initialize in that order.
 */
#include "resultlayouts/frmnebulization.h"

#include "common/connections.h"
#include "common/sessionstate.h"
#include "patients/frmdisplayoutpatient.h"
#include "platform/db/connection.h"
#include "platform/forms/datebox.h"
#include "platform/forms/boundary.h"
#include "platform/forms/clock.h"
#include "platform/forms/msgbox.h"
#include "platform/reports/context.h"
#include "platform/reports/modmain.h"
#include "resultlayouts/frmnebulizationqueries.h"
#include "resultlayouts/frmnebulizationrules.h"
#include "resultlayouts/nebulizationsave.h"
#include "ui_frmnebulization.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace queries = nebulization::queries;

namespace {

// Used both as the report viewer's title and as the caption of a report error.
const QString kViewerTitle = QStringLiteral("Nebulization");

// Converts at 1440 twips per inch and 96 pixels per inch, truncating: 1500 twips give 100 pixels,
// and 200 give 13.
int pixels(int twips) {
    return twips * 96 / 1440;
}

} // namespace

// Built on the stack, so each opening starts from a fresh sheet; Form_Load must run before exec.
void frmNebulization::showModal() {
    frmNebulization w;
    w.Form_Load();
    w.exec();
}

frmNebulization::frmNebulization() : ui(std::make_unique<Ui::frmNebulization>()) {
    ui->setupUi(this);
    ui->grdNeb->setColumnCount(nebulization::kGridColumns);
    ui->grdNeb->verticalHeader()->hide();
    // These two filters route both controls' keys through eventFilter, where Enter is handled.
    ui->txtRequestEntry->installEventFilter(this);
    ui->cboPatientType->installEventFilter(this);
    forms::on(ui->cboPatientType, &QComboBox::activated, this, &frmNebulization::EnablePatientEntry);
    forms::on(ui->cmdAdd, &QPushButton::clicked, this, &frmNebulization::cmdAdd_Click);
    forms::on(ui->cmdEdit, &QPushButton::clicked, this, &frmNebulization::cmdEdit_Click);
    forms::on(ui->cmdSave, &QPushButton::clicked, this, &frmNebulization::cmdSave_Click);
    forms::on(ui->cmdPrint, &QPushButton::clicked, this, &frmNebulization::cmdPrint_Click);
    forms::on(ui->cmdExit, &QPushButton::clicked, this, &QDialog::reject);
    forms::on(ui->Image3, &QToolButton::clicked, this, &frmNebulization::Image3_Click);
    forms::on(ui->grdNeb, &QTableWidget::cellDoubleClicked, this, &frmNebulization::grdNeb_DblClick);
}

frmNebulization::~frmNebulization() = default;

void frmNebulization::Form_Load() {
    // While m_loading is set, EnablePatientEntry leaves the focus alone, because the window is not
    // yet shown.
    m_loading = true;
    // Index 0 is the admission search; any other index goes through the registered out-patient
    // list.
    ui->cboPatientType->setCurrentIndex(0);
    EnablePatientEntry();
    // The grid stays disabled until showEntries finds entries for a patient.
    ui->grdNeb->setEnabled(false);
    m_loading = false;
    ui->grdNeb->setHorizontalHeaderLabels(nebulization::gridHeadings());
    showEntryPanel(false);
}

void frmNebulization::EnablePatientEntry() {
    ui->cboPatientType->setEnabled(true);
    ui->txtRequestEntry->setEnabled(true);
    if (!m_loading)
        ui->txtRequestEntry->setFocus();
}

// Only key presses are handled here; every other event goes to QDialog.
bool frmNebulization::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    return forms::guardFilter([&] {
        // On the patient-type box, Enter enables the entry controls and is consumed, and every
        // other key passes through.
        if (watched == ui->cboPatientType) {
            if (enter)
                EnablePatientEntry();
            return enter;
        }
        // On the request box, Enter starts the patient choice.
        if (enter) {
            patientChosen();
            return true;
        }
        const QString typed = key->text();
        // A single typed character that AllUppers maps to a different character is replaced by the
        // mapped one, and the original key is consumed. If no helper is set, the key passes
        // unchanged.
        if (typed.size() == 1 && session().KeyPressHelper) {
            const QChar upper = session().KeyPressHelper->AllUppers(typed.at(0));
            if (upper != typed.at(0)) {
                ui->txtRequestEntry->insert(QString(upper));
                return true;
            }
        }
        return false;
    });
}

void frmNebulization::keyPressEvent(QKeyEvent* event) {
    // Esc closes the sheet whichever control has the focus; nothing is saved or asked.
    if (event->key() == Qt::Key_Escape) {
        forms::guard([this] { reject(); });
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmNebulization::patientChosen() {
    // Saved before the admission search overwrites the hospital number box, so that a declined
    // switch can put it back.
    const QString hospNumShown = ui->txtHospNum->text();
    QString chosen;
    if (ui->cboPatientType->currentIndex() == 0) {
        Quorvex::clsPatientSearch& search = *session().PatientSearch;
        // A failed validation leaves the sheet exactly as it was.
        if (!search.ValidateAdmission(ui->txtRequestEntry->text()))
            return;
        chosen = search.Admission().IdNumber();
        ui->txtRequestEntry->setText(chosen);
        ui->txtHospNum->setText(search.Admission().HospitalNumber());
    } else {
        // False when no registered out-patient matches the typed text; the list is not shown then.
        if (!Search_RegisteredOPD())
            return;
        // The list closed without a choice: the patient shown stays the patient.
        if (!session().DisplaySelectionMade)
            return;
        // For an out-patient the chosen number is taken from the list window, and the request box
        // is not rewritten here.
        chosen = frmDisplayOutPatient::instance().IDNum();
    }
    // What was typed and not saved is dropped only when the user says so; kept, the sheet stays the patient's
    // it was.
    if (holdsTypedText() &&
        forms::msgBox(nebulization::dropTypedQuestion(), forms::Buttons::YesNo, forms::Icon::Question,
                      QStringLiteral("Message Alert"), forms::Answer::No) != forms::Answer::Yes) {
        // m_idNum still holds the previous patient's number, empty when there was none, so the
        // boxes go back to that patient.
        ui->txtRequestEntry->setText(m_idNum);
        ui->txtHospNum->setText(hospNumShown);
        return;
    }
    // Set before Grid_Initialize, which reads entries and therapists by m_idNum.
    m_idNum = chosen;
    leavePreviousPatient();
    loadNames(ui->txtHospNum->text());
    Grid_Initialize();
}

void frmNebulization::leavePreviousPatient() {
    // Nothing of the patient before belongs to this one: an entry still open is closed unsaved, and the
    // names and therapists shown are only ever the chosen patient's (a patient without a therapist row
    // shows none).
    showEntryPanel(false);
    // A counter of 0 marks the next save as a new entry, not an edit.
    m_counter = 0;
    ui->txtMedicine->clear();
    ui->txtRemarks->clear();
    for (QLabel* name : {ui->txtLname, ui->txtFname, ui->txtMname})
        name->clear();
    for (QLineEdit* shift : {ui->txtPulmoTherapist1, ui->txtPulmoTherapist2, ui->txtPulmoTherapist3})
        shift->clear();
}

// With no row the names stay cleared, so hasPatient, which needs a first name, refuses this
// patient's Add, Edit, Save and Print.
void frmNebulization::loadNames(const QString& hospNum) {
    const db::Recordset names = common::sharedConnection().open(queries::PatientNames.sql, {hospNum});
    if (names.isEmpty())
        return;
    ui->txtLname->setText(names.text(QStringLiteral("LastName")));
    ui->txtFname->setText(names.text(QStringLiteral("FirstName")));
    ui->txtMname->setText(names.text(QStringLiteral("MiddleName")));
}

bool frmNebulization::Search_RegisteredOPD() {
    const QString text = ui->txtRequestEntry->text();
    // The call only tests whether any registered out-patient matches; its rows are not used.
    if (common::sharedConnection().call(queries::RegisteredOutPatients, {text}).isEmpty())
        return false;
    modMain::ShowRegisteredOPDList(this, text, true, false);
    // True once the list is shown, even if the user closes it without a choice; patientChosen
    // checks DisplaySelectionMade for that.
    return true;
}

void frmNebulization::Grid_Initialize() {
    showEntries();
    const std::optional<nebulization::Therapists> shifts =
        nebulization::storedTherapists(common::sharedConnection(), m_idNum);
    // With no stored row the snapshot is blank and the boxes keep their current text, so any text
    // in them counts as typed for holdsTypedText.
    m_loadedTherapists = shifts.value_or(nebulization::Therapists{});
    if (!shifts)
        return;
    ui->txtPulmoTherapist1->setText(m_loadedTherapists.shift1);
    ui->txtPulmoTherapist2->setText(m_loadedTherapists.shift2);
    ui->txtPulmoTherapist3->setText(m_loadedTherapists.shift3);
}

void frmNebulization::showEntries() {
    QTableWidget* grid = ui->grdNeb;
    const QList<int> widths = nebulization::gridWidths();
    for (int col = 0; col < widths.size(); ++col) {
        // A zero width hides the column; only visible columns get a width.
        grid->setColumnHidden(col, widths[col] == 0);
        if (widths[col] > 0)
            grid->setColumnWidth(col, pixels(widths[col]));
    }
    const db::Recordset entries = common::sharedConnection().open(queries::Entries.sql, {m_idNum});
    // Clearing both the grid and m_rowsRead first means a patient without entries shows none of
    // the previous patient's.
    grid->setRowCount(0);
    m_rowsRead.clear();
    if (entries.isEmpty()) {
        grid->setEnabled(false);
        return;
    }
    const QList<QVariantList> rows = entries.rows();
    grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        // Record fields sit one column left of the grid, so the counter is read at kCounterColumn
        // - 1. The raw row texts are kept by counter as the version the save compares against.
        m_rowsRead.insert(rows[r].value(nebulization::kCounterColumn - 1).toInt(), nebulization::rowTexts(rows[r]));
        // Field f goes to column f + 1, and column 0 gets no item. Fields beyond the grid's last
        // column are dropped.
        for (int f = 0; f < rows[r].size() && f + 1 < nebulization::kGridColumns; ++f) {
            const int col = f + 1;
            QString shown = rows[r][f].toString();
            // Only the display is reformatted; entryOfRow parses these texts back with orderDateOf
            // and dateGivenOf.
            if (col == nebulization::kOrderDateColumn)
                shown = nebulization::shownOrderDate(shown);
            else if (col == nebulization::kDateGivenColumn)
                shown = nebulization::shownDateGiven(shown);
            grid->setItem(r, col, new QTableWidgetItem(shown));
        }
    }
    grid->setEnabled(true);
    // Selecting the first row lets Edit work without a click.
    grid->setCurrentCell(0, nebulization::kOrderDateColumn);
}

bool frmNebulization::hasPatient() {
    // Both are needed: a first name shown and a chosen number.
    if (!ui->txtFname->text().isEmpty() && !m_idNum.isEmpty())
        return true;
    forms::msgBox(nebulization::noPatientText(), forms::Buttons::Ok, forms::Icon::Information,
                  QStringLiteral("Message Alert"));
    return false;
}

void frmNebulization::showEntryPanel(bool shown) {
    ui->pctEntry->setVisible(shown);
    // Save is usable only while the entry panel is visible.
    ui->cmdSave->setEnabled(shown);
}

void frmNebulization::cmdAdd_Click() {
    // An entry without a patient would be saved under no admission at all.
    if (!hasPatient())
        return;
    showEntryPanel(true);
    // 0 makes the save store a new entry, and cmdSave_Click then passes no read entry.
    m_counter = 0;
    const QDateTime now = Clock::now();
    ui->dtpOrderDate->setDateTime(now);
    ui->dtpDateGiven->setDate(now.date());
    ui->dtpTimeGiven->setTime(now.time());
    ui->txtMedicine->clear();
    ui->txtRemarks->clear();
    // The snapshot is taken after the defaults are filled, so an untouched Add panel does not
    // count as typed text.
    m_entryOpened = entryInPanel();
}

void frmNebulization::cmdEdit_Click() {
    if (!hasPatient())
        return;
    grdNeb_DblClick();
}

void frmNebulization::grdNeb_DblClick() {
    QTableWidget* grid = ui->grdNeb;
    // The double-click's cell arguments are not used; the current row decides, so Edit and
    // double-click behave the same.
    const int row = grid->currentRow();
    const QTableWidgetItem* item = row < 0 ? nullptr : grid->item(row, nebulization::kIdNumColumn);
    const QTableWidgetItem* number = row < 0 ? nullptr : grid->item(row, nebulization::kCounterColumn);
    nebulization::Entry opened;
    // The row must have a number, a counter cell, and a counter that entryOfRow finds again;
    // otherwise a message is shown and nothing opens.
    if (!item || item->text().isEmpty() || !number || !entryOfRow(number->text().toInt(), opened)) {
        forms::msgBox(nebulization::noEntryText(), forms::Buttons::Ok, forms::Icon::Information,
                      QStringLiteral("Message"));
        return;
    }
    showEntryPanel(true);
    ui->dtpOrderDate->setDateTime(opened.orderDate);
    ui->dtpDateGiven->setDate(opened.dateGiven);
    ui->dtpTimeGiven->setTime(opened.timeGiven);
    ui->txtMedicine->setText(opened.medicine);
    ui->txtRemarks->setText(opened.remarks);
    m_counter = opened.counter;
    // The entry as the sheet read it: a save writes what the panel changes of it, and only while it is
    // still stored so.
    m_entryOpened = entryInPanel();
    // Pairs the raw texts read for this counter with the opened entry. This pair is what saveEntry
    // is given to check that the stored entry is unchanged.
    m_entryRead = {m_rowsRead.value(m_counter), m_entryOpened};
}

// Returns the first row whose counter cell matches. Missing cells read as empty text, and a
// non-numeric counter reads as 0.
bool frmNebulization::entryOfRow(int counter, nebulization::Entry& entry) const {
    const QTableWidget* grid = ui->grdNeb;
    for (int row = 0; row < grid->rowCount(); ++row) {
        const auto cell = [&](int col) {
            const QTableWidgetItem* item = grid->item(row, col);
            return item ? item->text() : QString();
        };
        if (cell(nebulization::kCounterColumn).toInt() != counter)
            continue;
        entry.idNum = cell(nebulization::kIdNumColumn);
        entry.orderDate = nebulization::orderDateOf(cell(nebulization::kOrderDateColumn));
        entry.dateGiven = nebulization::dateGivenOf(cell(nebulization::kDateGivenColumn));
        entry.timeGiven = nebulization::timeGivenOf(cell(nebulization::kTimeGivenColumn));
        entry.medicine = cell(nebulization::kMedicineColumn);
        entry.remarks = cell(nebulization::kRemarksColumn);
        entry.counter = counter;
        return true;
    }
    return false;
}

bool frmNebulization::holdsTypedText() const {
    const nebulization::Therapists shown = therapists();
    // Changed therapist boxes count as typed text whether or not the panel is open.
    if (shown.shift1 != m_loadedTherapists.shift1 || shown.shift2 != m_loadedTherapists.shift2 ||
        shown.shift3 != m_loadedTherapists.shift3)
        return true;
    // The panel counts only while visible, so an entry closed with Image3 is not asked about.
    return ui->pctEntry->isVisible() &&
           nebulization::entryValues(entryInPanel()) != nebulization::entryValues(m_entryOpened);
}

nebulization::Entry frmNebulization::entryInPanel() const {
    nebulization::Entry e;
    e.idNum = m_idNum;
    e.orderDate = ui->dtpOrderDate->dateTime();
    e.dateGiven = ui->dtpDateGiven->date();
    e.timeGiven = ui->dtpTimeGiven->time();
    e.medicine = ui->txtMedicine->text();
    e.remarks = ui->txtRemarks->text();
    // The current user is stamped on every entry the panel yields, new or edited.
    e.user = session().CurrentUser->employeecode();
    e.counter = m_counter;
    return e;
}

void frmNebulization::cmdSave_Click() {
    if (!hasPatient())
        return;
    // The three checks run in order and stop at the first failure.
    if (!forms::dateTimesHeld({{ui->dtpOrderDate, QStringLiteral("the order date")}}, windowTitle()) ||
        !forms::datesHeld({{ui->dtpDateGiven, QStringLiteral("the date given")}}, windowTitle()) ||
        !forms::dateTimesHeld({{ui->dtpTimeGiven, QStringLiteral("the time given")}}, windowTitle()))
        return;
    nebulization::SavedEntry saved;
    // Only ChangedElsewhere is handled here; any other exception leaves this method with nothing
    // shown.
    try {
        saved = nebulization::saveEntry(common::sharedConnection(), entryInPanel(), therapists(), m_loadedTherapists,
                                        m_counter > 0 ? &m_entryRead : nullptr);
    } catch (const nebulization::ChangedElsewhere& changed) {
        changedElsewhere(changed);
        return;
    }
    // Said as it was: an entry saved, only the therapists, or nothing at all.
    forms::msgBox(saved.entryWritten        ? nebulization::savedText()
                  : saved.therapistsWritten ? nebulization::therapistsSavedText()
                                            : nebulization::nothingChangedText(),
                  forms::Buttons::Ok, forms::Icon::Information, QStringLiteral("Message Alert"));
    // The panel closes, and the grid and therapists are read again, so the sheet shows what is
    // stored after the save.
    showEntryPanel(false);
    Grid_Initialize();
}

nebulization::Therapists frmNebulization::therapists() const {
    return {ui->txtPulmoTherapist1->text(), ui->txtPulmoTherapist2->text(), ui->txtPulmoTherapist3->text()};
}

void frmNebulization::changedElsewhere(const nebulization::ChangedElsewhere& changed) {
    forms::msgBox(changed.text(), forms::Buttons::Ok, forms::Icon::Exclamation, QStringLiteral("Message Alert"));
    // The sheet reads again what its save compares, so that the next Save, the conflict seen, stores what the
    // user changed over what another workstation stored; what this sheet did not change shows as stored now,
    // and what was typed stays as typed.
    showEntries();
    const nebulization::Therapists stored =
        nebulization::storedTherapists(common::sharedConnection(), m_idNum).value_or(nebulization::Therapists{});
    // A shift box still showing what the sheet read shows what is stored now.
    const struct {
        // References into m_loadedTherapists and the local stored; both outlive the loop.
        QLineEdit* box;
        const QString& read;
        const QString& now;
    } shifts[] = {{ui->txtPulmoTherapist1, m_loadedTherapists.shift1, stored.shift1},
                  {ui->txtPulmoTherapist2, m_loadedTherapists.shift2, stored.shift2},
                  {ui->txtPulmoTherapist3, m_loadedTherapists.shift3, stored.shift3}};
    for (const auto& shift : shifts) {
        // Example: shift 1 was read as "ANA", another workstation stored "BEN". If the box still
        // shows "ANA" it changes to "BEN"; if the user typed "CARL" it stays "CARL".
        if (shift.box->text() == shift.read)
            shift.box->setText(shift.now);
    }
    // The next save compares against what is stored now, not what was first read.
    m_loadedTherapists = stored;
    nebulization::Entry now;
    // A new entry, or an edited row no longer in the grid, keeps the panel exactly as typed.
    if (m_counter <= 0 || !entryOfRow(m_counter, now))
        return;
    // The fields of the entry the panel did not change take what is stored now.
    const nebulization::Entry typed = entryInPanel();
    if (typed.orderDate == m_entryOpened.orderDate)
        ui->dtpOrderDate->setDateTime(now.orderDate);
    if (typed.dateGiven == m_entryOpened.dateGiven)
        ui->dtpDateGiven->setDate(now.dateGiven);
    if (typed.timeGiven == m_entryOpened.timeGiven)
        ui->dtpTimeGiven->setTime(now.timeGiven);
    if (typed.medicine == m_entryOpened.medicine)
        ui->txtMedicine->setText(now.medicine);
    if (typed.remarks == m_entryOpened.remarks)
        ui->txtRemarks->setText(now.remarks);
    // entryOfRow does not fill user, so the number and user are put back from the sheet and the
    // panel.
    m_entryOpened = now;
    m_entryOpened.idNum = m_idNum;
    m_entryOpened.user = typed.user;
    // Refreshed from the rows showEntries just read, so the next save checks against the current
    // version.
    m_entryRead = {m_rowsRead.value(m_counter), m_entryOpened};
}

void frmNebulization::Image3_Click() {
    // Closes the panel unsaved; m_counter and the snapshots are left as they were.
    showEntryPanel(false);
}

void frmNebulization::cmdPrint_Click() {
    if (!hasPatient())
        return;
    // Only the therapists changed on this sheet are written; the sheet then shows the three stored, as the
    // sheet prints them.
    try {
        // On success the snapshot becomes the three therapists now stored. On a conflict no report
        // is opened.
        m_loadedTherapists =
            nebulization::saveTherapists(common::sharedConnection(), m_idNum, therapists(), m_loadedTherapists);
    } catch (const nebulization::ChangedElsewhere& changed) {
        changedElsewhere(changed);
        return;
    }
    ui->txtPulmoTherapist1->setText(m_loadedTherapists.shift1);
    ui->txtPulmoTherapist2->setText(m_loadedTherapists.shift2);
    ui->txtPulmoTherapist3->setText(m_loadedTherapists.shift3);
    try {
        modMain::OpenReport(reports::programFolder() + QStringLiteral("\\Reports\\PrintNebulization.RPT"),
                            QStringLiteral("CLINICAL_AREA"), {m_idNum});
        modMain::ShowReport(false, kViewerTitle, false);
    } catch (const reports::ReportError& e) {
        forms::msgBox(e.message(), forms::Buttons::Ok, forms::Icon::Critical, kViewerTitle);
    }
}
