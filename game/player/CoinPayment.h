#pragma once
// What the bus's CoinsPaid carries: coins that went into or out of a stored balance outside a
// level's own gains and the win panel's reward. Sent after the balance is stored, so a listener
// can keep books that add up against the saved data.
namespace game {

enum class CoinSource { GiftBox, SlotMachine, Build };

constexpr const char* CoinSourceName(CoinSource source) {
    switch (source) {
        case CoinSource::GiftBox: return "gift_box";
        case CoinSource::SlotMachine: return "slot_machine";
        case CoinSource::Build: return "build";
    }
    return "?";
}

struct CoinPayment {
    CoinSource source = CoinSource::GiftBox;
    bool angel = true;  // which balance: angel coins, else devil coins
    int coins = 0;      // added to the balance; a build's price is taken off it
    // Of a build: the upgrade group and the item's index in it.
    int group = -1;
    int item = -1;
};

}  // namespace game
