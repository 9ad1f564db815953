#pragma once

#include "common/sessionstate.h"
#include "hospitaldb/registration.h"
#include "platform/db/registry.h"
#include "platform/forms/modaltest.h"
#include "suite/druglist.h"
#include "support/fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

// What the charging tests share: a logged-in demo session whose drug components are connected (as the
// main window's load connects them), a stand-in for a hospital procedure for the length of a test, what a
// save left, and a requesting doctor's code tried in a window.
namespace chargingtest {

inline std::unique_ptr<testsupport::Fixture> demoSession(const QDateTime& clock = testsupport::Fixture::demoMoment()) {
    auto fixture =
        std::make_unique<testsupport::Fixture>(testsupport::Fixture::Data::Demo, QStringLiteral("DEMO"), clock);
    fixture->logIn();
    SessionState& s = session();
    s.DrugObj->InitConnect(s.SharedConnection);
    s.DrugList = std::make_shared<Brevanok::clsListdrugs>();
    s.DrugList->InitConnection(s.SharedConnection);
    return fixture;
}

// The stand-in's own procedure of a name, as registered before any test replaced it.
inline db::Procedure standIn(const char* name) {
    for (const QList<db::ProcedureRow>& table : hospitaldb::detail::procedureTables())
        for (const db::ProcedureRow& row : table)
            if (qstrcmp(row.hospitalName, name) == 0)
                return row.function;
    qFatal("no procedure %s", name);
}

// Replaces a hospital procedure until the end of the scope, then puts the stand-in's own back.
class ProcedureOverride {
public:
    ProcedureOverride(const char* name, db::Procedure function) : m_name(name) {
        db::registerProcedure({name, db::ArgumentCounts::range(0, 30), db::Access::Reads, std::move(function)});
    }
    ~ProcedureOverride() {
        for (const QList<db::ProcedureRow>& table : hospitaldb::detail::procedureTables()) {
            for (const db::ProcedureRow& row : table) {
                if (qstrcmp(row.hospitalName, m_name) == 0)
                    db::registerProcedure(row);
            }
        }
    }
    ProcedureOverride(const ProcedureOverride&) = delete;
    ProcedureOverride& operator=(const ProcedureOverride&) = delete;

private:
    const char* m_name;
};

// What a window did with a requesting doctor's code: a paste past the code box's twenty characters (what
// the box kept, and what was said), then a code the doctors' master does not know typed over the doctor
// found and Save pressed (what was said, what the box then held, whether the keyboard was in it, and
// whether the window stayed), `afterSave` run on the window still open, before it is closed.
struct DoctorCodeTried {
    QString before;
    QString keptAfterPaste;
    QStringList pasteSaid;
    QStringList saveSaid;
    QString codeAfterSave;
    bool focusOnCode = false;
    bool stayed = false;
};
inline DoctorCodeTried tryDoctorCodes(QDialog& w, forms::test::ScriptedResponder& answers, const QString& unknownCode,
                                      const std::function<void()>& afterSave = {}) {
    DoctorCodeTried t;
    auto* box = w.findChild<QLineEdit*>(QStringLiteral("txtDoctorID"));
    auto* save = w.findChild<QPushButton*>(QStringLiteral("cmdSave"));
    if (!box || !save)
        qFatal("no doctor code box or Save button");
    t.before = box->text();
    box->setFocus();
    box->selectAll();
    answers.clear();
    QGuiApplication::clipboard()->setText(QString(25, u'7'));
    box->paste();
    t.keptAfterPaste = box->text();
    t.pasteSaid = answers.texts();
    box->selectAll();
    QTest::keyClicks(box, unknownCode);
    answers.clear();
    QTest::mouseClick(save, Qt::LeftButton);
    t.saveSaid = answers.texts();
    t.codeAfterSave = box->text();
    t.focusOnCode = QApplication::focusWidget() == box;
    t.stayed = w.isVisible();
    if (t.stayed && afterSave)
        afterSave();
    if (t.stayed)
        w.reject();
    return t;
}

inline QString unknownDoctorText(const QString& code) {
    return QStringLiteral("No doctor in the list answers to \"%1\". Choose the requesting doctor with the \"...\" "
                          "button; nothing was saved.")
        .arg(code);
}

// The rows of a statement as texts ("NULL" for a null): what a save left, to compare with what it must leave.
inline QList<QStringList> rowsOf(db::Connection& c, const QString& sql, const QVariantList& values = {}) {
    QList<QStringList> out;
    const db::Recordset rs = c.open(sql, values);
    for (const QVariantList& r : rs.rows()) {
        QStringList texts;
        for (const QVariant& v : r)
            texts << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        out << texts;
    }
    return out;
}

inline int countOf(db::Connection& c, const QString& table) {
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}

// What a charge save may write, as it stands: the rows of every table it writes to (counted), its
// counters and the stock on hand. Equal before and after a refused save: nothing was written or drawn.
inline QList<QStringList> chargeSaveFootprint(db::Connection& c) {
    QList<QStringList> out;
    for (const char* table : {"CLINICAL_AREA..tbPulmoMaster", "BILLING..tbBillTransaction", "INVENTORY..tbStockCard",
                              "STATION..tbNurseLogBook", "STATION..tbNurseCommunicationFile",
                              "CLINICAL_AREA..tbPulmoUserLogs", "BUILD_FILE..tbLogUserUpdate"})
        out << QStringList{QString::fromLatin1(table), QString::number(countOf(c, QString::fromLatin1(table)))};
    out << rowsOf(c, QStringLiteral("SELECT * FROM CLINICAL_AREA..tbPulmoCounter"));
    out << rowsOf(c, QStringLiteral("SELECT ItemID, LocationID, OnHand FROM INVENTORY..tbinvent ORDER BY ItemID, "
                                    "LocationID"));
    return out;
}

// How many rows each table a request save writes holds, the receipts' lines not requested yet, and the charge
// slip and request counters: a refused save leaves them as it found them.
inline QStringList savedCounts(db::Connection& c) {
    QStringList out;
    for (const char* table :
         {"CLINICAL_AREA..tbPulmoMaster", "CLINICAL_AREA..tbPulmoLogBook", "STATION..tbNurseLogBook",
          "BILLING..tbBillTransaction", "INVENTORY..tbStockCard", "CLINICAL_AREA..tbPulmoUserLogs",
          "BUILD_FILE..tbLogUserUpdate", "BILLING..tbCashAssessment WHERE RequestRef IS NULL"})
        out << QString::number(countOf(c, QString::fromLatin1(table)));
    out << c.scalar(QStringLiteral("SELECT ChargeSlip FROM CLINICAL_AREA..tbPulmoCounter")).toString()
        << c.scalar(QStringLiteral("SELECT RequestNum FROM CLINICAL_AREA..tbPulmoCounter")).toString();
    return out;
}

// Runs code that may open a modal window; whether it did (the window is closed by the watcher when
// `act` leaves it open).
inline bool opensModal(const std::function<void()>& code, const std::function<void(QWidget*)>& act = {}) {
    const forms::test::ModalSpy spy(act);
    code();
    // A window shown without a loop of its own is acted on at a later turn.
    if (!QTest::qWaitFor([&spy] { return spy.done(); }, forms::test::windowWaitMs()))
        QTest::qFail("a window the code opened was still open when the wait for it ended", __FILE__, __LINE__);
    return spy.seen() > 0;
}

} // namespace chargingtest
