// What the nebulization sheet does with what its user typed when it cannot save it at once: a save refused
// because another workstation changed the therapists or the entry is saved on the second try, once the
// conflict is seen, without writing over what the other workstation changed and this sheet did not; a
// patient chosen while an entry is typed asks before the entry is dropped; and a save that changes nothing
// says so.

#include "common/sessionstate.h"
#include "nebulizationsupport.h"
#include "resultlayouts/windows.h"
#include "support/workstation.h"

#include <QTableWidget>

using forms::test::ScriptedResponder;
using namespace resultstest;
using namespace nebulizationtest;

namespace {

const QString kDropQuestion =
    QStringLiteral("What was typed on this sheet is not saved. Choose the patient and leave it unsaved?");

// Another workstation's sheet of admission 4001: a new entry of its own (or the first entry opened), the
// boxes typed over, and Save.
void editedAtTheOtherWorkstation(std::shared_ptr<db::Connection> other, const QList<std::pair<QString, QString>>& typed,
                                 bool newEntry) {
    testsupport::WindowsAtAnotherWorkstation there(std::move(other));
    withSheet([&](QWidget* b) {
        enter(b, "txtRequestEntry", "4001");
        if (newEntry) {
            click(b, "cmdAdd");
            typeOver(b, "txtMedicine", "THEIRS");
        } else {
            child<QTableWidget>(b, "grdNeb")->setCurrentCell(0, 2);
            click(b, "cmdEdit");
        }
        for (const auto& [box, text] : typed)
            typeOver(b, box, text);
        click(b, "cmdSave");
    });
}

} // namespace

class TestNebulizationEdits : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;
    db::Connection& c() { return m_fx->db(); }

    QStringList therapists() {
        return {therapist(c(), "4001", 1), therapist(c(), "4001", 2), therapist(c(), "4001", 3)};
    }

private Q_SLOTS:
    void initTestCase() { qputenv("PULMO_REPORTS", PULMO_SOURCE_REPORTS); }
    void init() {
        m_fx = sectionSession();
        resultlayouts::provideWindows();
        c().call(QStringLiteral("Clinical_Area..spPulmo_SavePulmoTherapist"), {"4001", "ANA", "BEN", "CARLA"});
    }
    void cleanup() { m_fx.reset(); }

    // This sheet types A-NIGHT for the 11-7 shift and a new entry; another workstation's sheet, read at the
    // same time, stores B-NIGHT for the 11-7 shift and YUL for the 7-3 shift with an entry of its own. This
    // Save is refused in words that name the shift and what is stored now: nothing is written, the typed
    // shift and entry stay, and the 7-3 shift this sheet did not touch now shows YUL. The sheet has read again
    // what it compares, so the second Save stores the entry with the 11-7 therapist as the box then holds it
    // (B-NIGHT typed again, or A-NIGHT kept), and YUL stays.
    void therapistConflictSavedOnSecondTry_data() {
        QTest::addColumn<QString>("again"); // typed over the 11-7 box before saving again (none: kept)
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("typed again as stored now") << "B-NIGHT" << QStringList{"YUL", "BEN", "B-NIGHT"};
        QTest::newRow("kept as typed") << "" << QStringList{"YUL", "BEN", "A-NIGHT"};
    }
    void therapistConflictSavedOnSecondTry() {
        QFETCH(QString, again);
        QFETCH(QStringList, stored);
        ScriptedResponder r;
        QStringList afterRefusal;
        QStringList saidToThem, saidToUs;
        withSheet([&](QWidget* w) {
            enter(w, "txtRequestEntry", "4001");
            typeOver(w, "txtPulmoTherapist3", "A-NIGHT");
            click(w, "cmdAdd");
            typeOver(w, "txtMedicine", "MINE");
            editedAtTheOtherWorkstation(m_fx->openAnother(),
                                        {{"txtPulmoTherapist1", "YUL"}, {"txtPulmoTherapist3", "B-NIGHT"}}, true);
            saidToThem = r.texts();
            r.clear();
            click(w, "cmdSave");
            afterRefusal = {text(w, "txtPulmoTherapist1"), text(w, "txtPulmoTherapist3"), text(w, "txtMedicine"),
                            child<QWidget>(w, "pctEntry")->isVisible() ? "panel open" : "panel closed"};
            if (!again.isEmpty())
                typeOver(w, "txtPulmoTherapist3", again);
            click(w, "cmdSave");
            saidToUs = r.texts();
        });
        QCOMPARE(saidToThem, QStringList{kSaved});
        QCOMPARE(saidToUs,
                 (QStringList{"Another workstation changed the 11-7 respiratory therapist to \"B-NIGHT\" after this "
                              "sheet read it. Nothing was saved, and what you typed is still on the sheet. Save again "
                              "to store what the sheet shows.",
                              kSaved}));
        QCOMPARE(afterRefusal, (QStringList{"YUL", "A-NIGHT", "MINE", "panel open"}));
        QCOMPARE(therapists(), stored);
        QCOMPARE(entries(c(), "4001"), 2);
        QCOMPARE(medicineOf(c(), "4001", 1), QStringLiteral("THEIRS"));
        QCOMPARE(medicineOf(c(), "4001", 2), QStringLiteral("MINE"));
    }

    // One entry edited at two workstations: this sheet changes its medicine, the other workstation's sheet
    // its remarks and saves first. This Save is refused; the panel keeps the medicine typed and now shows the
    // other's remarks, and the second Save stores both changes.
    void entryConflictSavedOnSecondTry() {
        addEntry(c(), "4001", 1, "03/16/2026 10:00:00 AM", "VENTOLIN");
        ScriptedResponder r;
        QStringList afterRefusal;
        QStringList said;
        withSheet([&](QWidget* w) {
            enter(w, "txtRequestEntry", "4001");
            child<QTableWidget>(w, "grdNeb")->setCurrentCell(0, 2);
            click(w, "cmdEdit");
            typeOver(w, "txtMedicine", "MINE");
            editedAtTheOtherWorkstation(m_fx->openAnother(), {{"txtRemarks", "THEIR REMARK"}}, false);
            r.clear();
            click(w, "cmdSave");
            afterRefusal = {text(w, "txtMedicine"), text(w, "txtRemarks")};
            click(w, "cmdSave");
            said = r.texts();
        });
        QCOMPARE(said, (QStringList{"Another workstation changed this entry after this sheet read it; the sheet now "
                                    "shows it as it is stored. Nothing was saved, and what you changed is still in "
                                    "the entry. Save again to store your changes over it.",
                                    kSaved}));
        QCOMPARE(afterRefusal, (QStringList{"MINE", "THEIR REMARK"}));
        QCOMPARE(entries(c(), "4001"), 1);
        QCOMPARE(rows(c(), QStringLiteral("SELECT Medicine, Remarks FROM CLINICAL_AREA..tbPulmoNebulization WHERE "
                                          "IdNum = '4001'")),
                 QStringList{"MINE|THEIR REMARK"});
        QCOMPARE(therapists(), (QStringList{"ANA", "BEN", "CARLA"}));
    }

    // A patient chosen (Enter on the admission number) while the sheet holds a typed entry or a typed therapist
    // asks first. No keeps the sheet as it was, the patient and what was typed, which Save then stores for
    // that patient; Yes leaves it unsaved and shows the patient chosen. Nothing is written by the choice.
    void patientChosenWithTypedEntry_data() {
        QTest::addColumn<QString>("typedBox");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("shown"); // admission, hospital number, family name after the choice
        QTest::newRow("entry typed, kept") << "txtMedicine" << false << "4001|H1|DELA CRUZ";
        QTest::newRow("entry typed, dropped") << "txtMedicine" << true << "4003|H3|SANTOS";
        QTest::newRow("therapist typed, kept") << "txtPulmoTherapist2" << false << "4001|H1|DELA CRUZ";
    }
    void patientChosenWithTypedEntry() {
        QFETCH(QString, typedBox);
        QFETCH(bool, drop);
        QFETCH(QString, shown);
        ScriptedResponder r;
        QString patient, kept;
        bool panel = false;
        QStringList asked;
        withSheet([&](QWidget* w) {
            enter(w, "txtRequestEntry", "4001");
            click(w, "cmdAdd");
            typeOver(w, typedBox, "MINE");
            r.answer(drop ? forms::Answer::Yes : forms::Answer::No);
            enter(w, "txtRequestEntry", "4003");
            asked = r.texts();
            patient = text(w, "txtRequestEntry") + u'|' + label(w, "txtHospNum") + u'|' + label(w, "txtLname");
            panel = child<QWidget>(w, "pctEntry")->isVisible();
            kept = text(w, typedBox);
            if (!drop)
                click(w, "cmdSave");
        });
        QCOMPARE(asked, QStringList{kDropQuestion});
        QCOMPARE(r.prompts().first().icon, forms::Icon::Question);
        QCOMPARE(r.prompts().first().defaultAnswer, std::optional<forms::Answer>(forms::Answer::No));
        QCOMPARE(patient, shown);
        QCOMPARE(panel, !drop);
        QCOMPARE(kept, drop ? QString() : QStringLiteral("MINE"));
        QCOMPARE(entries(c(), "4003"), 0);
        QCOMPARE(entries(c(), "4001"), drop ? 0 : 1);
        if (!drop && typedBox == u"txtPulmoTherapist2")
            QCOMPARE(therapist(c(), "4001", 2), QStringLiteral("MINE"));
    }

    // An entry opened and saved with nothing changed writes nothing and says so (the stored row keeps who
    // entered it and when); with a therapist changed, only the therapist is written, and the message says
    // that.
    void unchangedEntrySaidSo_data() {
        QTest::addColumn<QString>("therapist"); // typed over the 3-11 box (none: untouched)
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("stored");
        QTest::newRow("nothing changed") << ""
                                         << "Nothing was changed in the entry or the therapists, so nothing "
                                            "was saved."
                                         << "BEN";
        QTest::newRow("a therapist changed") << "DAN"
                                             << "The shift therapists were saved; the entry was not changed."
                                             << "DAN";
    }
    void unchangedEntrySaidSo() {
        QFETCH(QString, therapist);
        QFETCH(QString, said);
        QFETCH(QString, stored);
        addEntry(c(), "4001", 1, "03/16/2026 10:00:00 AM", "VENTOLIN");
        const QStringList before = rows(c(), QStringLiteral("SELECT * FROM CLINICAL_AREA..tbPulmoNebulization"));
        ScriptedResponder r;
        bool panel = true;
        withSheet([&](QWidget* w) {
            enter(w, "txtRequestEntry", "4001");
            child<QTableWidget>(w, "grdNeb")->setCurrentCell(0, 2);
            click(w, "cmdEdit");
            if (!therapist.isEmpty())
                typeOver(w, "txtPulmoTherapist2", therapist);
            click(w, "cmdSave");
            panel = child<QWidget>(w, "pctEntry")->isVisible();
        });
        QCOMPARE(r.texts(), QStringList{said});
        QVERIFY(!panel);
        QCOMPARE(rows(c(), QStringLiteral("SELECT * FROM CLINICAL_AREA..tbPulmoNebulization")), before);
        QCOMPARE(nebulizationtest::therapist(c(), "4001", 2), stored);
    }
};

QTEST_MAIN(TestNebulizationEdits)
#include "test_nebulizationedits.moc"
