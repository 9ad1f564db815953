/*
 * Drives the application's password prompts, its search picker and its date-range prompt the way a
 * user would. Each dialog is scripted from a whenModalShown callback, or directly for the
 * non-modal pass-code prompt: the callback types into named child boxes and presses keys or
 * buttons. A ScriptedResponder records every message box the code raises, in order. Outcomes are
 * read back from the shared session() values and from the singleton dialogs' accessors after exec
 * returns. Each test gets a new Fixture logged in as 1001, plus a revenue listing and a registered
 * search procedure that records the criteria it is handed.
 */
#include "common/approvalchecks.h"
#include "common/frmdateentry.h"
#include "common/frmdeletepassword.h"
#include "common/frmpasscode.h"
#include "common/frmpassentry.h"
#include "common/frmsearch.h"
#include "common/frmtransaction_uservalidation.h"
#include "common/sessionstate.h"
#include "suite/currentuser.h"
#include "hospitaldb/demodata.h"
#include "platform/db/registry.h"
#include "platform/forms/clock.h"
#include "platform/forms/datebox.h"
#include "platform/forms/modaltest.h"
#include "support/fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using forms::test::ScriptedResponder;
using forms::test::whenModalShown;
using testsupport::typeInto;

// Qt Test runs each private slot as one test, with init before it and cleanup after it. A slot
// ending in _data supplies the rows for the test of the same name, and QFETCH or QTEST read the
// current row's columns.
class TestPrompts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void userValidation_data();
    void userValidation();
    void userValidationEscAfterRefusal();
    void userValidationTakesNoPasswordForAnother();
    void checksTakeNoPasswordForAnother_data();
    void checksTakeNoPasswordForAnother();
    void onePasswordRuleOnEveryRoad_data();
    void onePasswordRuleOnEveryRoad();
    void passEntry_data();
    void passEntry();
    void passEntryCloseBoxAfterSuccess();
    void deletePassword_data();
    void deletePassword();
    void passCode();
    void searchBindsTheTypedText();
    void searchCancelAfterChoice();
    void dateEntry();
    void dateEntryTypedDates_data();
    void dateEntryTypedDates();
    void failingCheckKeepsThePromptOpen_data();
    void failingCheckKeepsThePromptOpen();
    void failingSearchKeepsThePickerOpen();

private:
    // Made in init and released in cleanup, so no test sees another test's fixture.
    std::unique_ptr<testsupport::Fixture> m_fx;
};

namespace {
// Set by the registered search procedure on every run to the criteria it received. It is never
// reset, so it holds the last search run by any test.
QString gLastCriteria;
} // namespace

void TestPrompts::init() {
    m_fx = std::make_unique<testsupport::Fixture>();
    // Logging in comes first: several tests reach the database through session().CurrentUser,
    // which this sets up.
    m_fx->logIn(QStringLiteral("1001"));
    // The revenue-code listing as the charging look-ups call it: description first, code second.
    // A listing of its own, so the test sees exactly the text the picker binds.
    m_fx->db().executeScript(QStringLiteral("CREATE TABLE IF NOT EXISTS tbTestRevenueListing "
                                            "(RevenueID TEXT COLLATE NOCASE, Description TEXT COLLATE NOCASE)"));
    // The rows are inserted as (RevenueID, Description) pairs, but the procedure returns them
    // ordered by description: CENTRAL SUPPLY, PHARMACY, PULMONARY in rows 0, 1 and 2.
    // searchCancelAfterChoice relies on row 2 being PA.
    m_fx->db().execute(QStringLiteral("INSERT INTO tbTestRevenueListing VALUES (?, ?), (?, ?), (?, ?)"),
                       {QStringLiteral("PA"), QStringLiteral("PULMONARY"), QStringLiteral("PH"),
                        QStringLiteral("PHARMACY"), QStringLiteral("CS"), QStringLiteral("CENTRAL SUPPLY")});
    // The procedure takes the criteria from its second argument and binds it as a value. LIKE with
    // a trailing '%' makes it a prefix match, and in SQLite that match ignores ASCII case, so 'ph'
    // finds PHARMACY.
    db::registerProcedure(
        {"CLINICAL_AREA..spPulmo_SearchRevenue", {2}, db::Access::Reads, [](db::Connection& c, const QVariantList& a) {
             gLastCriteria = a.value(1).toString();
             return c.open(QStringLiteral("SELECT Description, RevenueID FROM tbTestRevenueListing "
                                          "WHERE Description LIKE CONCAT(?, '%') ORDER BY Description"),
                           {gLastCriteria});
         }});
}

void TestPrompts::cleanup() {
    // Releasing the fixture here pairs with init, so every test starts from its own log-in.
    m_fx.reset();
}

// An empty validated and name mean nobody was validated; messages lists every message box text
// shown, in order.
void TestPrompts::userValidation_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("validated");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("accepted") << "1002"
                              << "pulmo"
                              << "1002"
                              << "REYES, JOSE BAUTISTA" << QStringList{};
    // The user code is trimmed before lookup, so " 1003 " validates as 1003.
    QTest::newRow("accepted, blanks around the user code") << " 1003 "
                                                           << "pulmo"
                                                           << "1003"
                                                           << "LIM, ANA GO" << QStringList{};
    // A password is taken as typed, as the log-in takes it: blanks around it are part of it.
    QTest::newRow("blanks around the password") << "1003"
                                                << " pulmo "
                                                << ""
                                                << "" << QStringList{"Unauthorized User for this department"};
    // Case counts: PULMO is not pulmo.
    QTest::newRow("wrong password") << "1002"
                                    << "PULMO"
                                    << ""
                                    << "" << QStringList{"Unauthorized User for this department"};
    // An unknown user gets the same single message as a wrong password, so the prompt does not
    // reveal which part was wrong.
    QTest::newRow("unknown user") << "9999"
                                  << "pulmo"
                                  << ""
                                  << "" << QStringList{"Unauthorized User for this department"};
    // An apostrophe is part of what was typed: neither box lets it fall out.
    QTest::newRow("an apostrophe in the password") << "1002"
                                                   << "pul'mo"
                                                   << ""
                                                   << "" << QStringList{"Unauthorized User for this department"};
    QTest::newRow("an apostrophe in the user code") << "10'02"
                                                    << "pulmo"
                                                    << ""
                                                    << "" << QStringList{"Unauthorized User for this department"};
}

void TestPrompts::userValidation() {
    QFETCH(QString, user);
    QFETCH(QString, password);
    ScriptedResponder r;
    bool stayedOpen = false;
    whenModalShown([&](QWidget* d) {
        typeInto(d, "txtUserID", user);
        // The user box's Return is pressed here only to show it changes nothing; the check runs on
        // the access-code box's Return below.
        QTest::keyClick(d->findChild<QLineEdit*>("txtUserID"), Qt::Key_Return); // does not move on or check
        typeInto(d, "txtAccessCode", password);
        QTest::keyClick(d->findChild<QLineEdit*>("txtAccessCode"), Qt::Key_Return);
        // Read inside the callback while the dialog is still up, since it is no longer visible
        // once exec returns.
        stayedOpen = d->isVisible();
    });
    frmTransaction_UserValidation::instance().exec();
    QTEST(session().ValidatedUserID, "validated");
    QTEST(session().ValidatedUserName.trimmed(), "name");
    QTEST(r.texts(), "messages");
    // A refusal keeps the dialog open for another try and an acceptance closes it silently, so the
    // dialog stays open exactly when a message was shown.
    QCOMPARE(stayedOpen, !r.texts().isEmpty());
}

// After a refusal, Escape must leave no validated user behind, not even a value set before the
// prompt opened.
void TestPrompts::userValidationEscAfterRefusal() {
    ScriptedResponder r;
    session().ValidatedUserID = QStringLiteral("stale");
    whenModalShown([](QWidget* d) {
        typeInto(d, "txtUserID", "1002");
        typeInto(d, "txtAccessCode", "nope");
        QTest::keyClick(d->findChild<QLineEdit*>("txtAccessCode"), Qt::Key_Return);
        QTest::keyClick(d->findChild<QLineEdit*>("txtUserID"), Qt::Key_Escape);
    });
    frmTransaction_UserValidation::instance().exec();
    QVERIFY(session().ValidatedUserID.isEmpty());
    // Only the refusal is shown: Escape adds no message of its own.
    QCOMPARE(r.texts().size(), 1);
}

namespace {

// A user whose password is six question marks: "пароль" used to scramble to the same text.
void addQuestionMarkUser(db::Connection& c) {
    hospitaldb::addUser(c, QStringLiteral("1004"), QStringLiteral("SANTOS"), QStringLiteral("PEDRO"),
                        QStringLiteral("CRUZ"), QStringLiteral("??????"), {QStringLiteral("PA"), QStringLiteral("29")},
                        {});
}

} // namespace

// User 1004's stored password is six question marks. Typed text that is not those exact characters
// is refused first, and the dialog stays open; then the exact stored text is accepted.
void TestPrompts::userValidationTakesNoPasswordForAnother() {
    addQuestionMarkUser(m_fx->db());
    ScriptedResponder r;
    bool stayedOpen = false;
    whenModalShown([&](QWidget* d) {
        typeInto(d, "txtUserID", "1004");
        auto* password = d->findChild<QLineEdit*>("txtAccessCode");
        password->setFocus();
        // typeText is used here instead of typeInto to enter the non-ASCII characters into the
        // focused box.
        forms::test::typeText(password, QString::fromUtf8("пароль"));
        QTest::keyClick(password, Qt::Key_Return);
        stayedOpen = d->isVisible();
        // The box is cleared so the retry holds exactly the stored password.
        password->clear();
        typeInto(d, "txtAccessCode", "??????");
        QTest::keyClick(password, Qt::Key_Return);
    });
    frmTransaction_UserValidation::instance().exec();
    QVERIFY(stayedOpen);
    QCOMPARE(r.texts(), QStringList{"Unauthorized User for this department"});
    QCOMPARE(session().ValidatedUserID, QStringLiteral("1004"));
    QCOMPARE(session().ValidatedUserName, QStringLiteral("SANTOS, PEDRO CRUZ"));
}

// Each of the three approval checks gets every typed value: only the exact stored password is
// accepted, and text that differs from it in any character is refused.
void TestPrompts::checksTakeNoPasswordForAnother_data() {
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    for (const char* check : {"user", "department", "cancel"}) {
        QTest::addRow("%s, Cyrillic", check) << check << QString::fromUtf8("пароль") << false;
        QTest::addRow("%s, one letter outside Windows-1252", check) << check << QString::fromUtf8("?????λ") << false;
        QTest::addRow("%s, the password itself", check) << check << "??????" << true;
    }
}

void TestPrompts::checksTakeNoPasswordForAnother() {
    QFETCH(QString, check);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    addQuestionMarkUser(m_fx->db());
    // The checks run on the logged-in user's connection, the one the fixture added 1004 to.
    db::Connection& c = *session().CurrentUser->sqlconnection();
    const QString user = QStringLiteral("1004");
    std::optional<QString> answer;
    if (check == u"user")
        answer = approval::checkUser(c, user, typed);
    else if (check == u"department")
        answer = approval::checkDepartment(c, user, typed);
    else
        answer = approval::checkCancel(c, QStringLiteral("PA"), user, typed);
    // A returned value means accepted and an empty optional means refused; the value itself is not
    // compared.
    QCOMPARE(answer.has_value(), accepted);
}

namespace {

// The password of 1005 has blanks around it; 1006 knows the password but works only for the station; the
// password of 1007 has an apostrophe in it.
const QString kBlanksAround = QStringLiteral("  open sesame ");

void addRoadUsers(db::Connection& c) {
    hospitaldb::addUser(c, QStringLiteral("1005"), QStringLiteral("TORRES"), QStringLiteral("LUZ"),
                        QStringLiteral("AQUINO"), kBlanksAround, {QStringLiteral("PA"), QStringLiteral("29")}, {});
    // 1006 has only the second access code, which the data rows use as "outside the section" for
    // the section-bound prompts, although its password is right.
    hospitaldb::addUser(c, QStringLiteral("1006"), QStringLiteral("VILLA"), QStringLiteral("NOEL"),
                        QStringLiteral("RAMOS"), QStringLiteral("pulmo"), {QStringLiteral("29")}, {});
    hospitaldb::addUser(c, QStringLiteral("1007"), QStringLiteral("DIZON"), QStringLiteral("RITA"),
                        QStringLiteral("SY"), QStringLiteral("pul'mo"), {QStringLiteral("PA"), QStringLiteral("29")},
                        {});
}

struct RoadAnswer {
    bool accepted = false;
    // Empty when the road accepted.
    QStringList words; // what the refusals said
};

// One try on a road that asks a password, with the pair typed into the road's own boxes.
RoadAnswer tryRoad(const QString& road, const QString& user, const QString& typed) {
    RoadAnswer out;
    ScriptedResponder r;
    // The log-in shows its refusal in lblMessage rather than in a message box, so its words come
    // from the label and the responder is not read.
    if (road == u"log-in") {
        Tavrin_User::clsCurrentUser component;
        whenModalShown([&](QWidget* d) {
            typeInto(d, "txtUserID", user);
            typeInto(d, "txtPassword", typed);
            QTest::mouseClick(d->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
            // Still visible after OK means refused. Cancel then closes the dialog, so showmain
            // returns.
            if (d->isVisible()) {
                out.words << d->findChild<QLabel*>("lblMessage")->text();
                QTest::mouseClick(d->findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
            }
        });
        component.showmain();
        // Accepted only if the component connected and as the very user typed.
        out.accepted = component.Connected() && component.employeecode() == user;
        return out;
    }
    // Password verification names its password box txtPassword; user validation and department
    // access use txtAccessCode.
    const char* passwordBox = road == u"password verification" ? "txtPassword" : "txtAccessCode";
    auto act = [&](QWidget* d) {
        typeInto(d, "txtUserID", user);
        typeInto(d, passwordBox, typed);
        // Return in the password box submits. A refused prompt stays up, so Escape closes it and
        // lets exec or the test go on.
        QTest::keyClick(d->findChild<QLineEdit*>(passwordBox), Qt::Key_Return);
        if (d->isVisible())
            QTest::keyClick(d->findChild<QLineEdit*>(passwordBox), Qt::Key_Escape);
    };
    if (road == u"department access") {
        // Department access is opened non-modal with open(), so act is called on it directly
        // instead of through whenModalShown.
        frmPassCode::instance().open();
        act(&frmPassCode::instance());
        out.accepted = session().ValidatedUserID == user;
    } else if (road == u"user validation") {
        whenModalShown(act);
        frmTransaction_UserValidation::instance().exec();
        out.accepted = session().ValidatedUserID == user;
    } else {
        whenModalShown(act);
        frmDeletePassword::instance().exec();
        // OKProceed is the verification prompt's answer; the other two prompts answer through
        // session().ValidatedUserID.
        out.accepted = frmDeletePassword::instance().OKProceed();
    }
    // The notice shown after an acceptance is dropped, so words holds refusals only, and an
    // accepted try yields none.
    for (const QString& text : r.texts()) {
        if (!text.endsWith(QStringLiteral("is not available yet."))) // the clearance window after an acceptance
            out.words << text;
    }
    return out;
}

} // namespace

// The log-in and every prompt that asks a password take it as typed, so a password set with blanks around
// it (or with an apostrophe in it) passes each of them typed the same way, and the same password trimmed
// (or without its apostrophe) passes none. A prompt refuses in its one message, whatever was wrong.
void TestPrompts::onePasswordRuleOnEveryRoad_data() {
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("words"); // none: accepted
    // wrong[i] is the one refusal text of roads[i], paired by index: the log-in, user validation,
    // department access, password verification.
    const QString wrong[] = {QStringLiteral("Invalid user ID or password."),
                             QStringLiteral("Unauthorized User for this department"), QStringLiteral("Invalid Password!"),
                             QStringLiteral("Password not valid!")};
    const char* roads[] = {"log-in", "user validation", "department access", "password verification"};
    // Five rows per road: blanks as set, blanks trimmed, blanks added, apostrophe as set,
    // apostrophe left out. That gives 20 rows before the extra rows below.
    for (int i = 0; i < 4; ++i) {
        QTest::addRow("%s, blanks as set", roads[i]) << roads[i] << "1005" << kBlanksAround << QStringList{};
        QTest::addRow("%s, blanks trimmed", roads[i])
            << roads[i] << "1005" << kBlanksAround.trimmed() << QStringList{wrong[i]};
        QTest::addRow("%s, blanks added", roads[i]) << roads[i] << "1006"
                                                    << " pulmo" << QStringList{wrong[i]};
        QTest::addRow("%s, an apostrophe as set", roads[i]) << roads[i] << "1007" << "pul'mo" << QStringList{};
        QTest::addRow("%s, the apostrophe left out", roads[i])
            << roads[i] << "1007" << "pulmo" << QStringList{wrong[i]};
    }
    // A prompt tells a user of another department what it tells a wrong password: no prompt says whether a
    // password it does not accept was right.
    QTest::newRow("user validation, right password outside the section")
        << "user validation" << "1006" << "pulmo" << QStringList{wrong[1]};
    // 1002 passes user validation but not department access at this station. Its right password
    // and its wrong one therefore get the same text.
    QTest::newRow("department access, right password outside the station")
        << "department access" << "1002" << "pulmo" << QStringList{wrong[2]};
    QTest::newRow("department access, wrong password outside the station")
        << "department access" << "1002" << "PULMO" << QStringList{wrong[2]};
    QTest::newRow("password verification, right password outside the section")
        << "password verification" << "1006" << "pulmo" << QStringList{wrong[3]};
    QTest::newRow("password verification, unknown user")
        << "password verification" << "9999" << "pulmo" << QStringList{wrong[3]};
}

void TestPrompts::onePasswordRuleOnEveryRoad() {
    QFETCH(QString, road);
    QFETCH(QString, user);
    QFETCH(QString, typed);
    QFETCH(QStringList, words);
    // The road users are added to each row's fixture before its single try.
    addRoadUsers(m_fx->db());
    const RoadAnswer answer = tryRoad(road, user, typed);
    QCOMPARE(answer.words, words);
    // A road accepts exactly when it said nothing.
    QCOMPARE(answer.accepted, words.isEmpty());
}

// Only an exact match passes: different case, a trailing blank or a leading part are each refused
// with the same message.
void TestPrompts::passEntry_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("access");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("right") << "DEMO1234" << true << QStringList{};
    QTest::newRow("case counts") << "demo1234" << false << QStringList{"Invalid Password!"};
    QTest::newRow("not trimmed") << "DEMO1234 " << false << QStringList{"Invalid Password!"};
    QTest::newRow("site code alone") << "DEMO" << false << QStringList{"Invalid Password!"};
}

void TestPrompts::passEntry() {
    QFETCH(QString, typed);
    ScriptedResponder r;
    bool closed = false;
    whenModalShown([&](QWidget* d) {
        typeInto(d, "txtPassword", typed);
        QTest::keyClick(d->findChild<QLineEdit*>("txtPassword"), Qt::Key_Return);
        // The gate closes after a refusal too: each opening allows one try.
        closed = !d->isVisible();
    });
    frmPassEntry::instance().exec();
    QVERIFY(closed); // one try per opening
    QTEST(frmPassEntry::instance().CanAccess(), "access");
    QTEST(r.texts(), "messages");
    // Only the last message is checked for its title and for not echoing the typed text.
    if (!r.prompts().isEmpty()) {
        QCOMPARE(r.last().title, QStringLiteral("Critical Error"));
        QVERIFY(!r.last().text.contains(typed)); // the typed password is never shown
    }
    // The box is emptied after the try, so the next opening starts blank.
    QVERIFY(frmPassEntry::instance().findChild<QLineEdit*>("txtPassword")->text().isEmpty());
}

// CanAccess is decided again on each opening. Closing with the window's close box after a success
// leaves it false.
void TestPrompts::passEntryCloseBoxAfterSuccess() {
    ScriptedResponder r;
    whenModalShown([](QWidget* d) {
        typeInto(d, "txtPassword", "DEMO1234");
        QTest::mouseClick(d->findChild<QPushButton*>("cmdOk"), Qt::LeftButton);
    });
    frmPassEntry::instance().exec();
    QVERIFY(frmPassEntry::instance().CanAccess());
    whenModalShown([](QWidget* d) { d->close(); });
    frmPassEntry::instance().exec();
    QVERIFY(!frmPassEntry::instance().CanAccess());

    // Without a hospital row nothing is compared and nothing is said.
    m_fx->db().execute(QStringLiteral("DELETE FROM PATIENT_DATA..tbHospitalInfo"));
    whenModalShown([](QWidget* d) {
        typeInto(d, "txtPassword", "DEMO1234");
        QTest::mouseClick(d->findChild<QPushButton*>("cmdOk"), Qt::LeftButton);
    });
    frmPassEntry::instance().exec();
    QVERIFY(!frmPassEntry::instance().CanAccess());
    // The responder has been recording since the start of this test, so an empty list means no
    // message at all: not after the success, the close or the missing hospital row.
    QVERIFY(r.prompts().isEmpty());
}

void TestPrompts::deletePassword_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("proceed");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("accepted") << "pulmo" << true << QStringList{};
    QTest::newRow("refused") << "wrong" << false << QStringList{"Password not valid!"};
}

// The dialog's answer is read from the singleton after exec, so both VerifyID and OKProceed are
// checked on each outcome.
void TestPrompts::deletePassword() {
    QFETCH(QString, password);
    ScriptedResponder r;
    frmDeletePassword& d = frmDeletePassword::instance();
    // Set to true beforehand, so a refusal has to clear it for the "refused" row to pass.
    d.setOKProceed(true);
    whenModalShown([&](QWidget* w) {
        typeInto(w, "txtUserID", "1001");
        // Return in the user box moves focus to the password box without checking anything.
        QTest::keyClick(w->findChild<QLineEdit*>("txtUserID"), Qt::Key_Return);
        QVERIFY(w->findChild<QLineEdit*>("txtPassword")->hasFocus());
        typeInto(w, "txtPassword", password);
        QTest::keyClick(w->findChild<QLineEdit*>("txtPassword"), Qt::Key_Return);
        // A refused try stays open; Escape closes it so exec returns.
        if (w->isVisible())
            QTest::keyClick(w->findChild<QLineEdit*>("txtPassword"), Qt::Key_Escape);
    });
    d.exec();
    QTEST(d.OKProceed(), "proceed");
    QTEST(r.texts(), "messages");
    if (d.OKProceed()) {
        QCOMPARE(d.VerifyID(), QStringLiteral("1001"));
        QCOMPARE(d.VerifyName(), QStringLiteral("DELA CRUZ, MARIA SANTOS"));
    } else {
        // A refusal names nobody as verifier.
        QVERIFY(d.VerifyID().isEmpty());
    }
}

// The pass-code prompt is non-modal: it is opened with open() and driven directly, with no
// callback.
void TestPrompts::passCode() {
    ScriptedResponder r;
    frmPassCode& p = frmPassCode::instance();
    p.open();
    QVERIFY(p.isVisible());
    typeInto(&p, "txtUserID", "1002"); // 1002 does not work for the station's department
    QTest::keyClick(p.findChild<QLineEdit*>("txtUserID"), Qt::Key_Return);
    typeInto(&p, "txtAccessCode", "pulmo");
    QTest::keyClick(p.findChild<QLineEdit*>("txtAccessCode"), Qt::Key_Return);
    // Refused: the prompt stays open and validates nobody.
    QVERIFY(p.isVisible());
    QVERIFY(session().ValidatedUserID.isEmpty());
    QCOMPARE(r.last().title, QStringLiteral("Message"));

    // Only the user box changes. The password box still holds pulmo from the refused try, which
    // shows that a refusal keeps what was typed.
    p.findChild<QLineEdit*>("txtUserID")->setText(QStringLiteral("1001"));
    QTest::keyClick(p.findChild<QLineEdit*>("txtAccessCode"), Qt::Key_Return);
    // An acceptance closes the prompt, sets the validated user and shows the clearance notice
    // last.
    QVERIFY(!p.isVisible());
    QCOMPARE(session().ValidatedUserID, QStringLiteral("1001"));
    QCOMPARE(r.last().text, QStringLiteral("Clear Patient for Discharge is not available yet."));
}

void TestPrompts::searchBindsTheTypedText() {
    ScriptedResponder r;
    frmSearch& s = frmSearch::instance();
    s.setSearchCaption(QStringLiteral("Revenue Codes"));
    // The picker runs the query with the caller's criteria when it opens, before anything is
    // typed.
    s.setQuery(SearchQuery::RevenueCodes());
    s.setCriteria(QStringLiteral("ph"));
    int rowsFirst = -1;
    bool selectWithOne = false;
    bool selectWithNone = true;
    whenModalShown([&](QWidget* w) {
        auto* grid = w->findChild<QTableWidget*>("grdDispWindow");
        rowsFirst = grid->rowCount(); // the caller's text is used unchanged: LIKE 'ph%' finds PHARMACY
        auto* box = w->findChild<QLineEdit*>("txtSearchStr");
        box->selectAll();
        // Text with an apostrophe and SQL words reaches the procedure as a bound value. It matches
        // no description, so the grid is empty and Select is disabled.
        QTest::keyClicks(box, "x' or 1=1 --");
        selectWithNone = w->findChild<QPushButton*>("cmdSelect")->isEnabled();
        box->selectAll();
        QTest::keyClicks(box, "cen");
        // "cen" lists only CENTRAL SUPPLY, and a listed row enables Select.
        selectWithOne = w->findChild<QPushButton*>("cmdSelect")->isEnabled() && grid->rowCount() == 1;
        // Return picks the current row and closes the picker.
        QTest::keyClick(box, Qt::Key_Return);
    });
    s.exec();
    QCOMPARE(rowsFirst, 1);
    QVERIFY(!selectWithNone);
    QVERIFY(selectWithOne);
    QCOMPARE(gLastCriteria, QStringLiteral("CEN")); // typed text reaches the query in capitals
    QVERIFY(s.Valid());
    QCOMPARE(s.ResultCode(), QStringLiteral("CS")); // the second field, not the text shown
    QVERIFY(r.prompts().isEmpty());
}

// A cancel after an earlier choice clears Valid, but ResultCode still holds the earlier code, so
// callers must check Valid first.
void TestPrompts::searchCancelAfterChoice() {
    ScriptedResponder r;
    frmSearch& s = frmSearch::instance();
    s.setSearchCaption(QStringLiteral("Revenue Codes"));
    s.setQuery(SearchQuery::RevenueCodes());
    s.setCriteria(QString());
    whenModalShown([](QWidget* w) {
        auto* grid = w->findChild<QTableWidget*>("grdDispWindow");
        // Row 2, column 1 is PA, because the rows are sorted by description and the code is the
        // second column.
        grid->setCurrentCell(2, 1);
        QTest::mouseClick(w->findChild<QPushButton*>("cmdSelect"), Qt::LeftButton);
    });
    s.exec();
    QVERIFY(s.Valid());
    QCOMPARE(s.ResultCode(), QStringLiteral("PA"));
    whenModalShown([](QWidget* w) { w->close(); });
    s.exec();
    QVERIFY(!s.Valid());
    QCOMPARE(s.ResultCode(), QStringLiteral("PA"));
}

void TestPrompts::dateEntry() {
    // ClockPin fixes "now", which sets the end box's starting date. Only the start box is set
    // below, yet the end date comes back as the pinned day.
    ClockPin pin(QDateTime(QDate(2026, 4, 20), QTime(10, 0)));
    frmDateEntry& d = frmDateEntry::instance();
    whenModalShown([](QWidget* w) {
        w->findChild<forms::DateBox*>("dtStart")->setDate(QDate(2026, 4, 1));
        // cmdDate_0 accepts and hands both dates back as mm/dd/yyyy text.
        QTest::mouseClick(w->findChild<QPushButton*>("cmdDate_0"), Qt::LeftButton);
    });
    d.exec();
    QCOMPARE(session().ReportStartDate, QStringLiteral("04/01/2026"));
    QCOMPARE(session().ReportEndDate, QStringLiteral("04/20/2026"));

    // cmdDate_1 cancels: the start date becomes the CANCEL marker and the end date is left as it
    // was.
    whenModalShown([](QWidget* w) { QTest::mouseClick(w->findChild<QPushButton*>("cmdDate_1"), Qt::LeftButton); });
    d.exec();
    QCOMPARE(session().ReportStartDate, QStringLiteral("CANCEL"));
    QCOMPARE(session().ReportEndDate, QStringLiteral("04/20/2026"));

    // The start date is preset so the check shows Escape overwrites it with CANCEL.
    session().ReportStartDate = QStringLiteral("04/01/2026");
    whenModalShown([](QWidget* w) { QTest::keyClick(w->findChild<forms::DateBox*>("dtEnd"), Qt::Key_Escape); });
    d.exec();
    QCOMPARE(session().ReportStartDate, QStringLiteral("CANCEL")); // Esc is a cancellation, never stale dates
}

// Dates typed with the keyboard as mm/dd/yyyy digits: a date that does not exist is refused with words
// that name it, the prompt staying open with the date as typed and nothing handed back; a real one is
// handed back as typed.
void TestPrompts::dateEntryTypedDates_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("message"); // empty: taken
    // The eight digits typed become mm/dd/yyyy in the box, the box adding the slashes itself.
    QTest::newRow("February 30") << "dtStart" << "02302026" << "02/30/2026"
                                 << "02/30/2026 is not a date. Please type the start date as mm/dd/yyyy.";
    QTest::newRow("month 13") << "dtStart" << "13012026" << "13/01/2026"
                              << "13/01/2026 is not a date. Please type the start date as mm/dd/yyyy.";
    QTest::newRow("February 29 of a common year") << "dtEnd" << "02292026" << "02/29/2026"
                                                  << "02/29/2026 is not a date. Please type the end date as mm/dd/yyyy.";
    QTest::newRow("April 31") << "dtEnd" << "04312026" << "04/31/2026"
                              << "04/31/2026 is not a date. Please type the end date as mm/dd/yyyy.";
    QTest::newRow("February 29 of a leap year") << "dtStart" << "02292028" << "02/29/2028" << "";
    QTest::newRow("December 31") << "dtEnd" << "12312026" << "12/31/2026" << "";
}

void TestPrompts::dateEntryTypedDates() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    ClockPin pin(QDateTime(QDate(2026, 4, 20), QTime(10, 0)));
    // BEFORE marks both dates as untouched, so a refused date can be told from one handed back.
    session().ReportStartDate = QStringLiteral("BEFORE");
    session().ReportEndDate = QStringLiteral("BEFORE");
    ScriptedResponder r;
    bool stayed = false;
    QString boxText, startAfter;
    whenModalShown([&](QWidget* w) {
        // Found as a plain QWidget and read through its text property, so the same code serves
        // either date box.
        auto* edit = w->findChild<QWidget*>(box);
        edit->setFocus();
        // Home puts the caret at the start, so the digits fill month, day and year in order.
        QTest::keyClick(edit, Qt::Key_Home);
        QTest::keyClicks(edit, typed);
        QTest::mouseClick(w->findChild<QPushButton*>("cmdDate_0"), Qt::LeftButton);
        stayed = w->isVisible();
        boxText = edit->property("text").toString();
        // Captured before any cancel, since cancelling would itself set the start date to CANCEL.
        startAfter = session().ReportStartDate;
        // A refused date leaves the prompt open; cmdDate_1 closes it so exec returns.
        if (stayed)
            QTest::mouseClick(w->findChild<QPushButton*>("cmdDate_1"), Qt::LeftButton);
    });
    frmDateEntry::instance().exec();
    QCOMPARE(r.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(boxText, shown);
    if (!message.isEmpty()) {
        QVERIFY(stayed);
        QCOMPARE(startAfter, QStringLiteral("BEFORE"));
        return;
    }
    QVERIFY(!stayed);
    // Only the box that was typed into is compared with the text shown.
    QCOMPARE(box == u"dtStart" ? session().ReportStartDate : session().ReportEndDate, shown);
}

void TestPrompts::failingCheckKeepsThePromptOpen_data() {
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("userBox");
    QTest::addColumn<QString>("passwordBox");
    QTest::newRow("user validation") << "frmTransaction_UserValidation"
                                     << "txtUserID"
                                     << "txtAccessCode";
    QTest::newRow("department access") << "frmPassCode"
                                       << "txtUserID"
                                       << "txtAccessCode";
    QTest::newRow("password verification") << "frmDeletePassword"
                                           << "txtUserID"
                                           << "txtPassword";
    // The rights gate has no user box, only a password.
    QTest::newRow("rights gate") << "frmPassEntry"
                                 << ""
                                 << "txtPassword";
}

// A check that cannot reach the database neither accepts nor refuses: one message says what failed, the
// prompt stays up with what was typed, and nobody is named as approved.
void TestPrompts::failingCheckKeepsThePromptOpen() {
    QFETCH(QString, prompt);
    QFETCH(QString, userBox);
    QFETCH(QString, passwordBox);
    ScriptedResponder r;
    // With the logged-in connection closed, every check fails to reach the database.
    session().CurrentUser->sqlconnection()->close();
    bool stayed = false;
    int messages = -1;
    QString typedUser;
    QString typedPassword;
    auto act = [&](QWidget* d) {
        if (!userBox.isEmpty())
            typeInto(d, userBox, "1001");
        typeInto(d, passwordBox, "pulmo");
        // Submitting is the same on all four prompts: Return in the password box.
        QTest::keyClick(d->findChild<QLineEdit*>(passwordBox), Qt::Key_Return);
        stayed = d->isVisible();
        messages = int(r.prompts().size());
        // With no user box, typedUser is filled with the expected value so the comparison below
        // holds for the rights gate too.
        typedUser = userBox.isEmpty() ? QStringLiteral("1001") : d->findChild<QLineEdit*>(userBox)->text();
        typedPassword = d->findChild<QLineEdit*>(passwordBox)->text();
    };
    if (prompt == u"frmPassCode") {
        frmPassCode::instance().open();
        act(&frmPassCode::instance());
        // Non-modal, so the test closes it itself after act.
        frmPassCode::instance().close();
    } else {
        whenModalShown(act);
        if (prompt == u"frmTransaction_UserValidation")
            frmTransaction_UserValidation::instance().exec();
        else if (prompt == u"frmDeletePassword")
            frmDeletePassword::instance().exec();
        else
            frmPassEntry::instance().exec();
    }
    QVERIFY(stayed);
    QCOMPARE(messages, 1);
    QVERIFY2(r.last().text.contains(QStringLiteral("connection")), qPrintable(r.last().text));
    QCOMPARE(typedUser, QStringLiteral("1001"));
    QCOMPARE(typedPassword, QStringLiteral("pulmo"));
    QVERIFY(session().ValidatedUserID.isEmpty());
    // Both singletons are checked on every row, so no prompt may leave either of them set after a
    // failed check.
    QVERIFY(!frmDeletePassword::instance().OKProceed());
    QVERIFY(!frmPassEntry::instance().CanAccess());
}

// A search that cannot run is shown once each time, at the opening and at every typed change, and the
// picker stays up for another try.
void TestPrompts::failingSearchKeepsThePickerOpen() {
    ScriptedResponder r;
    // The picker queries through the shared connection, not the current user's, so that is the one
    // closed here.
    session().SharedConnection->close();
    frmSearch& s = frmSearch::instance();
    s.setSearchCaption(QStringLiteral("Revenue Codes"));
    s.setQuery(SearchQuery::RevenueCodes());
    s.setCriteria(QStringLiteral("PH"));
    int atOpening = -1;
    int afterTyping = -1;
    bool stayed = false;
    whenModalShown([&](QWidget* w) {
        // One message already: the query ran once at opening with the criteria PH.
        atOpening = int(r.prompts().size());
        auto* box = w->findChild<QLineEdit*>("txtSearchStr");
        // The caret goes to the end with nothing selected, so "a" is appended, making PHA and
        // running the search again.
        box->end(false);
        QTest::keyClicks(box, "a");
        afterTyping = int(r.prompts().size());
        QTest::keyClick(box, Qt::Key_Return); // nothing listed: nothing chosen
        stayed = w->isVisible() && box->text() == QStringLiteral("PHA");
    });
    s.exec();
    QCOMPARE(atOpening, 1);
    QCOMPARE(afterTyping, 2);
    QVERIFY(stayed);
    QVERIFY(!s.Valid());
}

// QTEST_MAIN supplies main. It creates the application object the widgets need and runs every test
// slot.
QTEST_MAIN(TestPrompts)
#include "test_prompts.moc"
