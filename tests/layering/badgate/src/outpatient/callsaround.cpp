// A window that calls a writing procedure, named in its statements header, on the shared connection without
// passing its gate (the check must find it), and one that only reads (the check must leave it).
#include "common/connections.h"
#include "outpatient/aroundqueries.h"

namespace q = around::queries;

void callsAround(const QString& request) {
    common::sharedConnection().call(q::kMark, {request, QStringLiteral("Y")});
}

void readsAround(const QString& request) {
    common::sharedConnection().call(q::kRead, {request});
}

// The same write inside its passage.
void callsThroughItsGate(const QString& request) {
    db::Connection& c = common::sharedConnection();
    rights::Passage passage = rights::Gate(rights::Action::NurseRequestPrint).enter(c);
    c.call(q::kMark, {request, QStringLiteral("Y")});
    passage.commit();
}
