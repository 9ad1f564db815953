/*
 * Plays one row saved from two workstations at once, on fixtures made anew for every play.
 * `raceOn` turns a fixture into an EditRace whose connections follow the fixture each `fresh`
 * rebuilds. `playEditRace` first plays the saves one after the other, recording the tables each
 * lone winner leaves. Then, for every statement index `atEveryStatement` hands it, it replays with
 * the other save set going at that point. Each time it checks that exactly one save succeeded and
 * that the tables match that winner's recorded picture.
 */
#include "support/editrace.h"

#include "support/fixture.h"
#include "support/interleaving.h"

#include <QTest>
#include <optional>

namespace testsupport {

EditRace raceOn(std::unique_ptr<Fixture>& fixture, std::function<void()> setUp) {
    EditRace race;
    // The lambdas hold the unique_ptr by reference, so they always reach the fixture `setUp` last
    // made. The pointer must outlive the race.
    race.fresh = [&fixture, setUp = std::move(setUp)] {
        fixture.reset();
        setUp();
    };
    race.own = [&fixture]() -> db::Connection& { return fixture->db(); };
    race.another = [&fixture] { return fixture->openAnother(); };
    return race;
}

void playEditRace(const EditRace& race, bool oursFirst) {
    // One after the other: ours alone (the other's save then refused), then theirs alone before ours.
    race.fresh();
    // Run as a lambda so a failing QCOMPARE returns from it alone, and the tables are still read
    // below.
    [&] {
        const auto theirs = race.theirs();
        QCOMPARE(race.ours([] {}), race.saved);
        // Theirs read the row before ours changed it, so their save afterwards must be refused.
        QVERIFY(!theirs(*race.another()));
    }();
    const QStringList oursAlone = race.tables();
    race.fresh();
    [&] {
        const auto theirs = race.theirs();
        // Theirs saves while our window waits, so our save must be refused.
        QCOMPARE(race.ours([&] { QVERIFY(theirs(*race.another())); }), race.refused);
    }();
    const QStringList theirsAlone = race.tables();
    // Without both reference pictures, the interleaved plays would have nothing to compare
    // against.
    if (QTest::currentTestFailed())
        return;
    // Setting `statements` tells `atEveryStatement` how many statements this play's save ran.
    atEveryStatement([&](int at, int& statements) {
        race.fresh();
        const auto theirs = race.theirs();
        bool theirsSaved = false;
        const OtherWorkstation::Work theirStep = [&](db::Connection& o) { theirsSaved = theirs(o); };
        OwnStepMeeting atTheirs(at);
        // With oursFirst, their step runs as given, and the meeting on our connection is set up
        // when `meanwhile` runs. Otherwise their step is wrapped so that our Save is pressed when
        // it reaches statement `at`.
        OtherWorkstation other(race.another, oursFirst ? theirStep : atTheirs.wrap(theirStep));
        std::optional<StatementMeeting> atOurs;
        const QStringList said = race.ours([&] {
            if (oursFirst)
                atOurs.emplace(race.own(), other, at);
            else
                atTheirs.reach(other);
        });
        const QString failure = atOurs ? atOurs->end() : other.join();
        // If `meanwhile` never ran, no meeting exists and the count is 0.
        statements = oursFirst ? (atOurs ? atOurs->statements() : 0) : atTheirs.statements();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const bool oursSaved = said == race.saved;
        QVERIFY2(oursSaved || said == race.refused, qPrintable(said.join(u'|')));
        // Exactly one save may succeed.
        QVERIFY2(oursSaved != theirsSaved, oursSaved ? "both saved" : "neither saved");
        QCOMPARE(race.tables(), oursSaved ? oursAlone : theirsAlone);
    });
}

} // namespace testsupport
