#pragma once

#include <QStringList>
#include <functional>
#include <memory>

namespace db {
class Connection;
}

namespace testsupport {

class Fixture;

// One stored row edited at two workstations at the same moment, both having read it as it was: this
// workstation's window saves its edit while the other workstation saves its own, set going at each statement
// of this save (oursFirst), or begun first with this save pressed at each of its statements. Exactly one of
// them is saved and the other is refused; the tables then hold what the one saved left when it saved alone,
// never a mixture and never the second written over the first. It is first played one after the other both
// ways, which gives those two pictures of the tables.
struct EditRace {
    // A fresh database holding the row, the session logged in.
    std::function<void()> fresh;
    // This workstation's connection, which the window saves on; a connection of the other workstation.
    std::function<db::Connection&()> own;
    std::function<std::shared_ptr<db::Connection>()> another;
    // Every row the saves write.
    std::function<QStringList()> tables;
    // The other workstation reads the row now (before the window opens it) and gives its save, which says
    // whether it saved.
    std::function<std::function<bool(db::Connection&)>()> theirs;
    // The window opened on the row, edited, `meanwhile` run just before its Save is pressed: what it said.
    std::function<QStringList(const std::function<void()>& meanwhile)> ours;
    // What the window says when it saved, and when it refused the save.
    QStringList saved;
    QStringList refused;
};

// A race on a test's fixture: each play makes it anew with `setUp` (which sets `fixture`), this workstation
// is the fixture's connection and the other's is another of its connections.
EditRace raceOn(std::unique_ptr<Fixture>& fixture, std::function<void()> setUp);

void playEditRace(const EditRace& race, bool oursFirst);

} // namespace testsupport
