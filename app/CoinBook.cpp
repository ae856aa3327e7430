/*
 * Keeps a ledger of coin payments heard over the message manager and renders it as JSON. Opening
 * the book notes the stored balances and subscribes; each payment message then adds to its side's
 * total and is logged with the scene and level current at that moment. The JSON lists builds apart
 * from other offers, between opening balances and those read during the call.
 */
#include "app/CoinBook.h"

#include <any>
#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/runtime/Engine.h"
#include "game/frame/MsgManager.h"
#include "game/player/GameDataModel.h"

namespace app {

CoinPair StoredCoins() {
    return {game::GameDataModel::GetAllCoinCount(true), game::GameDataModel::GetAllCoinCount(false)};
}

CoinBook::~CoinBook() {
    if (open_) game::MsgManager::Remove(game::MsgManagerType::CoinsPaid, this, &CoinBook::Paid);
}

void CoinBook::Open() {
    // A second call must not move the starting balances or subscribe again, which could count
    // payments twice.
    if (open_) return;
    open_ = true;
    start_ = StoredCoins();
    game::MsgManager::Add(game::MsgManagerType::CoinsPaid, this, &CoinBook::Paid);
}

void CoinBook::Paid(const std::any& payment) {
    // The pointer form of any_cast gives null for another type instead of throwing.
    const auto* p = std::any_cast<game::CoinPayment>(&payment);
    if (!p) return;
    paid_.Of(p->angel) += p->coins;
    entries_.push_back({*p, engine::Engine::Get().activeScene().name(), game::GameDataModel::LevelNnmber()});
}

std::string CoinBook::Json() const {
    nlohmann::json offers = nlohmann::json::array(), builds = nlohmann::json::array();
    for (const Entry& e : entries_) {
        const char* side = e.payment.angel ? "angel" : "devil";
        // The sign flips for builds: a payment of -30 coins is listed as price 30.
        if (e.payment.source == game::CoinSource::Build)
            builds.push_back({{"scene", e.scene},
                              {"group", e.payment.group},
                              {"item", e.payment.item},
                              {"price", -e.payment.coins},
                              {"side", side}});
        else
            offers.push_back({{"level", e.level},
                              {"source", game::CoinSourceName(e.payment.source)},
                              {"coins", e.payment.coins},
                              {"side", side}});
    }
    const CoinPair end = StoredCoins();
    nlohmann::json out = {{"offers", offers},
                          {"builds", builds},
                          {"coins",
                           {{"start", {{"angel", start_.angel}, {"devil", start_.devil}}},
                            {"end", {{"angel", end.angel}, {"devil", end.devil}}}}}};
    return engine::DumpJson(out);
}

}  // namespace app
