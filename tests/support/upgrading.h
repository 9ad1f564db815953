#pragma once

#include "platform/db/connection.h"

#include <QProcess>
#include <QString>
#include <QStringList>

// An upgrade under way in another program, for the tests of what the other workstations meet meanwhile: a
// hospital made older than the program's schema, the way a hospital of that version was (its version, and
// the indexes it did not have yet), and a program of the tests' own (pulmo_upgrading) that opens it, so
// upgrades it, and stops at one of the upgrade's steps, inside that step's transaction, until it is told to
// go on, or is ended there as a crash would end it.
namespace testsupport {

// The hospital of connection c made one of schema version `version` without the given indexes (their
// names as the schema files write them).
void makeOlder(db::Connection& c, int version, const QStringList& indexes);

class PausedUpgrade {
public:
    // Starts the upgrading program on the hospital at `location` (a folder or postgresql:// address) and
    // waits (a minute at most) until it says it stands at step `step`; atStep() tells whether it did.
    PausedUpgrade(const QString& location, int step);
    ~PausedUpgrade();
    PausedUpgrade(const PausedUpgrade&) = delete;
    PausedUpgrade& operator=(const PausedUpgrade&) = delete;

    bool atStep() const { return m_atStep; }
    // What the upgrade said of the step on the status line ("… step 2 of 5, making the index …").
    QString status() const { return m_status; }
    // Everything the program wrote, for a failure's message.
    QString output() const { return m_output; }
    // Lets the upgrade go on to its end; true when it says it upgraded the hospital.
    bool goOn();
    // Ends the program at once, inside its step, as a crash would.
    void kill();

private:
    QProcess m_process;
    bool m_atStep = false;
    QString m_status;
    QString m_output;
};

} // namespace testsupport
