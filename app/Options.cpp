/*
 * Turns the command line into an Options value. ParseOptions walks the arguments, separates a
 * value written as --flag=value, and hands the text to a parser for its kind. Those parsers reject
 * input by throwing std::invalid_argument, which ParseOptions catches in one place and returns as
 * nullopt with a message. Rules that span several flags, and defaults that depend on what was
 * given, are applied after the loop, so the order of the flags does not matter to them.
 */
#include "app/Options.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace app {
namespace {

// Reads a decimal number for the flag named in the error message. std::stod stops at the first
// character it cannot use, so `used` tells how much of the text was really a number.
double ParseNumber(const std::string& flag, const std::string& text) {
    size_t used = 0;
    double v = 0;
    try {
        v = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // "5s" uses one character of two and is refused. Writing the range test as !(v >= 0) refuses
    // NaN too, since NaN fails every comparison; infinity passes and is left to the callers' own
    // limits.
    if (used != text.size() || !(v >= 0)) throw std::invalid_argument(flag + " needs a number of 0 or more, not '" + text + "'");
    return v;
}

// A count or a seed: a whole number no larger than `largest` (a cast of anything larger, or of
// "inf", is undefined and ran a `--frames inf` run for no frames at all).
double ParseWhole(const std::string& flag, const std::string& text, double largest) {
    double v = ParseNumber(flag, text);
    // Infinity equals its own floor, so it is the comparison with `largest` that stops it; 2.5
    // fails the first test because its floor is 2.
    if (v != std::floor(v) || v > largest)
        throw std::invalid_argument(flag + " needs a whole number from 0 to " + std::to_string(static_cast<std::uint64_t>(largest)) +
                                    ", not '" + text + "'");
    return v;
}

// Splits at the first x, so in "540x960x2" the height part is "960x2" and is refused for its
// letter.
void ParseSize(const std::string& text, Options& o) {
    auto x = text.find_first_of("xX");
    auto bad = [&] { return std::invalid_argument("--size needs WIDTHxHEIGHT in pixels, not '" + text + "'"); };
    if (x == std::string::npos) throw bad();
    std::string w = text.substr(0, x), h = text.substr(x + 1);
    auto whole = [&](const std::string& part) {
        // Digits only, and five at most, keeps signs and spaces out and the value at 99999 or
        // less, so std::stoi cannot overflow or throw.
        if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos || part.size() > 5) throw bad();
        return std::stoi(part);
    };
    o.width = whole(w);
    o.height = whole(h);
    if (o.width < 16 || o.height < 16) throw std::invalid_argument("--size must be at least 16x16");
    // Width and height have defaults, so this flag is the only way to tell a size that was asked
    // for from the default one.
    o.sizeGiven = true;
}

ScreenshotRequest ParseScreenshot(const std::string& text) {
    ScreenshotRequest r;
    r.path = text;
    // The last '@' followed by a number is the time; other '@'s belong to the path.
    if (auto at = text.rfind('@'); at != std::string::npos && at + 1 < text.size()) {
        std::string when = text.substr(at + 1);
        if (when.find_first_not_of("0123456789.") == std::string::npos) {
            r.path = text.substr(0, at);
            r.seconds = ParseNumber("--screenshot", when);
        }
    }
    // Reached by an empty argument and also by "@3", where the whole text is the time.
    if (r.path.empty()) throw std::invalid_argument("--screenshot needs a file name");
    return r;
}

// "4+1.5" means a loss at 4 seconds lasting 1.5. Without a plus, substr takes the whole text as
// the time and the duration keeps the default of its struct.
ContextLossRequest ParseContextLoss(const std::string& text) {
    ContextLossRequest r;
    auto plus = text.find('+');
    r.seconds = ParseNumber("--lose-context", text.substr(0, plus));
    if (plus != std::string::npos) r.duration = ParseNumber("--lose-context", text.substr(plus + 1));
    return r;
}

TapRequest ParseTap(const std::string& text) {
    auto bad = [&] { return std::invalid_argument("--tap needs X,Y@SECONDS with X and Y from 0 to 1, not '" + text + "'"); };
    auto comma = text.find(','), at = text.rfind('@');
    // The comma must come before the last '@', or the substr lengths below would be computed from
    // positions in the wrong order.
    if (comma == std::string::npos || at == std::string::npos || at < comma) throw bad();
    TapRequest t;
    try {
        double x = ParseNumber("--tap", text.substr(0, comma));
        double y = ParseNumber("--tap", text.substr(comma + 1, at - comma - 1));
        t.seconds = ParseNumber("--tap", text.substr(at + 1));
        // ParseNumber has already refused negative values, so only the upper end of the 0 to 1
        // range is left to test.
        if (x > 1 || y > 1) throw bad();
        t.x = static_cast<float>(x);
        t.y = static_cast<float>(y);
    } catch (const std::invalid_argument&) {
        // Replaces ParseNumber's message, which quotes just one part, with one that shows the full
        // form and the whole argument.
        throw bad();
    }
    return t;
}

// Cuts "0.1,0.5>0.9,0.5@2+0.4" at the arrow and the last '@' into two points and a time, here a
// drag starting at 2 seconds and lasting 0.4. Each fault ends in the same message, whichever part
// it lies in.
DragRequest ParseDrag(const std::string& text) {
    auto bad = [&] {
        return std::invalid_argument("--drag needs X1,Y1>X2,Y2@SECONDS[+DURATION] with X and Y from 0 to 1, not '" + text + "'");
    };
    auto arrow = text.find('>'), at = text.rfind('@');
    if (arrow == std::string::npos || at == std::string::npos || at < arrow) throw bad();
    auto point = [&](const std::string& part, float& x, float& y) {
        auto comma = part.find(',');
        if (comma == std::string::npos) throw bad();
        double px = ParseNumber("--drag", part.substr(0, comma));
        double py = ParseNumber("--drag", part.substr(comma + 1));
        if (px > 1 || py > 1) throw bad();
        x = static_cast<float>(px);
        y = static_cast<float>(py);
    };
    DragRequest d;
    try {
        point(text.substr(0, arrow), d.x1, d.y1);
        point(text.substr(arrow + 1, at - arrow - 1), d.x2, d.y2);
        std::string when = text.substr(at + 1);
        // The duration is cut off first because ParseNumber accepts nothing after the number:
        // "2+0.4" has to become "2" before it is read as the time.
        if (auto plus = when.find('+'); plus != std::string::npos) {
            d.duration = ParseNumber("--drag", when.substr(plus + 1));
            when = when.substr(0, plus);
            // ParseNumber allows 0, but a drag has to take some time. Leaving the duration out is
            // fine and keeps the struct's default.
            if (d.duration <= 0) throw bad();
        }
        d.seconds = ParseNumber("--drag", when);
    } catch (const std::invalid_argument&) {
        throw bad();
    }
    return d;
}

KeyRequest ParseKey(const std::string& text) {
    auto at = text.rfind('@');
    std::string name = at == std::string::npos ? text : text.substr(0, at);
    auto bad = [&] {
        return std::invalid_argument("--key needs NAME@SECONDS (escape, space, return, tab, backspace, backquote, "
                                     "a letter, a digit, f1..f12, up, down, left, right), not '" + text + "'");
    };
    // The time is required, so both "escape" and "escape@" are refused.
    if (at == std::string::npos || at + 1 == text.size()) throw bad();
    KeyRequest k;
    k.key = KeyFromName(name);
    // KeyFromName answers None for a name it does not know, so None never gets into the key plan.
    if (k.key == engine::KeyCode::None) throw bad();
    try {
        k.seconds = ParseNumber("--key", text.substr(at + 1));
    } catch (const std::invalid_argument&) {
        throw bad();
    }
    return k;
}

PanelRequest ParsePanel(const std::string& text) {
    // The last '@' marks the time, which leaves an earlier one free to be part of the panel's
    // argument.
    const auto at = text.rfind('@');
    if (at == std::string::npos || at + 1 >= text.size())
        throw std::invalid_argument("--panel needs NAME[:ARG]@SECONDS, not '" + text + "'");
    PanelRequest r;
    r.seconds = ParseNumber("--panel", text.substr(at + 1));
    std::string error;
    // The name and argument are checked here, at parse time, so a wrong panel stops the run before
    // it starts rather than at its due time. The reason comes back through `error`.
    auto opening = game::ParsePanelOpening(text.substr(0, at), error);
    if (!opening) throw std::invalid_argument("--panel: " + error);
    r.opening = *opening;
    return r;
}

}  // namespace

// Ignores case and tries three forms in turn: a single character, a name from the table, then f1
// to f12. A lone "f" is therefore the letter, not an unfinished function key.
engine::KeyCode KeyFromName(const std::string& given) {
    using engine::KeyCode;
    std::string name = given;
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    // Keys that type a character are that character's code (see KeyCode.h).
    if (name.size() == 1 && ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9') || name[0] == '`'))
        return static_cast<KeyCode>(name[0]);
    struct Named {
        const char* name;
        KeyCode key;
    };
    // Several names may share a key, as "escape", "esc" and "back" do. Names must be in lower case
    // here, since the input has been lowered before the comparison.
    static const Named kNames[] = {
        {"escape", KeyCode::Escape}, {"esc", KeyCode::Escape},        {"back", KeyCode::Escape},
        {"space", KeyCode::Space},   {"return", KeyCode::Return},     {"enter", KeyCode::Return},
        {"tab", KeyCode::Tab},       {"backspace", KeyCode::Backspace}, {"backquote", KeyCode::BackQuote},
        {"up", KeyCode::UpArrow},    {"down", KeyCode::DownArrow},    {"left", KeyCode::LeftArrow},
        {"right", KeyCode::RightArrow},
    };
    for (const Named& n : kNames)
        if (name == n.name) return n.key;
    // Allows one or two digits after the f, so std::stoi gets a short, purely numeric text.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f' && std::isdigit(static_cast<unsigned char>(name[1])) &&
        name.find_first_not_of("0123456789", 1) == std::string::npos) {
        int n = std::stoi(name.substr(1));
        // Counts up from F1, so "f12" gives F1 + 11; this relies on the function keys having
        // consecutive codes. "f0" and "f13" fall through to None.
        if (n >= 1 && n <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
    }
    return KeyCode::None;
}

// Nothing ties this text to the chain of flags in ParseOptions, so a new flag has to be added in
// both places.
const char* UsageText() {
    return "usage: destiny [--headless] [--seconds S] [--frames N] [--fixed-dt S] [--seed N]\n"
           "               [--data-dir DIR] [--resources DIR] [--report PATH] [--scene NAME]\n"
           "               [--channel NAME] [--size WxH] [--screenshot PATH[@SECONDS]]...\n"
           "               [--level K] [--check-content] [--tap X,Y@SECONDS]... [--key NAME@SECONDS]...\n"
           "               [--drag X1,Y1>X2,Y2@SECONDS[+DURATION]]... [--panel NAME[:ARG]@SECONDS]... [--dev]\n"
           "               [--autoplay[=target|heaven|hell|random]] [--record FILE] [--replay FILE]\n"
           "               [--lose-context SECONDS[+DURATION]]\n";
}

std::string DefaultDataDir() {
#ifdef __EMSCRIPTEN__
    return "/data";  // the page keeps this folder in the browser's IndexedDB (app/web/index.html)
#endif
    // A variable that is set but empty counts as unset; otherwise the folder would land at the
    // root of the file system.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/destiny-run";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/destiny-run";
    // With neither variable to go by, the folder is relative to the working directory.
    return "destiny-run-data";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    try {
        for (size_t i = 0; i < args.size(); ++i) {
            std::string flag = args[i];
            std::string value;
            bool inlineValue = false;
            // Only the first '=' splits, so a value may contain more of them. Arguments that do
            // not start with "--" are left whole.
            if (auto eq = flag.find('='); eq != std::string::npos && flag.rfind("--", 0) == 0) {
                value = flag.substr(eq + 1);
                flag = flag.substr(0, eq);
                inlineValue = true;
            }
            // Gives the inline value or else consumes the following argument by moving `i` on, so
            // each flag must call it just once: a second call would swallow the next flag.
            auto next = [&]() -> std::string {
                if (inlineValue) return value;
                if (i + 1 >= args.size()) throw std::invalid_argument(flag + " needs a value");
                return args[++i];
            };
            // A flag that shapes the run is kept, with its value, for a recording's replay.
            auto kept = [&](std::string v) -> std::string {
                // Flag and value become two separate entries even when given as --flag=value, so
                // the list can be parsed again as arguments. The value is kept before it is
                // checked, which does no harm since a bad one discards all of `o`.
                o.playFlags.push_back(flag);
                o.playFlags.push_back(v);
                return v;
            };
            if (flag == "--headless") o.headless = true;
            else if (flag == "--seconds") o.seconds = ParseNumber(flag, next());
            else if (flag == "--frames") o.frames = static_cast<long>(ParseWhole(flag, next(), 1e15));
            else if (flag == "--fixed-dt") {
                o.fixedDt = ParseNumber(flag, next());
                // ParseNumber lets 0 through, so the open lower end of the range has to be
                // enforced here.
                if (o.fixedDt <= 0 || o.fixedDt > 1) throw std::invalid_argument("--fixed-dt must be in (0, 1]");
            } else if (flag == "--seed") o.seed = static_cast<std::uint32_t>(ParseWhole(flag, next(), 4294967295.0));
            else if (flag == "--data-dir") o.dataDir = next();
            else if (flag == "--resources") o.resourcesDir = next();
            else if (flag == "--report") o.reportPath = next();
            else if (flag == "--scene") o.scene = kept(next());
            else if (flag == "--level") {
                double k = ParseNumber(flag, kept(next()));
                if (k != static_cast<int>(k) || k > 9) throw std::invalid_argument("--level takes a level index from 0 to 9");
                o.level = static_cast<int>(k);
            } else if (flag == "--check-content") o.checkContent = true;
            else if (flag == "--channel") {
                o.channel = kept(next());
                if (o.channel.empty()) throw std::invalid_argument("--channel needs a name");
            }
            else if (flag == "--size") ParseSize(next(), o);
            else if (flag == "--screenshot") o.screenshots.push_back(ParseScreenshot(next()));
            else if (flag == "--tap") o.taps.push_back(ParseTap(next()));
            else if (flag == "--drag") o.drags.push_back(ParseDrag(next()));
            else if (flag == "--key") o.keys.push_back(ParseKey(next()));
            else if (flag == "--lose-context") o.contextLoss = ParseContextLoss(next());
            else if (flag == "--dev") {
                o.dev = true;
                // Stored without `kept`, as this flag has no value to go with it.
                o.playFlags.push_back(flag);
            } else if (flag == "--panel") o.panels.push_back(ParsePanel(kept(next())));
            else if (flag == "--record") {
                o.recordPath = next();
                if (o.recordPath.empty()) throw std::invalid_argument("--record needs a file name");
            } else if (flag == "--replay") {
                o.replayPath = next();
                if (o.replayPath.empty()) throw std::invalid_argument("--replay needs a file name");
            }
            else if (flag == "--autoplay") {
                // The policy is optional, so it is read only from the --autoplay=NAME form and
                // never from the next argument: in "--autoplay heaven" the second word is refused
                // as an unknown flag.
                o.autoplay = AutoplayPolicyFromName(inlineValue ? value : "");
                if (!o.autoplay) throw std::invalid_argument("--autoplay takes target, heaven, hell or random, not '" + value + "'");
            }
            else if (flag == "--help" || flag == "-h") throw std::invalid_argument("");
            else throw std::invalid_argument("unknown flag " + flag);
        }
    } catch (const std::invalid_argument& e) {
        // The text is empty after --help or -h, which throw without a message, so a caller can
        // tell a request for help from a mistake.
        error = e.what();
        return std::nullopt;
    }
    // A replay's input is the recording's; a second source would change the path it follows.
    if (!o.replayPath.empty() && (!o.taps.empty() || !o.drags.empty() || !o.keys.empty() || o.autoplay)) {
        error = "--replay plays the recorded input: it takes no --tap, --drag, --key or --autoplay";
        return std::nullopt;
    }
    if (o.checkContent) o.headless = true;  // a content check needs no window
    // Done last so that the environment is consulted only when no folder was named.
    if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
    return o;
}

}  // namespace app
