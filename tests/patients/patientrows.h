#pragma once

#include "platform/db/connection.h"

#include <QString>
#include <QVariant>
#include <utility>

// The rows the tests of the patient windows create on a fresh database: patients with their admissions
// and visits, walk-ins, and the few master rows the windows look up. Dates are the stand-in's ISO text.
namespace rows {

// Each row type takes what identifies it in its constructor; the rest is set member by member.
struct Patient {
    Patient(QString hospNum_, QString lastName_, QString firstName_, QString middleName_ = {})
        : hospNum(std::move(hospNum_)), lastName(std::move(lastName_)), firstName(std::move(firstName_)),
          middleName(std::move(middleName_)) {}
    QString hospNum;
    QString lastName;
    QString firstName;
    QString middleName;
    QString sex = QStringLiteral("M");
    QVariant birthDate;
    QVariant civilStatus;
};

inline void addPatient(db::Connection& c, const Patient& p) {
    c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, "
                             "BirthDate, CivilStatus) VALUES (?, ?, ?, ?, ?, ?, ?)"),
              {p.hospNum, p.lastName, p.firstName, p.middleName, p.sex, p.birthDate, p.civilStatus});
}

// An admission of a patient already in the master file.
struct Admission {
    Admission(QString idNum_, QString hospNum_) : idNum(std::move(idNum_)), hospNum(std::move(hospNum_)) {}
    QString idNum;
    QString hospNum;
    QString admDate = QStringLiteral("2026-03-13 08:00:00");
    QVariant dcrDate;
    QVariant billingDate;
    QString roomId = QStringLiteral("201");
    QString accountNum; // empty: the patient's own account
    bool cashBasisHold = false;
};

inline void addAdmission(db::Connection& c, const Admission& a) {
    c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, DcrDate, BillingDate, "
                             "RoomID, AccountNum) VALUES (?, ?, ?, ?, ?, ?, ?)"),
              {a.idNum, a.hospNum, a.admDate, a.dcrDate, a.billingDate, a.roomId,
               a.accountNum.isEmpty() ? a.hospNum : a.accountNum});
    c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient2 (IdNum, Askcashbasis, okeyklv) VALUES (?, ?, 0)"),
              {a.idNum, a.cashBasisHold ? 1 : 0});
}

// A patient with an admission under way: the master row and the admission.
inline void admit(db::Connection& c, const QString& idNum, const QString& hospNum, const QString& lastName,
                  const QString& firstName, const QString& middleName = {}) {
    addPatient(c, Patient(hospNum, lastName, firstName, middleName));
    addAdmission(c, Admission(idNum, hospNum));
}

struct Visit {
    Visit(QString idNum_, QString hospNum_) : idNum(std::move(idNum_)), hospNum(std::move(hospNum_)) {}
    QString idNum;
    QString hospNum;
    QString admDate = QStringLiteral("2026-03-16 07:00:00");
    QVariant dcrDate;
    QVariant billingDate;
    QString accountNum; // empty: the patient's own account
    bool foundation = false;
};

inline void addVisit(db::Connection& c, const Visit& v) {
    c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbOutPatient (IdNum, HospNum, AdmDate, DcrDate, BillingDate, "
                             "AccountNum, Velanto, Class) VALUES (?, ?, ?, ?, ?, ?, ?, 'A')"),
              {v.idNum, v.hospNum, v.admDate, v.dcrDate, v.billingDate,
               v.accountNum.isEmpty() ? v.hospNum : v.accountNum, v.foundation ? 1 : 0});
}

// A patient with an open out-patient visit.
inline void registerVisit(db::Connection& c, const QString& idNum, const QString& hospNum, const QString& lastName,
                          const QString& firstName, const QString& middleName = {}) {
    addPatient(c, Patient(hospNum, lastName, firstName, middleName));
    addVisit(c, Visit(idNum, hospNum));
}

struct WalkIn {
    WalkIn(QString hospNum_, QString lastName_, QString firstName_ = {})
        : hospNum(std::move(hospNum_)), lastName(std::move(lastName_)), firstName(std::move(firstName_)) {}
    QString hospNum;
    QString lastName;
    QString firstName;
    QString middleName;
    QString sex;
    QVariant birthDate;
    QString civilStatus;
    QString age;
    QString address1, address2, address3, zipCode;
    QString regDate = QStringLiteral("2026-03-16 08:00:00");
};

inline void addWalkIn(db::Connection& c, const WalkIn& w) {
    c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbCashPatient (HospNum, LastName, FirstName, MiddleName, Sex, "
                             "BirthDate, CivilStatusID, Age, Address1, Address2, Address3, ZipCode, RegDate) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {w.hospNum, w.lastName, w.firstName, w.middleName, w.sex, w.birthDate, w.civilStatus, w.age, w.address1,
               w.address2, w.address3, w.zipCode, w.regDate});
}

inline void addTown(db::Connection& c, const QString& zipCode, const QString& town, const QString& province) {
    c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoTown (ZipCode, Town, Province) VALUES (?, ?, ?)"),
              {zipCode, town, province});
}

inline void addCompany(db::Connection& c, const QString& accountNum, const QString& company) {
    c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoCompany (AccountNum, Company, Class) VALUES (?, ?, 'C')"),
              {accountNum, company});
}

inline void addRoom(db::Connection& c, const QString& roomId, const QString& roomClass) {
    c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, StationID, RoomClassID) VALUES (?, '2F', ?)"),
              {roomId, roomClass});
}

// A discharge notice of the admission, cleared by the section when clearDate is given.
inline void addDischargeNotice(db::Connection& c, const QString& idNum, const QVariant& clearDate) {
    c.execute(QStringLiteral("INSERT INTO STATION..tbNurseDischargeNotice (IdNum, NoticeDate, PAClearDate) "
                             "VALUES (?, '2026-03-16 08:00:00', ?)"),
              {idNum, clearDate});
}

inline void setWalkInCounter(db::Connection& c, const QString& lastopd) {
    c.execute(QStringLiteral("DELETE FROM PATIENT_DATA..tbLastWalkInNum"));
    c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbLastWalkInNum (ID, lastopd, transnum) VALUES (1, ?, '')"),
              {lastopd});
}

inline QString walkInCounter(db::Connection& c) {
    return c.scalar(QStringLiteral("SELECT lastopd FROM PATIENT_DATA..tbLastWalkInNum")).toString();
}

// The walk-in register's row of a number (empty when there is none).
inline db::Recordset walkInRow(db::Connection& c, const QString& hospNum) {
    return c.open(QStringLiteral("SELECT * FROM PATIENT_DATA..tbCashPatient WHERE HospNum = ?"), {hospNum});
}

} // namespace rows
