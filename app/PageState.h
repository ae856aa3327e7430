#pragma once
// The web page's read-only view of the running game, for the browser test
// (scripts/web-smoke.py): `_destiny_state()` on the page returns, as JSON text, the run report
// as it stands now (the same as `--report` writes at exit), the game screen's size, the
// player's current level, the buttons a player can press now with their centres, and, while the runner runs, where it
// stands across the road and where the player bot would steer it. Reading it changes nothing
// in the game. The desktop build keeps the same calls and exports nothing.
namespace engine { class Engine; }

namespace app {

class RunReport;

// From now on the page's view reads this report and this engine (both outlive the page's loop).
void SharePageState(const RunReport& report, engine::Engine& engine);

// The view's text now; empty before SharePageState.
const char* PageStateJson();

}  // namespace app
