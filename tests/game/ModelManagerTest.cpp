// The model registry and the singleton.
#include <gtest/gtest.h>

#include <stdexcept>

#include "game/build/BuildDataModel.h"
#include "game/frame/ModelManager.h"
#include "game/frame/Singleton.h"
#include "game/player/GameDataModel.h"
#include "game/player/PlayerModel.h"
#include "support/EngineFixture.h"

namespace {

// Adds nothing of its own; the base gives the tests an engine and the log from which they read the
// errors.
class ModelManagerTest : public testing_support::EngineTest {};

// Derives from the model base but is not among the types that Register creates, so a lookup of it
// has to come back empty.
class NotAModel : public game::ModelBase {};

TEST_F(ModelManagerTest, GetModelRegistersEverythingOnceAndAlwaysGivesTheSameObject) {
    // Nothing has called Register yet: the first lookup does it for the three models together,
    // which is why the other two are found below.
    auto* player = game::ModelManager::GetModel<game::PlayerModel>();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(game::ModelManager::isRegister());
    EXPECT_EQ(game::ModelManager::GetModel<game::PlayerModel>(), player);
    EXPECT_NE(game::ModelManager::GetModel<game::GameDataModel>(), nullptr);
    EXPECT_NE(game::ModelManager::GetModel<game::BuildDataModel>(), nullptr);
    EXPECT_TRUE(log_->Errors().empty());

    // The start-up object's own Register afterwards only reports three duplicates.
    game::ModelManager::Register();
    auto errors = log_->Errors();
    ASSERT_EQ(errors.size(), 3u);
    // The errors come in the order of registration, one for each of the three models, and carry
    // the type's name.
    EXPECT_EQ(errors[0], "game::PlayerModel数据模型重复注册！");
    EXPECT_EQ(errors[1], "game::GameDataModel数据模型重复注册！");
    EXPECT_EQ(errors[2], "game::BuildDataModel数据模型重复注册！");
    // A refused duplicate leaves the first object in place, so pointers that callers already hold,
    // and the data behind them, stay good.
    EXPECT_EQ(game::ModelManager::GetModel<game::PlayerModel>(), player);
}

TEST_F(ModelManagerTest, AnUnregisteredTypeIsLoggedAndGivesNothing) {
    EXPECT_EQ(game::ModelManager::GetModel<NotAModel>(), nullptr);
    auto errors = log_->Errors();
    ASSERT_EQ(errors.size(), 1u);
    // Looks for a part of the message because the text put in front of the name for a type in an
    // unnamed namespace depends on the compiler.
    EXPECT_NE(errors[0].find("NotAModel数据模型未注册！"), std::string::npos);
}

// Counts the attempt before it throws, so a failed construction is counted too.
struct Flaky {
    static inline int attempts = 0;
    Flaky() {
        if (++attempts == 1) throw std::runtime_error("first try fails");
    }
};

TEST(SingletonTest, AFailedConstructionLeavesNoInstanceAndTheNextCallTriesAgain) {
    EXPECT_THROW(game::Singleton<Flaky>::Instance(), std::runtime_error);
    // The exception has left the singleton empty rather than half made, which is what lets the
    // next Instance() try again.
    EXPECT_FALSE(game::Singleton<Flaky>::HasInstance());
    Flaky& made = game::Singleton<Flaky>::Instance();
    EXPECT_EQ(&made, &game::Singleton<Flaky>::Instance());
    // One failed and one successful construction. The second Instance() call in the line above
    // gave back the existing object without building another.
    EXPECT_EQ(Flaky::attempts, 2);
    game::Singleton<Flaky>::ResetInstance();
}

}  // namespace
