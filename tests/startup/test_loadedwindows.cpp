// The windows whose patient or list a user loads after opening them, measured once it is loaded, on a
// 1366 x 768 screen: each window within the screen, its boxes and labels showing their values whole, and
// each list's columns as wide as their headings and values and within the list (the window grown to show
// them, as far as the screen lets it). The master tables hold the longest names a hospital's hold (a value
// longer than the screen lets a box show stands at its first letter, whole in the box's tip), and the demo
// hospital the long values a ward writes: a nurse's
// remarks of a whole sentence, therapists' names with their titles, notice times late in the day.

#include "support/fixture.h"
#include "windowlook.h"
#include "longnames.h"

#include "app/allwindows.h"
#include "common/actionrights.h"
#include "common/openers.h"
#include "common/sessionstate.h"
#include "patients/patientsearch.h"
#include "platform/forms/modaltest.h"
#include "suite/druglist.h"
#include "supplies/supplyrequestsave.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using forms::test::ScriptedResponder;

namespace {

// How long a window is given to settle (its list filled, itself grown) before it is found cut short.
constexpr int kSettleMs = 5000;

// What is cut short in a window, or out of the screen.
QStringList cutIn(QWidget* window) {
    QStringList cut;
    const QSize frame = windowlook::frameOf(window);
    if (frame.width() > windowlook::kScreenWidth || frame.height() > windowlook::kUsableHeight)
        cut << QStringLiteral("the window is %1 x %2 with its frame").arg(frame.width()).arg(frame.height());
    return cut + windowlook::boxesCutShort(window) + windowlook::labelsCutShort(window) +
           windowlook::listsCutShort(window);
}

template <typename T> T* child(QWidget* w, const char* name) {
    return w->findChild<T*>(QString::fromLatin1(name));
}

// Types a text into a box and presses Enter, as a user searches.
void enterInto(QWidget* w, const char* box, const QString& text) {
    auto* line = child<QLineEdit>(w, box);
    line->clear();
    line->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(line, text);
    QTest::keyClick(line, Qt::Key_Return);
}

void searchBy(QWidget* w, const QString& by, const QString& text) {
    child<QComboBox>(w, "cboSearchBy")->setCurrentText(by);
    enterInto(w, "txtTextSearch", text);
}

// A patient of the wards, chosen by last name in a supply window's in-patient list.
void chooseConfined(QWidget* w, const QString& lastName) {
    child<QRadioButton>(w, "optType_2")->setChecked(true);
    forms::test::whenModalShown([](QWidget* list) { QTest::keyClick(child<QLineEdit>(list, "txtSearch"), Qt::Key_Return); });
    enterInto(w, "txtPname", lastName);
}

// A request sent as the supply windows send it, for the status list of its kind to list.
void sendSupplyRequest(db::Connection& db, supplyrequest::Kind kind) {
    using namespace supplyrequest;
    const bool pharmacy = kind == Kind::Pharmacy;
    const Line line = pharmacy ? Line{"1", "10001", "VENTOLIN NEBULE", "BID", "12", "25", "AFTER MEALS AND AT BEDTIME", "0", "25"}
                               : Line{"1", "20001", "NASAL CANNULA", "", "12", "40", "FOR THE WARD'S OXYGEN CART", "0", "40"};
    const Header patient{"100101", "250101", "DELA CRUZ, JUAN SANTOS", false, "D101"};
    const rights::Gate gate(pharmacy ? rights::Action::PharmacyRequestSave : rights::Action::SupplyRequestSave,
                            QStringLiteral("1001"));
    SaveRequest(gate, db, twin(kind), patient, {line}, QStringLiteral("1001"), QString());
}

// The request number of a stored result, as the user types it.
QString& storedResult() {
    static QString number;
    return number;
}

// A stored result as the result inquiry hands it to a result window.
openers::ResultWindowMembers storedResultMembers(db::Connection& db) {
    const db::Recordset rs = db.open(QStringLiteral("SELECT HospNum, IdNum, RequestNum FROM CLINICAL_AREA..tbPulmoResult "
                                                    "ORDER BY RequestNum"));
    return {rs.value(0).toString(), rs.value(1).toString(), rs.value(2).toString(), true};
}

// A window of the table: how a user opens it, and what the user does once it shows to load its patient or
// list (nothing where the opening loads it); where the window measured is one it opens in turn, what opens
// that one; and whether it shows beside the main window rather than over it.
struct Loading {
    std::function<void(db::Connection&)> open;
    std::function<void(QWidget*)> load;
    std::function<void(QWidget*)> next = {};
    bool beside = false;
};

const QHash<QString, Loading>& loadings() {
    static const QHash<QString, Loading> table{
        {QStringLiteral("Discharge Notice"), {[](db::Connection&) { openers::dischargeNotice().show(); }, {}}},
        {QStringLiteral("Clear Patient, a cleared notice"),
         {[](db::Connection&) { openers::clearPatient().open({QStringLiteral("250112"), QStringLiteral("1001")}); }, {}}},
        {QStringLiteral("Clear Patient, a notice waiting"),
         {[](db::Connection&) { openers::clearPatient().open({QStringLiteral("250111"), QStringLiteral("1001")}); }, {}}},
        {QStringLiteral("Registered Outpatients"),
         {[](db::Connection&) { static_cast<void>(clsOutpatientSearch().ValidatePatient(QString())); }, {}}},
        {QStringLiteral("List of Patients, in-patients named DELA CRUZ"),
         {[](db::Connection&) { openers::inPatientList().show(); },
          [](QWidget* w) { searchBy(w, QStringLiteral("Last Name"), QStringLiteral("DELA CRUZ")); }}},
        {QStringLiteral("Request Entry, a nurse's request"),
         {[](db::Connection&) {
              openers::request().open({QStringLiteral("250102"), false, {}, 0.0, QStringLiteral("I"), true,
                                       QStringLiteral("N. SALVADOR, RN"), QStringLiteral("NEBULIZE Q6H WITH VENTOLIN"),
                                       QStringLiteral("NR-24017")});
          },
          {}}},
        {QStringLiteral("OutPatient Request Entry, a nurse's request"),
         {[](db::Connection&) {
              openers::outRequest().open({QStringLiteral("310203B"), false, {}, 0.0, true, false,
                                          QStringLiteral("OPD NURSE R. TAN"), QStringLiteral("PRE-EMPLOYMENT PFT"),
                                          QStringLiteral("NR-24019")});
          },
          {}}},
        {QStringLiteral("Nebulization, an admission"),
         {[](db::Connection&) { openers::nebulization().show(); },
          [](QWidget* w) { enterInto(w, "txtRequestEntry", QStringLiteral("250101")); }}},
        {QStringLiteral("Result Entry's list, DELA CRUZ"),
         {[](db::Connection&) {
              session().CancelMode = false;
              openers::resultEntry().show();
          },
          [](QWidget* w) { searchBy(w, QStringLiteral("Last Name"), QStringLiteral("DELA CRUZ")); }}},
        {QStringLiteral("Request Cancellation's list, MENDOZA"),
         {[](db::Connection&) {
              session().CancelMode = true;
              openers::resultEntry().show();
          },
          [](QWidget* w) { searchBy(w, QStringLiteral("Last Name"), QStringLiteral("MENDOZA")); }}},
        {QStringLiteral("Result Inquiry, SANTOS"),
         {[](db::Connection&) { openers::resultInquiry().show(); },
          [](QWidget* w) { searchBy(w, QStringLiteral("Last Name"), QStringLiteral("SANTOS")); }}},
        {QStringLiteral("List of Results, SANTOS"),
         {[](db::Connection&) { openers::resultInquiry().show(); },
          [](QWidget* w) { searchBy(w, QStringLiteral("Last Name"), QStringLiteral("SANTOS")); },
          [](QWidget* w) { QTest::mouseClick(child<QPushButton>(w, "cmdProcess"), Qt::LeftButton); }}},
        {QStringLiteral("Communication File"), {[](db::Connection&) { openers::communications().show(); }, {}, {}, true}},
        {QStringLiteral("Pharmacy Requests"),
         {[](db::Connection& db) {
              sendSupplyRequest(db, supplyrequest::Kind::Pharmacy);
              openers::pharmacyStatus().show();
          },
          {}}},
        {QStringLiteral("CSR Requests"),
         {[](db::Connection& db) {
              sendSupplyRequest(db, supplyrequest::Kind::CentralSupply);
              openers::supplyStatus().show();
          },
          {}}},
        {QStringLiteral("Pharmacy Request Entry, a confined patient"),
         {[](db::Connection&) { openers::pharmacyRequest().show(); },
          [](QWidget* w) { chooseConfined(w, QStringLiteral("DELA CRUZ")); }}},
        {QStringLiteral("CSS Request Entry, a confined patient"),
         {[](db::Connection&) { openers::supplyRequest().show(); },
          [](QWidget* w) { chooseConfined(w, QStringLiteral("DELA CRUZ")); }}},
        {QStringLiteral("Billed Patient Search, DELA CRUZ"),
         {[](db::Connection&) { openers::receivableSearch().show(); },
          [](QWidget* w) { enterInto(w, "txtSearch", QStringLiteral("DELA CRUZ")); }}},
        {QStringLiteral("List of Assessment Entries"),
         {[](db::Connection&) { openers::assessmentList().show(); },
          [](QWidget* w) { QTest::mouseClick(child<QPushButton>(w, "cmdSearch"), Qt::LeftButton); }}},
        {QStringLiteral("Cancel Result, a stored result"),
         {[](db::Connection& db) {
              storedResult() = db.scalar(QStringLiteral("SELECT MIN(RequestNum) FROM CLINICAL_AREA..tbPulmoResult"))
                                   .toString();
              openers::resultCancellation().show();
          },
          [](QWidget* w) { enterInto(w, "txtTransNum", storedResult()); }}},
        {QStringLiteral("Pulmonary Result of sites GLIBOX and TERVAN, a stored result"),
         {[](db::Connection& db) { openers::abgResult().open(storedResultMembers(db)); }, {}}},
        {QStringLiteral("ABG Result of site PNLVZ, a stored result"),
         {[](db::Connection& db) { openers::resultPNLVZ().open(storedResultMembers(db)); }, {}}},
        {QStringLiteral("User Audit Trails, user 1001"),
         {[](db::Connection&) { openers::userLog().show(); },
          [](QWidget* w) {
              child<QLineEdit>(w, "txtUserID")->setText(QStringLiteral("1001"));
              QTest::mouseClick(child<QPushButton>(w, "cmdPrint"), Qt::LeftButton);
          }}},
    };
    return table;
}

} // namespace

class TestLoadedWindows : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;

    // The window the opening shows, loaded and looked at; empty when nothing is cut.
    QStringList openAndLook(const Loading& loading, QString& title) {
        QStringList cut{QStringLiteral("no window opened")};
        const std::function<void(QWidget*)> look = [&](QWidget* w) {
            title = w->windowTitle();
            // A list fills and its window grows once the events of the moment are done.
            static_cast<void>(QTest::qWaitFor(
                [&] {
                    cut = cutIn(w);
                    return cut.isEmpty();
                },
                kSettleMs));
        };
        const std::function<void(QWidget*)> loadAndLook = [&](QWidget* w) {
            if (loading.load)
                loading.load(w);
            if (!loading.next) {
                look(w);
                return;
            }
            forms::test::whenModalShown(look);
            loading.next(w);
        };
        if (loading.beside) {
            QWidgetList before;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->isVisible())
                    before << w;
            }
            loading.open(m_fx->db());
            QWidget* w = nullptr;
            for (QWidget* shown : QApplication::topLevelWidgets()) {
                if (shown->isVisible() && !before.contains(shown) && shown->windowType() == Qt::Dialog)
                    w = shown;
            }
            if (!w)
                return cut;
            loadAndLook(w);
            w->close();
            return cut;
        }
        forms::test::whenModalShown(loadAndLook);
        loading.open(m_fx->db());
        return cut;
    }

private Q_SLOTS:
    void init() {
        m_fx = std::make_unique<testsupport::Fixture>(testsupport::Fixture::Data::Demo);
        m_fx->logIn();
        SessionState& s = session();
        s.DrugObj->InitConnect(s.SharedConnection);
        s.DrugList = std::make_shared<Brevanok::clsListdrugs>();
        s.DrugList->InitConnection(s.SharedConnection);
        app::provideAllWindows();
        db::Connection& db = m_fx->db();
        longnames::write(db);
        // What the wards write at length: a nurse's remarks and name, a late notice, therapists with titles.
        db.execute(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET Remarks = ?, RequestBy = ? WHERE IdNum = ?"),
                   {QStringLiteral("ORDER OF ANESTHESIOLOGIST (POST-OP): CHEST PHYSIOTHERAPY BID, INCENTIVE "
                                   "SPIROMETRY Q2H WHILE AWAKE"),
                    QStringLiteral("A. LUNA-DE LOS SANTOS, RN"), QStringLiteral("250109")});
        db.execute(QStringLiteral("UPDATE STATION..tbNurseDischargeNotice SET NoticeDate = ?, OrderedDate = ? "
                                  "WHERE IdNum = ?"),
                   {QStringLiteral("2026-03-15 23:58:58"), QStringLiteral("2026-03-15 22:48:38"), QStringLiteral("250112")});
        db.call(QStringLiteral("Clinical_Area..spPulmo_SavePulmoTherapist"),
                {QStringLiteral("250101"), QStringLiteral("R. VILLAREAL, RTRP"),
                 QStringLiteral("M. DE LOS SANTOS-BAUTISTA, RTRP"), QStringLiteral("J. C. MAGBANUA, RTRP")});
    }
    void cleanup() {
        openers::resetAll();
        m_fx.reset();
    }

    void everyValueShowsWholeOnceLoaded_data() {
        QTest::addColumn<QString>("window");
        QStringList names = loadings().keys();
        names.sort();
        for (const QString& name : names)
            QTest::newRow(qPrintable(name)) << name;
    }
    void everyValueShowsWholeOnceLoaded() {
        QFETCH(QString, window);
        ScriptedResponder answers;
        QString title;
        const QStringList cut = openAndLook(loadings().value(window), title);
        QVERIFY2(!title.isEmpty(), qPrintable(answers.texts().join(u'\n')));
        QVERIFY2(cut.isEmpty(), qPrintable(title + QStringLiteral(": ") + cut.join(u'\n')));
    }
};

// The offscreen platform's screen made a 1366 x 768 one, the smallest desktop the program is made for.
int main(int argc, char** argv) {
    QTemporaryDir config;
    windowlook::useLaptopScreen(config);
    QApplication app(argc, argv);
    TestLoadedWindows test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_loadedwindows.moc"
