#pragma once

#include "platform/db/connection.h"
#include "platform/db/dberror.h"

#include <QString>
#include <memory>

// An older hospital brought up to this program's schema in steps: the new tables and columns, each index
// the hospital lacks, on a server its functions and statistics, then the steps that move rows (the stock of
// the receipts paid before). Each step is a transaction of its own, so the hospital is held against the
// other workstations' writes one step at a time, never for the whole upgrade; every index is made before
// the steps that read rows, so those read through the indexes as the program's own statements do.
//
// While it lasts, the hospital keeps a record of the upgrade (its steps, which are done, from which
// version, by which program and since when), written with the first step's transaction and removed with
// the last one's, and the schema version is already this program's: an older program refuses the
// hospital from the start, and this one, finding the record, knows an upgrade is under way. The program
// that upgrades holds the upgrade's turn (on a server a lock of its session, on the embedded file a lock of
// the file beside it, `<file>-upgrade`) until it has finished or ends: another one that opens the hospital
// meanwhile is told in plain words how far the upgrade is, at once, instead of waiting for the hospital;
// one that finds the record with nobody holding the turn (the upgrading program ended half-way) goes on
// with the steps not done.
namespace hospitaldb::detail {

// The server's lock under which a new hospital's schema is made and each step of an upgrade runs (a
// transaction's, held alone); every other transaction holds it shared while it lasts.
constexpr int kSchemaLock = 2461;

// What opening says while another program upgrades the hospital: which upgrade, by whom, how far.
class UpgradeUnderWay : public db::DbError {
public:
    using db::DbError::DbError;
};

// Whether the hospital keeps the record of an upgrade that has not finished.
bool upgradeRecorded(db::Connection& c);

// One program's upgrade of the hospital: its turn, held from begin() or run() until it is destroyed.
class Upgrade {
public:
    explicit Upgrade(db::Connection& c);
    ~Upgrade();
    Upgrade(const Upgrade&) = delete;
    Upgrade& operator=(const Upgrade&) = delete;

    // Inside the caller's transaction, which holds the hospital, of schema version `from` (older than this
    // program's), and has written this program's version: takes the upgrade's turn (another program
    // holding it is said with UpgradeUnderWay) and records the steps. They run once the transaction is
    // committed, by run().
    void begin(int from);
    // Runs the recorded steps not done yet, each in a transaction of its own (the last one also removes the
    // record), saying each on the status line. Takes the upgrade's turn first unless begin() took it:
    // another program holding it is said with UpgradeUnderWay and how far its upgrade is.
    void run();

private:
    bool takeTurn();
    void letGo();
    void runStep(const QString& work);
    void remakeIndex(const QString& name);

    db::Connection& m_c;
    bool m_server;
    bool m_held = false;
    int m_turnFile = -1;
    std::shared_ptr<db::Connection> m_reference; // the embedded engine's schema as this program makes it
};

// The server's functions, its planner's statistics and its own indexes, renewed at every creation and
// upgrade (nothing on the embedded engine).
void installServerFunctions(db::Connection& c);

} // namespace hospitaldb::detail
