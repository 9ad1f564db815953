#pragma once

#include "platform/db/connection.h"

#include <QChar>
#include <QString>
#include <memory>

// The hospital suite's shared components that start-up creates, with the members the program uses.
// Their look-ups are added as the windows that use them arrive.

namespace Pexdral {
// Upper-cases typed letters for the key handlers of most windows.
class KeyPress {
public:
    QChar upperCase(QChar typed) const;
    // The name the windows call it by: a typed letter a to z comes back in capitals, any other key as typed.
    QChar AllUppers(QChar typed) const { return upperCase(typed); }
};
} // namespace Pexdral

namespace Orbisa {
class clsAdmission {
public:
    std::shared_ptr<db::Connection> connection;
    // True when the admission exists; its hospital number and room are then the open admission's.
    bool OpenAdmission(const QString& idNum);
    QString IdNum() const { return m_idNum; }
    QString HospNum() const { return m_hospNum; }
    QString RoomID() const { return m_roomId; }

private:
    QString m_idNum;
    QString m_hospNum;
    QString m_roomId;
};
class clsPatientMaster {
public:
    std::shared_ptr<db::Connection> connection;
};
// The patient component: admission and patient-master records on its own connection.
class clsPatient {
public:
    // Opens the component's own connection from a connection string; throws db::DbError on failure.
    void OpenConnection(const QString& connectionString);
    std::shared_ptr<Orbisa::clsAdmission> clsAdmission() const { return m_admission; }
    std::shared_ptr<Orbisa::clsPatientMaster> clsPatientMaster() const { return m_master; }
    std::shared_ptr<db::Connection> connection() const { return m_connection; }

private:
    std::shared_ptr<db::Connection> m_connection;
    std::shared_ptr<Orbisa::clsAdmission> m_admission = std::make_shared<Orbisa::clsAdmission>();
    std::shared_ptr<Orbisa::clsPatientMaster> m_master = std::make_shared<Orbisa::clsPatientMaster>();
};
} // namespace Orbisa

namespace Quorvex {
// The room of the admission the search last validated.
struct clsRoom {
    QString RoomID;
    QString RoomClassID;
};
struct clsSearchAdmission {
    QString IdNum;
    QString HospNum;
    clsRoom Room;
};
// An out-patient visit opened through the search's patient class.
class clsOutPatient {
public:
    explicit clsOutPatient(std::shared_ptr<db::Connection>* connection) : m_connection(connection) {}
    // True when the visit exists and belongs to the hospital number.
    bool OpenOutPatient(const QString& idNum, const QString& hospNum);
    QString IdNum() const { return m_idNum; }

private:
    std::shared_ptr<db::Connection>* m_connection;
    QString m_idNum;
};
struct clsPatientClass {
    std::shared_ptr<Quorvex::clsOutPatient> clsOutPatient;
};

// The master patient search.
class clsPatientSearch {
public:
    clsPatientSearch();
    virtual ~clsPatientSearch() = default;
    // True when the component connected to the database the connection string names.
    virtual bool InitConnection(const QString& connectionString, const QString& text);
    std::shared_ptr<db::Connection> connection() const { return m_connection; }

    // True when the master patient file holds the hospital number.
    bool ValidatePatient(const QString& hospNum);
    // True when the admission exists; Admission() then describes it with its room.
    bool ValidateAdmission(const QString& idNum);
    const clsSearchAdmission& Admission() const { return m_admission; }
    const clsPatientClass& PatientClass() const { return m_patientClass; }

protected:
    std::shared_ptr<db::Connection> m_connection;

private:
    clsSearchAdmission m_admission;
    clsPatientClass m_patientClass;
};
} // namespace Quorvex

namespace suite {
// The town a code search picked: the zip code is its ResultCode.
struct AddressRecord {
    QString Town;
    QString Province;
    QString ResultCode;
};
struct CivilStatusRecord {
    QString CivilStatus;
    QString ResultCode;
};
// The code search lists the pick lists serve: 0 towns, 13 civil status.
enum ListKind { TownList = 0, CivilStatusList = 13 };
// Shows the pick list of a kind filtered by the text; true when the user picked a row, which then fills
// the record of that kind. `cancelled` tells a closed list from an empty one.
bool runCodeSearchList(db::Connection& connection, int kind, const QString& text, AddressRecord& address,
                       CivilStatusRecord& civil, bool& cancelled);
} // namespace suite

namespace Lunadrel {
// The code search (doctors, exams, other revenues, towns, civil status).
class clsCodeSearch {
public:
    QString MTS_Server;
    QString CompanyName;
    bool SearchMode = false;
    // Towns (0) and civil status (13); true on a pick.
    bool SearchListing(int kind, const QString& text);
    suite::AddressRecord AddressRecord;
    suite::CivilStatusRecord CivilStatusRecord;
    bool Cancelled = false;
    void Initialize_Classes() { m_initialized = true; }
    bool initialized() const { return m_initialized; }
    void setConnection(std::shared_ptr<db::Connection> c) { m_connection = std::move(c); }
    std::shared_ptr<db::Connection> Connection() const { return m_connection; }

private:
    bool m_initialized = false;
    std::shared_ptr<db::Connection> m_connection;
};
} // namespace Lunadrel

namespace Feyland {
// The radiology-style patient list.
class clsRadioSearch {
public:
    QString Hospital;
    QString RevenueID;
    bool SearchMode = false;
    // Towns (0); true on a pick.
    bool SearchListing(int kind, const QString& text);
    suite::AddressRecord AddressRecord;
    bool Cancelled = false;
    void Initialize_Classes() { m_initialized = true; }
    bool initialized() const { return m_initialized; }
    void setInitConnection(std::shared_ptr<db::Connection> c) { m_connection = std::move(c); }
    std::shared_ptr<db::Connection> InitConnection() const { return m_connection; }

private:
    bool m_initialized = false;
    std::shared_ptr<db::Connection> m_connection;
};
} // namespace Feyland

namespace Zembrak {
// One movement of the stock card, the component's 22 values in the order it takes them. Values 19 to 21
// are left out: the component puts its own defaults there.
struct StockCardValues {
    QString HospNum;       // 1
    QString IdNum;         // 2
    QString ItemCode;      // 3
    QString TransDate;     // 4, "MM/dd/yyyy hh:mm" on the 24-hour clock
    QString ChargeSlip;    // 5
    double Quantity = 0;   // 6, negative returns the item to stock
    qint16 Returned = 0;   // 7
    double Amount = 0;     // 8
    QString UserID;        // 9
    QString Dosage;        // 10
    QString Remarks;       // 11
    QString LocationID;    // 12
    QString StationID;     // 13
    QString RoomID;        // 14
    qint16 Discount = 0;   // 15
    QString InventoryCode; // 16
    QString RevenueID;     // 17
    QString Reference;     // 18
    QString TransType;     // 22

    // The 22 values in order, the three left out as nulls.
    QVariantList inOrder() const;
};

// The drug component; the main window connects it.
class clsDrug {
public:
    // True when the component can work on the connection (it keeps it).
    bool InitConnect(std::shared_ptr<db::Connection> c);
    std::shared_ptr<db::Connection> connection;

    // Posts one movement to the stock card on the component's connection, inside whatever transaction is
    // open there. Throws db::DbError (a component without a connection included).
    void AppendStockCard(const StockCardValues& values);
};

// The procedure behind AppendStockCard.
inline const QString kAppendStockCard = QStringLiteral("INVENTORY..sp_AppendStockCard");
} // namespace Zembrak

namespace suite {
// The database file a connection string names ("Data Source=<file>").
QString fileOfConnectionString(const QString& connectionString);
} // namespace suite
