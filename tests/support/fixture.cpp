#include "support/fixture.h"

#include "common/openers.h"
#include "common/sessionstate.h"
#include "common/sessiontrail.h"
#include "hospitaldb/demodata.h"
#include "hospitaldb/hospitaldb.h"
#include "support/session.h"

#include <QLineEdit>
#include <QTest>

namespace testsupport {

Fixture::Fixture(Data data, const QString& site, const QDateTime& clock) {
    resetSession();
    resetSessionObjects();
    openers::resetAll();
    m_clock.emplace(clock);
    qputenv("PULMO_DATABASE", m_dir.path().toUtf8());
    hospitaldb::ensureRegistered();
    m_db = hospitaldb::createEmpty(hospitaldb::databaseFile(m_dir.path()));
    if (data == Data::Demo) {
        hospitaldb::loadDemoData(*m_db);
        return;
    }
    hospitaldb::addHospitalRows(*m_db, site);
    QStringList every;
    for (int i = 1; i <= 20; ++i)
        every << QString::number(i);
    hospitaldb::addUser(*m_db, QStringLiteral("1001"), QStringLiteral("DELA CRUZ"), QStringLiteral("MARIA"),
                        QStringLiteral("SANTOS"), QStringLiteral("pulmo"), {QStringLiteral("PA"), QStringLiteral("29")},
                        every);
    hospitaldb::addUser(*m_db, QStringLiteral("1002"), QStringLiteral("REYES"), QStringLiteral("JOSE"),
                        QStringLiteral("BAUTISTA"), QStringLiteral("pulmo"), {QStringLiteral("PA")},
                        {QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("6")});
    hospitaldb::addUser(*m_db, QStringLiteral("1003"), QStringLiteral("LIM"), QStringLiteral("ANA"),
                        QStringLiteral("GO"), QStringLiteral("pulmo"), {QStringLiteral("PA")}, {});
}

Fixture::~Fixture() {
    openers::resetAll();
    resetSessionObjects();
    resetSession();
    m_db.reset();
}

void Fixture::logIn(const QString& user) {
    testsupport::logIn(user);
}

db::Connection& Fixture::db() {
    const auto& shared = session().SharedConnection;
    return shared ? *shared : *m_db;
}

QString Fixture::file() const {
    return hospitaldb::databaseFile(m_dir.path());
}

QString Fixture::trail() {
    return db()
        .scalar(QStringLiteral("SELECT Remarks FROM Clinical_Area..tbKLV_UserLogin WHERE EmployeeID = ? AND "
                               "LogOutDate IS NULL"),
                {session().EmployeeCode})
        .toString();
}

void Fixture::clearTrail() {
    db().execute(QStringLiteral("UPDATE Clinical_Area..tbKLV_UserLogin SET Remarks = '' WHERE EmployeeID = ?"),
                 {session().EmployeeCode});
}

void typeInto(QWidget* window, const QString& objectName, const QString& text) {
    auto* box = window->findChild<QLineEdit*>(objectName);
    if (!box)
        qFatal("no box %s", qPrintable(objectName));
    box->setFocus();
    QTest::keyClicks(box, text);
}

} // namespace testsupport
