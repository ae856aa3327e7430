#include "engine/resources/Resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

namespace detail {

bool IsSafeResourceName(std::string_view path) {
    if (path.empty()) return false;
    if (path.front() == '/') return false;
    // "C:\x", "C:x" and "C:/x" all leave the root on Windows; a drive is never a resource name.
    if (path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == ':') return false;
    for (unsigned char c : path) {
        if (c < 0x20 || c == 0x7F || c == '\\') return false;
    }
    // No ".." segment anywhere: "a/../../x" walks out of the root.
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

void LogRegistryRejected(std::string_view kind, std::string_view path, std::string_view why) {
    Log::Errorf("resources: refused to register ", kind, " \"", path, "\" (", why, ")");
}

void LogRegistryReplaced(std::string_view kind, std::string_view path) {
    Log::Warningf("resources: ", kind, " \"", path,
                  "\" registered twice; the later one replaces it");
}

}  // namespace detail

Resources::Resources(std::string rootDir) : rootDir_(std::move(rootDir)) {}

Resources::~Resources() = default;

bool Resources::IsSafeName(std::string_view path) { return detail::IsSafeResourceName(path); }

std::optional<std::string> Resources::LoadText(const std::string& path) {
    if (!IsSafeName(path)) return std::nullopt;
    if (auto it = textCache_.find(path); it != textCache_.end()) return it->second;
    auto text = ReadFromDisk(path);
    textCache_.emplace(path, text);
    return text;
}

std::optional<std::string> Resources::ReadFromDisk(const std::string& path) const {
    if (rootDir_.empty()) return std::nullopt;
    // Designers name text resources without an extension; the exact name comes last so that
    // "EndData" finds "EndData.json" even when a stray "EndData" file sits beside it.
    const fs::path root(rootDir_);
    const fs::path relative(path);  // narrow paths are UTF-8 bytes on Linux and Android
    for (const char* ext : {".json", ".txt", ""}) {
        fs::path candidate = root / relative;
        candidate += ext;
        std::error_code ec;
        if (!fs::is_regular_file(candidate, ec)) continue;
        std::ifstream in(candidate, std::ios::binary);
        if (!in) {
            Log::Warningf("resources: cannot open ", candidate.string());
            continue;
        }
        std::ostringstream buf;
        buf << in.rdbuf();
        if (in.bad()) {
            Log::Warningf("resources: cannot read ", candidate.string());
            continue;
        }
        return std::move(buf).str();
    }
    return std::nullopt;
}

void Resources::RegisterPrefab(const std::string& path, std::function<GameObject*()> build) {
    auto prefab = std::make_shared<Prefab>();
    prefab->path = path;
    prefab->build = std::move(build);
    prefabs.Register(path, std::move(prefab));
}

}  // namespace engine
