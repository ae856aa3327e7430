/*
 * Gathers the clip names in one place, so that users such as AudioMrg and ButtonSound share a
 * constant instead of retyping a string.
 */
#pragma once
// Where each of the game's sounds lives among the resources: the clip's name is its path.
#include <string>

namespace game {

class AudioClipPath {
public:
    // AudioMrg passes these strings unchanged to the clip lookup, so a value has to match its
    // resource exactly; a mistyped one shows up as silence. Being inline, they can sit in a header
    // that many sources include and still be one object each.
    static inline const std::string bgm = "bgm";
    static inline const std::string click_btn = "click_btn";
    static inline const std::string build_btn = "build_btn";
    static inline const std::string skin_select = "skin_select";
    static inline const std::string game_door_angle = "game_door_angle";
    static inline const std::string game_door_devil = "game_door_devil";
    static inline const std::string game_angle = "game_angle";
    static inline const std::string game_devil = "game_devil";
    static inline const std::string game_reward = "game_reward";
    static inline const std::string game_opendoor = "game_opendoor";
    static inline const std::string game_heaven = "game_heaven";
    static inline const std::string game_hell = "game_hell";
    static inline const std::string new_skin = "new_skin";
    static inline const std::string coin_angle = "coin_angle";
    static inline const std::string coin_devil = "coin_devil";
    static inline const std::string game_be_angle = "game_be_angle";
    static inline const std::string game_be_devil = "game_be_devil";
};

}  // namespace game
