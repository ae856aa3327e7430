#pragma once
// The report's coin books: the stored balances at the start and at the end of the run, and
// every payment into or out of them that is no level's gain or win reward (the "offers" of the
// gift box and the slot machine, the "builds" of the build scenes). With the levels' saved
// coins they add up:  end = start + Σ levels' saved coins + Σ offers' coins − Σ builds' prices.
#include <any>
#include <string>
#include <vector>

#include "game/player/CoinPayment.h"

namespace app {

struct CoinPair {
    int angel = 0, devil = 0;
    int& Of(bool angelSide) { return angelSide ? angel : devil; }
};

class CoinBook {
public:
    CoinBook() = default;
    ~CoinBook();
    CoinBook(const CoinBook&) = delete;
    CoinBook& operator=(const CoinBook&) = delete;

    // Once the models are up: notes the stored balances and starts listening for payments.
    void Open();
    bool open() const { return open_; }
    // All payments so far, signed, per side: what they changed the stored balances by.
    const CoinPair& paid() const { return paid_; }
    // The "offers", "builds" and "coins" blocks as a JSON object text; "end" is read now.
    std::string Json() const;

private:
    void Paid(const std::any& payment);
    struct Entry {
        game::CoinPayment payment;
        std::string scene;
        int level = 0;
    };
    bool open_ = false;
    CoinPair start_, paid_;
    std::vector<Entry> entries_;
};

// The stored balances (not the ones in memory).
CoinPair StoredCoins();

}  // namespace app
