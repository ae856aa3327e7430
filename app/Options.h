#pragma once
// The command line of `destiny`.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    std::optional<double> seconds;
    std::optional<long> frames;
    double fixedDt = 1.0 / 60.0;
    std::uint32_t seed = 12345;
    std::string dataDir;
    std::string resourcesDir;
    std::string reportPath;
    std::string scene;  // start in this scene instead of the first one (development)
    std::string channel = "desktop";  // the store channel the desktop SDK reports
};

// Parses argv; on a bad flag returns nullopt and writes why into `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string DefaultDataDir();
const char* UsageText();

}  // namespace app
