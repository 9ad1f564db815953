#pragma once

#include <QString>
#include <memory>

namespace db {
class Connection;
}

// The click trail (appending short action texts to the user's open log-in row) on the
// trail's own connection. The cash patient search (src/patients) is this object with a patient look-up.
class SessionTrailLog {
public:
    // Stores the current-user component's connection of this moment as the object's own.
    SessionTrailLog();
    virtual ~SessionTrailLog() = default;

    // Appends Remarks to the remarks of this program's open log-in row of EmployeeID, in one statement, so
    // two programs of the same employee never lose each other's texts. No open row: nothing changes. While
    // another workstation holds the database the text waits only a blink: it is kept, after any text kept
    // before it, and written once the database is free (tried again every second, and with the next text).
    // Returns false when the text is not written yet, or could not be written at all (the trail never
    // stops a window's work).
    bool Update_LogFile(const QString& EmployeeID, const QString& Remarks);
    // Writes the texts still kept, waiting for the database as a save does: before the log-in row they
    // belong to is closed. False when some could not be written.
    bool writeKeptTexts();
    // The same append for a caller whose own work stands or falls with it: throws db::DbError.
    void appendToLogFile(const QString& EmployeeID, const QString& Remarks);

protected:
    std::shared_ptr<db::Connection> m_connection;
};

namespace rights {
class Passage;
}

// The one shared click-trail object, created on first use.
SessionTrailLog& SessionTrail();

// The audit trail: one readable row per business action.
class clsGlobal {
public:
    // Writes the audit row of an action inside its passage (common/actionrights.h), on its connection: the
    // row stands or falls with what the action writes, and no row is written but by an action of the
    // rights table. Throws db::DbError when the statement fails, so the action's transaction rolls back.
    void SaveAuditTrail_UserLogFile(const rights::Passage& passage, const QString& DeptID,
                                    const QString& EmployeeCode, const QString& Remarks);
};

clsGlobal& AuditTrail();

// The access-right check.
class clsCheckAccess {
public:
    // True when the user holds the numbered right (1 to 20). The right is trimmed, the user is not. A check
    // that cannot run is neither a grant nor a refusal: it throws db::DbError, which the calling handler's
    // boundary shows once.
    bool WithRights(const QString& UserID, const QString& RightsID);
};

// Drops the shared objects (tests).
void resetSessionObjects();
