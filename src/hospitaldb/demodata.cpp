#include "hospitaldb/demodata.h"
#include "hospitaldb/hospitaldb.h"

#include "hospitaldb/demodata_internal.h"

#include "platform/compat/ciphertext.h"
#include "platform/forms/clock.h"

namespace hospitaldb {

namespace demo {

DemoTime::DemoTime(const QDateTime& now) : m_now(now) {
    // Earlier days' rows keep the hour of the day the demo is made at while every offset stays within its
    // day; early or late in the day they all count from 20:00 instead, in the same order.
    const QTime at = now.time();
    m_earlierDaysAt = at >= QTime(0, 0).addSecs(LongestEarlier) && at.secsTo(QTime(23, 59, 59)) >= LatestEarlier
                          ? QTime(at.hour(), at.minute(), at.second())
                          : QTime(20, 0);
    // Keep the earliest of today's rows a minute after midnight at least.
    const qint64 sinceMidnight = QDateTime(now.date(), QTime(0, 0)).secsTo(now);
    const qint64 room = LongestToday + 60;
    if (sinceMidnight < room)
        m_squeeze = static_cast<double>(sinceMidnight) / static_cast<double>(room);
}

QDateTime DemoTime::ago(int seconds) const {
    return m_now.addSecs(-static_cast<qint64>(seconds * m_squeeze));
}

QDateTime DemoTime::daysAgo(int days, int seconds) const {
    const QDate day = m_now.date().addDays(-days);
    return QDateTime(day, m_earlierDaysAt).addSecs(-seconds);
}

} // namespace demo

void addHospitalRows(db::Connection& c, const QString& clientName) {
    c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbHospitalInfo (Company, Address1, Title, TinNo, "
                             "MtsServerName, ClientName, IsAllowWalkInEntry, ByGeneric, OPDPassword) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {QStringLiteral("SAN LORENZO MEDICAL CENTER"), QStringLiteral("1450 Rizal Avenue, Sta. Cruz, Manila"),
               QStringLiteral("Pulmonary Section"), QVariant(), QStringLiteral("HOSPITALSRV"), clientName, 1, 1,
               QStringLiteral("1234")});
    // IsMarkup .. AllowUnrestrictedValidation, in the table's order.
    c.execute(QStringLiteral(
        "INSERT INTO CLINICAL_AREA..tbHospitalInfo (IsMarkup, IsVelanto, IsAllowValidate, IsAllowBonzi, "
        "IsAllowMarkup, HolidayRate, IsHolidayRate, IsInterNationalRate, IsAllowChargeCashBasis, "
        "isAllowERRate, isAllowICURate, isAllowHMORate, AllowZeroOnHand, IsAllowAssessmentRateG, "
        "AllowHMOSocializedPricing, IsAllowHMOPriceToAllPatients, IsCommunicationButtonEnable, "
        "IsAllowPostToCash, ActivatePNF, isForBIR, AllowHospitalASocializedPricing, "
        "AllowUnrestrictedValidation) VALUES (1, 1, 0, 1, 1, 25, 1, 1, 0, 1, 1, 1, 0, 0, 0, 0, 1, 0, 1, 0, "
        "0, 0)"));
}

void addUser(db::Connection& c, const QString& code, const QString& lastName, const QString& firstName,
             const QString& middleName, const QString& password, const QStringList& departments,
             const QStringList& rights) {
    // All or nothing: a password the stand-in refuses leaves no user behind.
    db::Transaction tx(c);
    c.execute(QStringLiteral("INSERT INTO PASSWORD..tbPasswordMaster (EmployeeID, LastName, FirstName, MiddleName, "
                             "Position, Active) VALUES (?, ?, ?, ?, ?, 1)"),
              {code, lastName, firstName, middleName, QStringLiteral("Respiratory Therapist")});
    c.call(QStringLiteral("PASSWORD..sp_SetUserPassword"), {code, password});
    for (const QString& d : departments)
        c.execute(QStringLiteral("INSERT INTO PASSWORD..tbPasswordDepartment (EmployeeID, DepartmentID) VALUES (?, ?)"),
                  {code, d});
    // The rights string as the user-rights window stores it: "|" before every granted right.
    QString rightsString;
    for (const QString& r : rights)
        rightsString += u'|' + r;
    c.execute(QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoUserRights (EmployeeID, EmployeeRights) VALUES (?, ?)"),
              {code, rightsString});
    tx.commit();
}

void loadDemoData(db::Connection& c) {
    db::Transaction tx(c);
    const modEncryption::CipherSettings defaults;
    c.execute(QStringLiteral("INSERT INTO PASSWORD..tbCipherSettings (CipherKey, CipherSeed) VALUES (?, ?)"),
              {defaults.key, defaults.seed});
    addHospitalRows(c, QStringLiteral("DEMO"));

    QStringList everyRight;
    for (int i = 1; i <= 20; ++i)
        everyRight << QString::number(i);
    addUser(c, QStringLiteral("1001"), QStringLiteral("DELA CRUZ"), QStringLiteral("MARIA"), QStringLiteral("SANTOS"),
            QStringLiteral("pulmo"), {QStringLiteral("PA"), QStringLiteral("29")}, everyRight);
    addUser(c, QStringLiteral("1002"), QStringLiteral("REYES"), QStringLiteral("JOSE"), QStringLiteral("BAUTISTA"),
            QStringLiteral("pulmo"), {QStringLiteral("PA")},
            {QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("6")});
    addUser(c, QStringLiteral("1003"), QStringLiteral("LIM"), QStringLiteral("ANA"), QStringLiteral("GO"),
            QStringLiteral("pulmo"), {QStringLiteral("PA")}, {});

    // The section itself, dated around the moment the database is made (the server's clock).
    const demo::DemoTime at(Clock::now());
    demo::loadMasters(c, at.today());
    demo::loadPatients(c, at);
    demo::loadActivity(c, at);
    continueKeyCounters(c);
    tx.commit();
}

} // namespace hospitaldb
