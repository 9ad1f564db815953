// The nebulization sheet driven through its widgets: choosing an in-patient or an out-patient (through the
// display list), adding, numbering and editing entries with the shift therapists, the refusals, printing,
// and saves that fail or meet another workstation's entry.

#include "common/sessionstate.h"
#include "hospitaldb/registration.h"
#include "platform/db/dberror.h"
#include "platform/db/registry.h"
#include "platform/reports/context.h"
#include "platform/reports/modmain.h"
#include "platform/reports/render.h"
#include "platform/reports/report.h"
#include "resultlayouts/nebulizationsave.h"
#include "resultlayouts/windows.h"
#include "nebulizationsupport.h"
#include "resultsfixture.h"
#include "support/interleaving.h"
#include "support/printedfields.h"
#include "support/workstation.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>

using forms::test::ScriptedResponder;
using forms::test::whenModalShown;
using namespace resultstest;
using namespace nebulizationtest;

namespace {

const QString kChangedElsewhere =
    QStringLiteral("Another workstation changed this entry after this sheet read it; the sheet now shows it as it "
                   "is stored. Nothing was saved, and what you changed is still in the entry. Save again to store "
                   "your changes over it.");

} // namespace

class TestNebulization : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;
    db::Connection& c() { return m_fx->db(); }

private Q_SLOTS:
    void initTestCase() { qputenv("PULMO_REPORTS", PULMO_SOURCE_REPORTS); }
    void init() {
        m_fx = sectionSession();
        resultlayouts::provideWindows();
    }
    void cleanup() {
        // Back to the stand-in's own procedures, after a test that put a failing one in place.
        db::registerProcedures(hospitaldb::detail::nebulizationProcedures());
        m_fx.reset();
    }

    // An in-patient without entries: an empty, disabled sheet. Add opens the panel; Save stores entry 1
    // with the therapists and the remark as typed (apostrophes too), says so and shows the entry. A later entry takes
    // the highest number plus one, past a gap.
    void inPatientEntriesNumbered() {
        ScriptedResponder r;
        QString name;
        bool emptyDisabled = false, panelShown = false, panelHidden = false;
        int rowsAfter = -1;
        withSheet([&](QWidget* w) {
            enter(w, "txtRequestEntry", "4001");
            name = label(w, "txtLname") + u'|' + label(w, "txtFname") + u'|' + label(w, "txtHospNum");
            auto* grid = child<QTableWidget>(w, "grdNeb");
            emptyDisabled = grid->rowCount() == 0 && !grid->isEnabled();
            click(w, "cmdAdd");
            panelShown = child<QWidget>(w, "pctEntry")->isVisible() && child<QPushButton>(w, "cmdSave")->isEnabled();
            typeOver(w, "txtMedicine", "VENTOLIN'S NEB");
            typeOver(w, "txtPulmoTherapist1", "ANA'S");
            typeOver(w, "txtPulmoTherapist3", "BEN");
            typeOver(w, "txtRemarks", "O'BRIEN'S COUGH");
            click(w, "cmdSave");
            panelHidden = !child<QWidget>(w, "pctEntry")->isVisible() && !child<QPushButton>(w, "cmdSave")->isEnabled();
            rowsAfter = grid->rowCount();
            // Another entry after a gap (entry 5 stored meanwhile).
            addEntry(c(), "4001", 5, "03/16/2026 06:00:00 AM", "EARLIER");
            click(w, "cmdAdd");
            typeOver(w, "txtMedicine", "SALBUTAMOL");
            click(w, "cmdSave");
            child<QPushButton>(w, "cmdExit")->click();
        });
        QCOMPARE(name, QStringLiteral("DELA CRUZ|JUAN|H1"));
        QVERIFY(emptyDisabled);
        QVERIFY(panelShown);
        QVERIFY(panelHidden);
        QCOMPARE(rowsAfter, 1);
        QCOMPARE(r.texts(), (QStringList{kSaved, kSaved}));
        QCOMPARE(r.last().title, QStringLiteral("Message Alert"));
        QCOMPARE(medicineOf(c(), "4001", 1), QStringLiteral("VENTOLIN'S NEB"));
        QCOMPARE(medicineOf(c(), "4001", 6), QStringLiteral("SALBUTAMOL"));
        QCOMPARE(c().scalar(QStringLiteral("SELECT Remarks FROM CLINICAL_AREA..tbPulmoNebulization WHERE IdNum = ? AND "
                                           "Counter = 1"),
                            {QStringLiteral("4001")})
                     .toString(),
                 QStringLiteral("O'BRIEN'S COUGH"));
        QCOMPARE(entries(c(), "4001"), 3);
        QCOMPARE(therapist(c(), "4001", 1), QStringLiteral("ANA'S"));
        QCOMPARE(therapist(c(), "4001", 3), QStringLiteral("BEN"));
    }

    // Editing rewrites the same entry; the sheet stays in order of the doctor's orders.
    void editRewritesTheEntry() {
        addEntry(c(), "4001", 1, "03/16/2026 10:00:00 AM", "LATER");
        addEntry(c(), "4001", 2, "03/16/2026 06:00:00 AM", "EARLIER");
        ScriptedResponder r;
        QString firstShown, medicineInPanel, firstAfter;
        withSheet([&](QWidget* w) {
            enter(w, "txtRequestEntry", "4001");
            auto* grid = child<QTableWidget>(w, "grdNeb");
            firstShown = grid->item(0, 6)->text();
            grid->setCurrentCell(0, 2);
            click(w, "cmdEdit");
            medicineInPanel = text(w, "txtMedicine");
            typeOver(w, "txtMedicine", "EARLIER, CHANGED");
            click(w, "cmdSave");
            firstAfter = grid->item(0, 6)->text();
        });
        QCOMPARE(firstShown, QStringLiteral("EARLIER"));
        QCOMPARE(medicineInPanel, QStringLiteral("EARLIER"));
        QCOMPARE(r.texts(), QStringList{kSaved});
        QCOMPARE(entries(c(), "4001"), 2);
        QCOMPARE(medicineOf(c(), "4001", 2), QStringLiteral("EARLIER, CHANGED"));
        QCOMPARE(medicineOf(c(), "4001", 1), QStringLiteral("LATER"));
        QCOMPARE(firstAfter, QStringLiteral("EARLIER, CHANGED"));
    }

    // An administrator adds a column to the sheet's tables between two edits of an entry on the same
    // connection (whose statements the server keeps prepared by then): the second edit is saved as the first.
    void editAfterAColumnAdded() {
        addEntry(c(), "4001", 1, "03/16/2026 10:00:00 AM", "VENTOLIN");
        ScriptedResponder r;
        const auto editMedicine = [](QWidget* w, const QString& medicine) {
            child<QTableWidget>(w, "grdNeb")->setCurrentCell(0, 2);
            click(w, "cmdEdit");
            typeOver(w, "txtMedicine", medicine);
            click(w, "cmdSave");
        };
        withSheet([&](QWidget* w) {
            enter(w, "txtRequestEntry", "4001");
            editMedicine(w, "FIRST EDIT");
            const auto administrator = m_fx->openAnother();
            for (const char* table : {"CLINICAL_AREA..tbPulmoNebulization", "CLINICAL_AREA..tbPulmoTherapist"})
                administrator->execute(
                    QStringLiteral("ALTER TABLE %1 ADD AddedByAdministrator TEXT").arg(QLatin1String(table)));
            editMedicine(w, "SECOND EDIT");
        });
        QCOMPARE(r.texts(), (QStringList{kSaved, kSaved}));
        QCOMPARE(entries(c(), "4001"), 1);
        QCOMPARE(medicineOf(c(), "4001", 1), QStringLiteral("SECOND EDIT"));
    }

    // Choosing another patient leaves nothing of the one before: the entry open for editing is closed
    // unsaved (Save has nothing to save), and the therapists shown are the new patient's (none here), so a
    // new entry of the second patient stores neither the first patient's entry nor his therapists.
    void anotherPatientTakesNothingOfTheFirst() {
        addEntry(c(), "4001", 1, "03/16/2026 10:00:00 AM", "FIRST PATIENT");
        c().call(QStringLiteral("Clinical_Area..spPulmo_SavePulmoTherapist"), {"4001", "ANNA", "BEN", "CARL"});
        addEntry(c(), "4003", 1, "03/16/2026 09:00:00 AM", "SECOND PATIENT");
        ScriptedResponder r;
        QString shownFirst, shownAfter, medicineAfter, names;
        bool panelAfter = true, saveAfter = true;
        withSheet([&](QWidget* w) {
            enter(w, "txtRequestEntry", "4001");
            shownFirst = text(w, "txtPulmoTherapist1") + u'|' + text(w, "txtPulmoTherapist3");
            child<QTableWidget>(w, "grdNeb")->setCurrentCell(0, 2);
            click(w, "cmdEdit");
            enter(w, "txtRequestEntry", "4003");
            panelAfter = child<QWidget>(w, "pctEntry")->isVisible();
            saveAfter = child<QPushButton>(w, "cmdSave")->isEnabled();
            shownAfter = text(w, "txtPulmoTherapist1") + u'|' + text(w, "txtPulmoTherapist2") + u'|' +
                         text(w, "txtPulmoTherapist3");
            names = label(w, "txtLname") + u'|' + label(w, "txtFname") + u'|' + label(w, "txtHospNum");
            click(w, "cmdSave");
            click(w, "cmdAdd");
            medicineAfter = text(w, "txtMedicine");
            typeOver(w, "txtMedicine", "NEW");
            click(w, "cmdSave");
        });
        QCOMPARE(shownFirst, QStringLiteral("ANNA|CARL"));
        QVERIFY(!panelAfter);
        QVERIFY(!saveAfter);
        QCOMPARE(shownAfter, QStringLiteral("||"));
        QCOMPARE(names, QStringLiteral("SANTOS|PEDRO|H3"));
        QCOMPARE(medicineAfter, QString());
        QCOMPARE(r.texts(), QStringList{kSaved});
        QCOMPARE(entries(c(), "4003"), 2);
        QCOMPARE(medicineOf(c(), "4003", 1), QStringLiteral("SECOND PATIENT"));
        QCOMPARE(medicineOf(c(), "4003", 2), QStringLiteral("NEW"));
        QCOMPARE(entries(c(), "4001"), 1);
        QCOMPARE(medicineOf(c(), "4001", 1), QStringLiteral("FIRST PATIENT"));
        for (int shift = 1; shift <= 3; ++shift)
            QCOMPARE(therapist(c(), "4003", shift), QString());
        QCOMPARE(therapist(c(), "4001", 1), QStringLiteral("ANNA"));
    }

    // Without a patient, Add, Edit and Print refuse; with a patient but no entry, Edit says there is none.
    void refusals_data() {
        QTest::addColumn<QString>("admission");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::newRow("Add, no patient") << "" << "cmdAdd" << kNoPatient << "Message Alert";
        QTest::newRow("Edit, no patient") << "" << "cmdEdit" << kNoPatient << "Message Alert";
        QTest::newRow("Print, no patient") << "" << "cmdPrint" << kNoPatient << "Message Alert";
        QTest::newRow("Edit, no entry") << "4001" << "cmdEdit" << "Sorry there's no entry to edit or save"
                                        << "Message";
        QTest::newRow("admission not found") << "9999" << "cmdAdd" << kNoPatient << "Message Alert";
    }
    void refusals() {
        QFETCH(QString, admission);
        QFETCH(QString, button);
        QFETCH(QString, message);
        QFETCH(QString, title);
        ScriptedResponder r;
        bool panel = true;
        withSheet([&](QWidget* w) {
            if (!admission.isEmpty())
                enter(w, "txtRequestEntry", admission);
            click(w, button.toLatin1().constData());
            panel = child<QWidget>(w, "pctEntry")->isVisible();
        });
        QCOMPARE(r.texts(), QStringList{message});
        QCOMPARE(r.last().title, title);
        QVERIFY(!panel);
        QCOMPARE(count(c(), QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoTherapist")), 0);
    }

    // Two workstations adding an entry to one admission at the same moment both keep theirs: this window's
    // save draws its number and holds its transaction open while the other workstation's save starts
    // drawing; then this one commits and the other goes on. Neither entry replaces the other.
    void anotherWorkstationsEntryKept() {
        ScriptedResponder r;
        QString otherFailure;
        int otherNumber = 0;
        bool otherWaited = false;
        withSheet([&](QWidget* w) {
            enter(w, "txtRequestEntry", "4001");
            click(w, "cmdAdd");
            typeOver(w, "txtMedicine", "MINE");
            testsupport::OtherWorkstation other([this] { return m_fx->openAnother(); },
                                                [&otherNumber](db::Connection& o) {
                                                    otherNumber =
                                                        nebulization::saveEntry(o, theirEntry(), {}, {}).counter;
                                                });
            db::Transaction held(c());
            click(w, "cmdSave");
            other.start();
            otherWaited = !other.finished();
            held.commit();
            otherFailure = other.join();
        });
        QVERIFY2(otherFailure.isEmpty(), qPrintable(otherFailure));
        QVERIFY(otherWaited);
        QCOMPARE(r.texts(), QStringList{kSaved});
        QCOMPARE(entries(c(), "4001"), 2);
        QCOMPARE(medicineOf(c(), "4001", 1), QStringLiteral("MINE"));
        QCOMPARE(otherNumber, 2);
        QCOMPARE(medicineOf(c(), "4001", 2), QStringLiteral("THEIRS"));
    }

    // One entry edited at two workstations: this sheet opens it and changes the medicine; another
    // workstation's sheet, opened after it, changes the remarks (or the 7-3 therapist this sheet changes too)
    // and saves first. This sheet's save is then refused with the words that another workstation changed
    // it: the other's edit stays whole, nothing of this one is written (the entry, its therapists), and the
    // panel keeps what was typed. The other sheet was told what its own save wrote (only the therapist, when
    // the entry it opened was not changed).
    void editedAtTwoWorkstations_data() {
        QTest::addColumn<QString>("theirBox");
        QTest::addColumn<QString>("theirs");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("toThem");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("their remark, my medicine") << "txtRemarks" << "THEIR REMARK" << "THEIR REMARK|VENTOLIN|ANA"
                                                   << kSaved << kChangedElsewhere;
        QTest::newRow("their 7-3 therapist and mine")
            << "txtPulmoTherapist1" << "YUL" << "|VENTOLIN|YUL"
            << "The shift therapists were saved; the entry was not changed."
            << "Another workstation changed the 7-3 respiratory therapist to \"YUL\" after this sheet read it. "
               "Nothing was saved, and what you typed is still on the sheet. Save again to store what the sheet "
               "shows.";
    }
    void editedAtTwoWorkstations() {
        QFETCH(QString, theirBox);
        QFETCH(QString, theirs);
        QFETCH(QString, kept);
        QFETCH(QString, toThem);
        QFETCH(QString, refusal);
        addEntry(c(), "4001", 1, "03/16/2026 10:00:00 AM", "VENTOLIN");
        c().call(QStringLiteral("Clinical_Area..spPulmo_SavePulmoTherapist"), {"4001", "ANA", "BEN", "CARLA"});
        ScriptedResponder r;
        QStringList saidToThem, saidToUs;
        QString medicine;
        bool panelKept = false;
        withSheet([&](QWidget* w) {
            enter(w, "txtRequestEntry", "4001");
            child<QTableWidget>(w, "grdNeb")->setCurrentCell(0, 2);
            click(w, "cmdEdit");
            typeOver(w, "txtMedicine", "MINE");
            typeOver(w, "txtPulmoTherapist1", "ZED");
            {
                testsupport::WindowsAtAnotherWorkstation there(m_fx->openAnother());
                withSheet([&](QWidget* b) {
                    enter(b, "txtRequestEntry", "4001");
                    child<QTableWidget>(b, "grdNeb")->setCurrentCell(0, 2);
                    click(b, "cmdEdit");
                    typeOver(b, theirBox, theirs);
                    click(b, "cmdSave");
                });
            }
            saidToThem = r.texts();
            r.clear();
            click(w, "cmdSave");
            saidToUs = r.texts();
            panelKept = child<QWidget>(w, "pctEntry")->isVisible();
            medicine = text(w, "txtMedicine") + u'|' + text(w, "txtPulmoTherapist1");
        });
        QCOMPARE(saidToThem, QStringList{toThem});
        QCOMPARE(saidToUs, QStringList{refusal});
        QVERIFY(panelKept);
        QCOMPARE(medicine, QStringLiteral("MINE|ZED"));
        QCOMPARE(entries(c(), "4001"), 1);
        QCOMPARE(c().scalar(QStringLiteral("SELECT CONCAT(Remarks, '|', Medicine) FROM CLINICAL_AREA..tbPulmoNebulization "
                                           "WHERE IdNum = '4001'"))
                         .toString() +
                     u'|' + therapist(c(), "4001", 1),
                 kept);
    }

    // The 7-3 therapist changed from ANA to ZED and saved with an entry at this window, while another
    // workstation's sheet, read when ANA was on duty, saves an entry too, its save set going at each
    // statement of this one's: the other sheet writes no therapist it did not change, so ZED stays, and a
    // shift it did change is kept beside it. Both entries are kept.
    void staleSheetKeepsTheTherapists_data() {
        QTest::addColumn<QString>("otherNight"); // the 11-7 therapist on the other sheet when it saves
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("the other sheet changed nothing") << "CARLA" << QStringList{"ZED", "BEN", "CARLA"};
        QTest::newRow("the other sheet changed the 11-7 shift") << "DAN" << QStringList{"ZED", "BEN", "DAN"};
    }
    void staleSheetKeepsTheTherapists() {
        QFETCH(QString, otherNight);
        QFETCH(QStringList, stored);
        const nebulization::Therapists read{"ANA", "BEN", "CARLA"};
        testsupport::atEveryStatement([&](int at, int& statements) {
            m_fx.reset();
            init();
            c().call(QStringLiteral("Clinical_Area..spPulmo_SavePulmoTherapist"), {"4001", "ANA", "BEN", "CARLA"});
            ScriptedResponder r;
            int otherNumber = 0;
            testsupport::OtherWorkstation other([this] { return m_fx->openAnother(); }, [&](db::Connection& o) {
                otherNumber =
                    nebulization::saveEntry(o, theirEntry(), {read.shift1, read.shift2, otherNight}, read).counter;
            });
            QString failure;
            QStringList shown;
            withSheet([&](QWidget* w) {
                enter(w, "txtRequestEntry", "4001");
                click(w, "cmdAdd");
                typeOver(w, "txtMedicine", "MINE");
                typeOver(w, "txtPulmoTherapist1", "ZED");
                testsupport::StatementMeeting meeting(c(), other, at);
                click(w, "cmdSave");
                failure = meeting.end();
                statements = meeting.statements();
            });
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            QCOMPARE(r.texts(), QStringList{kSaved});
            QCOMPARE((QStringList{therapist(c(), "4001", 1), therapist(c(), "4001", 2), therapist(c(), "4001", 3)}),
                     stored);
            QCOMPARE(entries(c(), "4001"), 2);
            QCOMPARE(medicineOf(c(), "4001", otherNumber), QStringLiteral("THEIRS"));
            QCOMPARE(medicineOf(c(), "4001", 3 - otherNumber), QStringLiteral("MINE"));
        });
    }

    // A sheet open since before another workstation changed the 7-3 therapist saves an entry, or prints,
    // changing no therapist: the other workstation's change stays, and the sheet then shows it.
    void staleSheetShowsTheChange_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("Save") << "cmdSave";
        QTest::newRow("Print") << "cmdPrint";
    }
    void staleSheetShowsTheChange() {
        QFETCH(QString, button);
        addEntry(c(), "4001", 1, "03/16/2026 10:00:00 AM", "VENTOLIN");
        c().call(QStringLiteral("Clinical_Area..spPulmo_SavePulmoTherapist"), {"4001", "ANA", "BEN", "CARLA"});
        ScriptedResponder r;
        QString before, after;
        withSheet([&](QWidget* w) {
            enter(w, "txtRequestEntry", "4001");
            before = text(w, "txtPulmoTherapist1");
            c().call(QStringLiteral("Clinical_Area..spPulmo_SavePulmoTherapist"), {"4001", "ZED", "BEN", "CARLA"});
            if (button == u"cmdSave") {
                click(w, "cmdAdd");
                typeOver(w, "txtMedicine", "MINE");
            } else {
                whenModalShown([](QWidget*) {}); // the viewer
            }
            click(w, qPrintable(button));
            after = text(w, "txtPulmoTherapist1");
        });
        QCOMPARE(r.texts(), button == u"cmdSave" ? QStringList{kSaved} : QStringList{});
        QCOMPARE(before, QStringLiteral("ANA"));
        QCOMPARE(therapist(c(), "4001", 1), QStringLiteral("ZED"));
        QCOMPARE(after, QStringLiteral("ZED"));
    }

    // A save that fails stores neither the entry nor the therapists, says so once and keeps the panel with
    // what was typed.
    void failedSaveKeepsThePanel_data() {
        QTest::addColumn<QString>("failure");
        QTest::newRow("connection closed") << "closed";
        QTest::newRow("therapists not stored") << "therapists";
    }
    void failedSaveKeepsThePanel() {
        QFETCH(QString, failure);
        ScriptedResponder r;
        bool panel = false;
        QString kept;
        withSheet([&](QWidget* w) {
            enter(w, "txtRequestEntry", "4001");
            click(w, "cmdAdd");
            typeOver(w, "txtMedicine", "VENTOLIN");
            // A therapist changed on the sheet, so that the save writes the therapists.
            typeOver(w, "txtPulmoTherapist1", "ANA");
            if (failure == u"closed")
                session().SharedConnection->close();
            else
                db::registerProcedure({"Clinical_Area..spPulmo_SavePulmoTherapist", {4}, db::Access::Writes,
                                       [](db::Connection&, const QVariantList&) -> db::Recordset {
                                           throw db::DbError(QStringLiteral("The therapists cannot be stored."));
                                       }});
            click(w, "cmdSave");
            panel = child<QWidget>(w, "pctEntry")->isVisible() && child<QPushButton>(w, "cmdSave")->isEnabled();
            kept = text(w, "txtMedicine");
        });
        QCOMPARE(r.prompts().size(), 1);
        QVERIFY(r.texts().first() != kSaved);
        QVERIFY(panel);
        QCOMPARE(kept, QStringLiteral("VENTOLIN"));
        if (failure == u"therapists")
            QCOMPARE(entries(c(), "4001"), 0);
    }

    // An out-patient is chosen from the display list, which writes the visit and hospital number back.
    void outPatientFromTheList() {
        ScriptedResponder r;
        QString idNum, names, listCaption;
        withSheet([&](QWidget* w) {
            child<QComboBox>(w, "cboPatientType")->setCurrentIndex(1);
            whenModalShown([&](QWidget* list) {
                listCaption = list->windowTitle();
                QTest::keyClick(child<QLineEdit>(list, "txtSearchStr"), Qt::Key_Return);
            });
            enter(w, "txtRequestEntry", "7001B");
            idNum = text(w, "txtRequestEntry");
            names = label(w, "txtHospNum") + u'|' + label(w, "txtLname") + u'|' + label(w, "txtFname");
            click(w, "cmdAdd");
            click(w, "cmdSave");
        });
        QCOMPARE(listCaption, QStringLiteral("Registered OPD List"));
        QCOMPARE(idNum, QStringLiteral("7001B"));
        QCOMPARE(names, QStringLiteral("H2|DELA CRUZ|MARIA"));
        QCOMPARE(entries(c(), "7001B"), 1);
    }

    // Print stores the therapists first and previews the sheet of the admission.
    void printSavesTherapistsFirst() {
        addEntry(c(), "4001", 1, "03/16/2026 10:00:00 AM", "VENTOLIN");
        ScriptedResponder r;
        QString caption;
        QStringList values;
        withSheet([&](QWidget* w) {
            enter(w, "txtRequestEntry", "4001");
            typeOver(w, "txtPulmoTherapist2", "CARLA");
            whenModalShown(
                [&](QWidget* viewer) {
                    caption = viewer->windowTitle();
                    if (const auto& report = reports::CurrentReport())
                        for (int i = 0; i < report->parameterCount(); ++i)
                            values << report->parameterText(i);
                });
            click(w, "cmdPrint");
        });
        QVERIFY2(r.prompts().isEmpty(), qPrintable(r.texts().join(u'|')));
        QCOMPARE(caption, QStringLiteral("Nebulization"));
        QCOMPARE(values, QStringList{QStringLiteral("4001")});
        QCOMPARE(therapist(c(), "4001", 2), QStringLiteral("CARLA"));
    }

    // A sheet of three pages, a patient's name of 48 characters and shift therapists written as sentences:
    // every word prints whole in its field of the printed pages, the therapists' texts wrapped under their shift, and
    // every page names the patient with the admission and hospital numbers.
    void printedSheetWhole() {
        QVERIFY2(!QStandardPaths::findExecutable("pdftotext").isEmpty(), "pdftotext is not installed");
        c().execute(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET LastName = 'VILLANUEVA-DELA CRUZ', "
                                   "FirstName = 'MARIA CONCEPCION', MiddleName = 'GUTIERREZ' WHERE HospNum = 'H1'"));
        const QString name = QStringLiteral("VILLANUEVA-DELA CRUZ, MARIA CONCEPCION GUTIERREZ");
        for (int i = 1; i <= 70; ++i)
            addEntry(c(), "4001", i, QStringLiteral("03/16/2026 %1:00:00 AM").arg(i % 12 + 1, 2, 10, QLatin1Char('0')),
                     QStringLiteral("SALBUTAMOL NEB %1").arg(i));
        QStringList shifts;
        for (const char* shift : {"AM", "PM", "NIGHT"}) {
            QStringList words;
            for (int i = 0; i < 40; ++i)
                words << (i % 4 == 3 ? QStringLiteral("%1%2").arg(QString::fromLatin1(shift)).arg(i)
                                     : QStringLiteral("CANNULA VENTURI").section(u' ', i % 2, i % 2));
            shifts << words.join(u' ');
        }
        c().call(QStringLiteral("Clinical_Area..spPulmo_SavePulmoTherapist"), {"4001", shifts[0], shifts[1], shifts[2]});
        modMain::OpenReport(reports::reportPath(QStringLiteral("PrintNebulization.RPT")), "CLINICAL_AREA", {"4001"});
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
        const reports::Document document = testsupport::printedReport(pdf);
        const QStringList mismatches = testsupport::pdfFieldMismatches(document, pdf);
        QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.mid(0, 12).join(u'\n')));
        QVERIFY(document.pages.size() >= 3);
        QStringList fields;
        for (int p = 0; p < document.pages.size(); ++p) {
            QStringList onPage;
            for (const reports::Element& e : document.pages[p].elements) {
                if (e.kind == reports::Element::Kind::Text)
                    onPage << (e.lines.isEmpty() ? e.text : e.lines.join(u' '));
            }
            const QString all = onPage.join(u' ');
            QVERIFY2(all.contains(name) && all.contains(QStringLiteral("4001")) && all.contains(QStringLiteral("H1")),
                     qPrintable(QStringLiteral("page %1: %2").arg(p + 1).arg(all)));
            fields << onPage;
        }
        for (const QString& shift : shifts) {
            const bool whole = std::any_of(fields.cbegin(), fields.cend(),
                                           [&](const QString& f) { return f.simplified().endsWith(shift); });
            QVERIFY2(whole, qPrintable(shift.left(40)));
        }
    }

    // Esc closes the sheet from any control, saving nothing.
    // The order date and the time given keep what is typed: a date or a time that does not exist is refused
    // with a word, the panel stays with the digits as typed, and nothing is stored (neither the entry nor
    // the therapists), where a spin box would have carried the day or the hour into the next field.
    void typedDateTimesRefused_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("order date February 30")
            << "dtpOrderDate" << "02302026103000"
            << "02/30/2026 10:30:00 is not a date and time. Please type the order date as mm/dd/yyyy hh:mm:ss.";
        QTest::newRow("order time 25:70")
            << "dtpOrderDate" << "03162026257000"
            << "03/16/2026 25:70:00 is not a date and time. Please type the order date as mm/dd/yyyy hh:mm:ss.";
        QTest::newRow("time given 25:70") << "dtpTimeGiven" << "257000AM"
                                          << "25:70:00 AM is not a time. Please type the time given as hh:mm:ss AM/PM.";
    }
    void typedDateTimesRefused() {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        ScriptedResponder r;
        bool panelKept = false;
        withSheet([&](QWidget* w) {
            enter(w, "txtRequestEntry", "4001");
            click(w, "cmdAdd");
            typeOver(w, "txtMedicine", "VENTOLIN");
            typeOver(w, "txtPulmoTherapist1", "ANA");
            auto* picker = child<QWidget>(w, box);
            picker->setFocus();
            QTest::keyClick(picker, Qt::Key_Home);
            QTest::keyClicks(picker, typed);
            click(w, "cmdSave");
            panelKept = child<QWidget>(w, "pctEntry")->isVisible();
            child<QPushButton>(w, "cmdExit")->click();
        });
        QCOMPARE(r.texts().value(0), message);
        QVERIFY(panelKept);
        QCOMPARE(entries(c(), "4001"), 0);
        QCOMPARE(count(c(), QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoTherapist")), 0);
    }

    void escapeCloses() {
        bool closed = false;
        withSheet([&](QWidget* w) {
            enter(w, "txtRequestEntry", "4001");
            click(w, "cmdAdd");
            QTest::keyClick(child<QLineEdit>(w, "txtMedicine"), Qt::Key_Escape);
            closed = !w->isVisible();
        });
        QVERIFY(closed);
        QCOMPARE(entries(c(), "4001"), 0);
    }
};

QTEST_MAIN(TestNebulization)
#include "test_nebulization.moc"
