#pragma once
// Runs the real `destiny` command headless in a scratch folder and reads back its report and
// its output.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace e2e {

namespace fs = std::filesystem;

struct GameRun {
    int exitCode = -1;
    nlohmann::json report;
    std::string output;
};

inline fs::path TempDir(const std::string& tag) {
    fs::path dir = fs::temp_directory_path() / ("destiny-e2e-" + tag + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

inline GameRun RunGame(const std::string& flags, const fs::path& dir) {
    fs::path reportPath = dir / "report.json";
    fs::path outPath = dir / "output.txt";
    std::string command = std::string("'") + DESTINY_BINARY + "' --headless --data-dir '" + (dir / "data").string() +
                          "' --report '" + reportPath.string() + "' " + flags + " > '" + outPath.string() + "' 2>&1";
    GameRun run;
    int status = std::system(command.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream out(outPath);
    run.output.assign(std::istreambuf_iterator<char>(out), {});
    std::ifstream in(reportPath);
    if (in) run.report = nlohmann::json::parse(in, nullptr, false);
    return run;
}

// The command as a player starts it, without --headless, under `environment` (for example
// "env -u DISPLAY"); the output only.
inline GameRun RunWindowed(const std::string& environment, const std::string& flags, const fs::path& dir) {
    fs::path outPath = dir / "output.txt";
    std::string command = environment + " '" + DESTINY_BINARY + "' --data-dir '" + (dir / "data").string() + "' " +
                          flags + " > '" + outPath.string() + "' 2>&1";
    GameRun run;
    int status = std::system(command.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream out(outPath);
    run.output.assign(std::istreambuf_iterator<char>(out), {});
    return run;
}

// The data folder's events.jsonl as one string.
// The stored preferences as key -> value, whatever the store's file layout: one sealed line a
// value, or the older whole-file object.
inline nlohmann::json ReadPrefValues(const fs::path& dir) {
    nlohmann::json values = nlohmann::json::object();
    std::ifstream in(dir / "data" / "prefs.json");
    std::string line;
    while (std::getline(in, line)) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_object()) continue;
        if (j.contains("key") && j.contains("value")) values[j["key"].get<std::string>()] = j["value"];
        if (j.contains("values") && j["values"].is_object())
            for (auto& [k, v] : j["values"].items()) values[k] = v.value("value", nlohmann::json());
    }
    return values;
}

inline std::string ReadEvents(const fs::path& dir) {
    std::ifstream events(dir / "data" / "events.jsonl");
    return std::string((std::istreambuf_iterator<char>(events)), {});
}

}  // namespace e2e
