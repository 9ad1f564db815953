#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>

namespace db {
class Connection;
}

// The reports' one-off work of a run: what the first report opened in a session pays and a later one finds
// done. Each face's characters and how its neighbours shape (learned through Qt's text layout, tens of
// microseconds a text), the fonts' glyphs drawn once, and the viewer's window built and polished once (its
// widgets' classes, icons and style looked up). None of it reads a report's data.
namespace reports {

// Does the next piece of that work not done yet, a few milliseconds at most; false once nothing is left.
bool prepareFirstUseStep();

// Does every piece not done yet: a report's launch calls it first, so the pieces are counted where they are
// done whether or not the session prepared them ahead.
void prepareFirstUse();

// Does the pieces on the main thread one per turn of its event loop, from now: input and painting go
// between them.
void prepareFirstUseOnIdle();

// Whether the pieces are being done on idle (prepareFirstUseOnIdle) and some are left.
bool preparingFirstUse();

// The pieces done so far in the run, wherever they were done.
int firstUsePreparations();

// Whether every piece is done.
bool preparedForFirstUse();

// The session's own one-off work, done on idle after the pieces above, one a turn: the statements of the
// reports a session opens first planned on its connection (planAhead), so that a first launch does not wait
// while the session's engine learns the tables for the first time (on a server, its back end's descriptions
// of the tables, their statistics and indexes). A launch that comes first lets what is left go: it plans its
// own statements by running them. Given again at a new log-in, it replaces what was left.
void prepareSessionOnIdle(QList<std::function<void()>> pieces);

// Asks the connection's engine for its plan of the statement with these values: nothing is run or read
// beyond what planning reads. Not asked (false) while the connection is closed, in a transaction or busy with
// a statement of its own; a refusal is let go (false): the statement's own run says what is wrong. A
// connection found gone is tried again as a poll tries it (Connection::asPoll).
bool planAhead(db::Connection& c, const QString& sql, const QVariantList& values);

// The statements planAhead had planned in the run.
int statementsPlannedAhead();

// The statement of a report's data set and its values as OpenReport opens the report at the path (its tables
// logged on to the database); an empty statement for a report that reads none.
std::pair<QString, QVariantList> dataSetStatement(const QString& path, const QString& database,
                                                  const QVariantList& params);

} // namespace reports
