/*
 * Steps HostPresence by hand: the tests call tick, deviceRemoved, removalTick and searchFinished
 * themselves and compare state, signals and counters after the calls. The fixture plays the link,
 * counting searchRequested signals and, while answerAtOnce is set, answering with hostThere before
 * tick returns. A found host ends the searching; a removal starts it again once removalTick has
 * reported the loss. The last test builds its own HostPresence and passes both request and answer
 * through the event queue.
 */
#include "operations/HostPresence.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <vector>

namespace zarvo::test {
namespace {

// A link that answers each search with the next of its answers, at once (connected directly) or
// when the test says so (as a link on a thread of its own answers later).
class PresenceTest : public ::testing::Test {
protected:
    // The signals are connected before start(), so anything it emitted would be counted. The tests
    // rely on start() requesting no search: two ticks give a count of exactly 2.
    PresenceTest() {
        QObject::connect(&presence, &HostPresence::searchRequested, &presence, [this] {
            ++searches;
            if (answerAtOnce) presence.searchFinished(hostThere);
        });
        QObject::connect(&presence, &HostPresence::hostLost, &presence, [this] { ++lost; });
        QObject::connect(&presence, &HostPresence::searched, &presence,
                         [this](bool found) { pictures.push_back(found); });
        presence.start();
    }

    bool busy = false;
    bool hostThere = true;
    bool answerAtOnce = true;
    int searches = 0;
    int lost = 0;
    std::vector<bool> pictures;
    // Declared last, so it is destroyed before the flags and counters that its callback and the
    // connected lambdas use through this.
    HostPresence presence{[this] { return busy; }};
};

TEST_F(PresenceTest, SearchesEverySecondUntilTheHostIsFound) {
    EXPECT_TRUE(presence.searching());
    EXPECT_EQ(presence.state(), HostPresence::State::NotFound);
    hostThere = false;
    presence.tick();
    presence.tick();
    EXPECT_EQ(searches, 2);
    EXPECT_FALSE(presence.present());
    EXPECT_TRUE(presence.searching());
    EXPECT_EQ(presence.state(), HostPresence::State::NotFound);

    hostThere = true;
    presence.tick();
    EXPECT_TRUE(presence.present());
    EXPECT_FALSE(presence.searching());
    EXPECT_EQ(presence.state(), HostPresence::State::Connected);
    // A failed search is reported too, even when nothing changed: two misses and one hit give
    // three entries.
    EXPECT_EQ(pictures, (std::vector<bool>{false, false, true}));
}

TEST_F(PresenceTest, NoSearchWhileTheHostIsBusy) {
    busy = true;
    presence.tick();
    // A tick while busy is dropped, not saved up: after busy clears, one more tick makes the count
    // 1, not 2.
    EXPECT_EQ(searches, 0);
    EXPECT_TRUE(pictures.empty());
    EXPECT_TRUE(presence.searching());
    busy = false;
    presence.tick();
    EXPECT_EQ(searches, 1);
    EXPECT_TRUE(presence.present());
}

TEST_F(PresenceTest, RemovalIsShownOneTickLaterAndTheSearchesStartAgain) {
    presence.tick();
    ASSERT_TRUE(presence.present());
    presence.deviceRemoved();
    EXPECT_FALSE(presence.present());
    EXPECT_TRUE(presence.followingRemoval());
    // present() turns false at once, but state() stays Connected until removalTick, so a short
    // dropout is not shown.
    EXPECT_EQ(presence.state(), HostPresence::State::Connected);
    EXPECT_EQ(lost, 0);

    presence.removalTick();
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(presence.state(), HostPresence::State::Disconnected);
    EXPECT_TRUE(presence.searching());
    EXPECT_FALSE(presence.followingRemoval());
    // The search finds a host that another device's removal left where it was.
    presence.tick();
    EXPECT_EQ(presence.state(), HostPresence::State::Connected);
}

TEST_F(PresenceTest, HostFoundAgainBeforeTheFollowUpKeepsItConnected) {
    presence.tick();
    presence.deviceRemoved();
    presence.tick();
    ASSERT_TRUE(presence.present());
    presence.removalTick();
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(presence.state(), HostPresence::State::Connected);
    // The follow-up goes on although the host is back; in the test above it ended once the loss
    // was reported.
    EXPECT_TRUE(presence.followingRemoval());
}

TEST_F(PresenceTest, AnAnswerThatComesLaterIsAwaitedBeforeTheNextSearch) {
    answerAtOnce = false;
    presence.tick();
    presence.tick();
    // The second tick asks nothing because the first search is still unanswered.
    EXPECT_EQ(searches, 1);
    EXPECT_FALSE(presence.present());
    EXPECT_TRUE(pictures.empty());

    presence.searchFinished(false);
    presence.tick();
    EXPECT_EQ(searches, 2);
    presence.searchFinished(true);
    EXPECT_TRUE(presence.present());
    EXPECT_EQ(presence.state(), HostPresence::State::Connected);
    EXPECT_EQ(pictures, (std::vector<bool>{false, true}));
}

TEST_F(PresenceTest, TheLinkCanAnswerThroughQueuedCalls) {
    // Queued both ways, as a link living on a worker thread would be reached.
    HostPresence queued([] { return false; });
    QObject link;
    int asked = 0;
    QObject::connect(
        &queued, &HostPresence::searchRequested, &link,
        [&] {
            ++asked;
            QMetaObject::invokeMethod(&queued, "searchFinished", Qt::QueuedConnection,
                                      Q_ARG(bool, true));
        },
        Qt::QueuedConnection);
    queued.tick();
    EXPECT_EQ(asked, 0);
    // The request and the answer are posted one after the other, so a second pass makes sure the
    // answer is delivered too.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(queued.present());
}

}  // namespace
}  // namespace zarvo::test
