// The bus: order, duplicates, removal by equal listeners, and publishing while publishing.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/frame/AppState.h"
#include "game/frame/MsgManager.h"

using game::MsgManager;
using game::MsgManagerType;

namespace {

// One shared record for all listeners, so the order of its entries is the order of the calls
// across objects.
std::vector<std::string> heard;

struct Listener {
    std::string name;
    void Hear(const std::any& arg) {
        // A publish without an argument is heard as "none". With one it has to be an int: the cast
        // throws for another type, which the last test uses.
        heard.push_back(name + ":" + (arg.has_value() ? std::to_string(std::any_cast<int>(arg)) : "none"));
    }
    void Other(const std::any&) { heard.push_back(name + ":other"); }
    void Throws(const std::any&) { throw std::runtime_error("listener failed"); }
};

class MsgManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The bus is static and the tests hand it the addresses of local objects. Clearing it
        // before and after each test keeps one test from publishing to listeners that died with
        // another.
        game::ResetAppState();
        heard.clear();
    }
    void TearDown() override { game::ResetAppState(); }
};

TEST_F(MsgManagerTest, ListenersRunInOrderOfAdditionWithTheArgument) {
    Listener a{"a"}, b{"b"};
    MsgManager::Add(MsgManagerType::ShowDamageNumber, &a, &Listener::Hear);
    MsgManager::Add(MsgManagerType::ShowDamageNumber, &b, &Listener::Hear);
    MsgManager::Invoke(MsgManagerType::ShowDamageNumber, 5);
    // An id without listeners is neither an error nor remembered for someone who subscribes later.
    MsgManager::Invoke(MsgManagerType::RefreshScore, 1);  // nobody listens: silent
    EXPECT_EQ(heard, (std::vector<std::string>{"a:5", "b:5"}));
}

TEST_F(MsgManagerTest, DuplicatesAndRemovalByAnEqualListener) {
    Listener a{"a"}, b{"b"};
    const auto key = MsgManagerType::TextScale;
    MsgManager::Add(key, &a, &Listener::Hear);
    MsgManager::Add(key, &b, &Listener::Hear);
    // A second Add of the same pair is kept as a second entry, so a hears the publish twice, at
    // its first and its third place.
    MsgManager::Add(key, &a, &Listener::Hear);
    MsgManager::Invoke(key);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:none", "b:none", "a:none"}));

    // A listener built anew from the same object and method removes the last occurrence; the
    // same object with another method, or another object, removes nothing.
    MsgManager::Remove(key, &a, &Listener::Other);
    MsgManager::Remove(key, &b, &Listener::Other);
    Listener a2{"a"};
    // The names are equal but the objects are not. Listeners are matched by address and method, so
    // this removes nothing.
    MsgManager::Remove(key, &a2, &Listener::Hear);
    EXPECT_EQ(MsgManager::ListenerCount(key), 3u);
    MsgManager::Remove(key, &a, &Listener::Hear);
    heard.clear();
    MsgManager::Invoke(key);
    // The list was a, b, a. Had the first a been taken out instead of the last, b would be heard
    // before a.
    EXPECT_EQ(heard, (std::vector<std::string>{"a:none", "b:none"}));

    MsgManager::Remove(key, &a, &Listener::Hear);
    MsgManager::Remove(key, &b, &Listener::Hear);
    EXPECT_FALSE(MsgManager::Contains(key)) << "an emptied id leaves the map";
    MsgManager::Remove(key, &b, &Listener::Hear);  // removing again is silent
    MsgManager::Add(key, &b, &Listener::Hear);
    // An id that has left the map can be used again and starts from an empty list: one entry, not
    // leftovers.
    EXPECT_EQ(MsgManager::ListenerCount(key), 1u);
}

TEST_F(MsgManagerTest, AListenerAddedDuringAPublishWaitsForTheNextOne) {
    const auto key = MsgManagerType::CloudsDissipated;  // an id nobody uses works like any other
    Listener late{"late"};
    struct Adder {
        Listener* late;
        // Subscribes while the bus is still walking the list of the same id, which would upset a
        // walk over the live list.
        void Hear(const std::any&) {
            heard.push_back("adder");
            MsgManager::Add(MsgManagerType::CloudsDissipated, late, &Listener::Hear);
        }
    } adder{&late};
    MsgManager::Add(key, &adder, &Adder::Hear);
    MsgManager::Invoke(key, 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"adder"}));
    heard.clear();
    MsgManager::Invoke(key, 2);
    // late hears 2 but never heard 1: a publish goes to the listeners that were there when it
    // began.
    EXPECT_EQ(heard, (std::vector<std::string>{"adder", "late:2"}));
}

TEST_F(MsgManagerTest, NestedPublishesRunToCompletionAndFailuresStopTheList) {
    Listener inner{"inner"}, after{"after"}, bad{"bad"};
    struct Outer {
        void Hear(const std::any&) {
            heard.push_back("outer-begin");
            // This returns after inner has finished, so inner's entry lies between the two of
            // outer. Nothing is put off until the outer publish ends.
            MsgManager::Invoke(MsgManagerType::FORGIVENESS_PUNISHMENT, 1);
            heard.push_back("outer-end");
        }
    } outer;
    MsgManager::Add(MsgManagerType::TriggerDevilRole, &outer, &Outer::Hear);
    MsgManager::Add(MsgManagerType::FORGIVENESS_PUNISHMENT, &inner, &Listener::Hear);
    MsgManager::Invoke(MsgManagerType::TriggerDevilRole);
    EXPECT_EQ(heard, (std::vector<std::string>{"outer-begin", "inner:1", "outer-end"}));

    heard.clear();
    MsgManager::Add(MsgManagerType::ChangeSky, &bad, &Listener::Throws);
    MsgManager::Add(MsgManagerType::ChangeSky, &after, &Listener::Hear);
    // The exception passes through Invoke to the publisher. after was added behind bad, so its
    // turn does not come.
    EXPECT_THROW(MsgManager::Invoke(MsgManagerType::ChangeSky, 1), std::runtime_error);
    EXPECT_TRUE(heard.empty()) << "listeners after a failing one are not called";
    // A publisher that sends the wrong type fails in the listener's cast.
    heard.clear();
    // The inner listener of the nested part is still subscribed to this id and casts to int, so
    // the string makes it throw.
    EXPECT_THROW(MsgManager::Invoke(MsgManagerType::FORGIVENESS_PUNISHMENT, std::string("x")), std::bad_any_cast);
}

}  // namespace
