#pragma once
// The report's "levels": every level played in the run, one entry each, as the player saw it
// end: the level-win panel's verdict (or the game-over panel's), the fraction and the coins of
// the level, the reward multiple, the coins the win panel paid, the coins its end added to the
// stored balances and the scene loaded after it.
#include <optional>
#include <string>
#include <vector>

#include "app/CoinBook.h"

namespace engine { class Engine; }

namespace app {

struct LevelEntry {
    int level = 0;
    std::string file, role;
    std::string result;   // "win": the destiny is the role's target; "fail": it is not, or the runner fell
    std::string destiny;  // "heaven" or "hell"; empty after a fall
    int fraction = 0;
    int angelCoins = 0, devilCoins = 0;  // gained in the level
    int multiple = 0;
    int reward = 0;  // coins the win panel added to the stored balance of the destiny's side
    CoinPair saved;  // what the level's end added to the stored balances: gains and reward, or nothing
    std::string nextScene;
    double seconds = 0;  // game seconds from the level scene's start to the panel
    // While the entry waits for the next scene: the stored balances and the book's payments
    // when the panel showed.
    bool angelSide = true;
    CoinPair storedBefore, paidBefore;
    bool closed = false;
};

class LevelLog {
public:
    // After each frame; `book` tells the payments that are no level's.
    void Track(engine::Engine& engine, const CoinBook& book);
    const std::vector<LevelEntry>& entries() const { return entries_; }
    // The entries as a JSON array text; a level still open counts what is stored by now.
    std::string Json(const CoinBook& book) const;

private:
    void Close(const std::string& nextScene, const CoinBook& book);
    std::vector<LevelEntry> entries_;
    size_t scenesSeen_ = 0;
    double levelStart_ = 0;
    bool recordedThisLevel_ = false;
};

}  // namespace app
