#include "fuzz/Readers.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <stdexcept>

#include "app/Recording.h"
#include "engine/core/JsonText.h"
#include "engine/prefs/Prefs.h"
#include "game/build/BuildDataModel.h"
#include "game/build/BuildSceneData.h"
#include "game/level/GameSceneData.h"
#include "game/player/PlayerRoleModel.h"

namespace fuzz {
namespace {

using game::DataFileError;

// Runs `read`; an exception other than DataFileError is a fault of the reader.
template <class F>
std::string Guard(F&& read) {
    try {
        return read();
    } catch (const DataFileError&) {
        return {};  // refused as a damaged file: what a reader should do
    } catch (const std::exception& e) {
        return std::string("escaped the reader: ") + e.what();
    }
}

// Parse, write, parse again: the same record.
template <class T>
std::string RoundTrip(std::string_view text) {
    return Guard([&] {
        const T read = T::Parse(text, "fuzz");
        const T again = T::Parse(read.Dump(), "fuzz again");
        return read == again ? std::string() : std::string("does not read back as written");
    });
}

std::string RoleTable(std::string_view text) {
    return Guard([&] {
        const auto roles = game::PlayerRoleModel::ParseRoleTable(text, "fuzz");
        game::OrderedJson written = game::OrderedJson::array();
        for (const auto& role : roles) written.push_back(role.ToJson());
        const auto again = game::PlayerRoleModel::ParseRoleTable(engine::DumpJson(written, 2), "fuzz again");
        return roles == again ? std::string() : std::string("does not read back as written");
    });
}

// The player's copy: whatever part of it reads must be written and read back whole.
std::string BuildCopy(std::string_view text) {
    return Guard([&] {
        auto decoded = game::BuildDataModel::DecodeCopy(text, nullptr, "fuzz");
        if (!decoded.problem.empty()) return std::string();
        const std::string written = game::BuildDataModel::EncodeCopy(decoded.data);
        auto again = game::BuildDataModel::DecodeCopy(written, nullptr, "fuzz again");
        if (!again.problem.empty() || !again.lost.empty()) return "its own writing does not read: " + again.problem;
        return again.data == decoded.data ? std::string() : std::string("does not read back as written");
    });
}

// Every line that ends in "}" sealed afresh (an old seal taken off first): the fuzzer cannot
// forge a check, so without this it would never get past the line checks into the decoding.
std::string Sealed(std::string_view text) {
    constexpr size_t kSealSize = 18;  // ,"crc":"xxxxxxxx"}
    std::string out;
    for (size_t at = 0; at <= text.size();) {
        size_t end = std::min(text.find('\n', at), text.size());
        std::string line(text.substr(at, end - at));
        at = end + 1;
        if (engine::LooksSealed(line)) line = line.substr(0, line.size() - kSealSize) + "}";
        if (line.size() >= 2 && line.back() == '}') {
            line.pop_back();
            char crc[9];
            std::snprintf(crc, sizeof crc, "%08x", static_cast<unsigned>(engine::Crc32(line)));
            line += std::string(",\"crc\":\"") + crc + "\"}";
        }
        out += line;
        out += '\n';
    }
    return out;
}

std::string ShippedBuild(std::string_view text) { return RoundTrip<game::BuildSceneData>(text); }

std::string Preferences(std::string_view text) {
    return Guard([&] {
        engine::Prefs::Decoded decoded = engine::Prefs::Decode(text);
        if (!decoded.wholeFileProblem.empty() && !decoded.values.empty())
            return std::string("values read from a file refused as a whole");
        return std::string();
    });
}

// An input recording: what it reads has its frames in order, each once, before its end, and a
// file it could not read to the end says where.
std::string InputRecording(std::string_view text) {
    return Guard([&] {
        std::string error;
        auto recording = app::ParseRecording(text, "fuzz", error);
        if (!recording) return error.empty() ? std::string("refused without saying why") : std::string();
        long last = -1;
        for (const auto& f : recording->frames) {
            if (f.frame <= last) return std::string("frames out of order");
            last = f.frame;
        }
        if (recording->end && *recording->end <= last) return std::string("ends before its last frame");
        if (!recording->end && recording->problem.empty()) return std::string("cut short without saying so");
        return std::string();
    });
}

}  // namespace

const std::vector<Reader>& Readers() {
    static const std::vector<Reader> readers = {
        {"level", &RoundTrip<game::GameSceneData>},
        {"role_table", &RoleTable},
        {"end_wings", &RoundTrip<game::EndGameData>},
        {"build_data", &ShippedBuild},
        {"build_copy", &BuildCopy},
        {"prefs", &Preferences},
        {"build_copy_sealed", [](std::string_view text) { return BuildCopy(Sealed(text)); }},
        {"prefs_sealed", [](std::string_view text) { return Preferences(Sealed(text)); }},
        {"recording", &InputRecording},
    };
    return readers;
}

const Reader& ReaderNamed(std::string_view name) {
    for (const Reader& r : Readers())
        if (name == r.name) return r;
    throw std::out_of_range("no reader named " + std::string(name));
}

}  // namespace fuzz
