#pragma once
#include <string>
#include <vector>

namespace game {

// What the run has done so far, for the report and the tests: the doors passed in order,
// the units run and whether the run fell.
struct RunLog {
    struct Door {
        std::string name;   // the chosen door's title
        bool good = false;  // its score is 0 or more
        float time = 0;     // game seconds since the level scene started
    };
    std::vector<Door> doors;
    int startFraction = 0;  // the role's starting score
    float distance = 0;     // units run along the ground plane
    bool failed = false;
    bool ended = false;  // the ending is over and the level-win panel opened
};

}  // namespace game
