/*
 * Answers whether a touch belongs to the UI or to the screen, and opens, copies and deletes
 * folders. Both touch tests look at the first touch only and, when in doubt, give the answer that
 * keeps a tap from reaching the game. The folder operations log their failures instead of throwing
 * them at the caller, except that a missing folder is silently ignored when opening or deleting.
 */
#include "game/frame/ManagementTool.h"

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>

#include "engine/runtime/Engine.h"
#include "engine/input/Input.h"
#include "engine/resources/Resources.h"
#include "engine/ui/EventSystem.h"

// POSIX leaves this declaration to the program; it hands our environment on to the spawned
// process.
extern char** environ;

namespace game {
namespace fs = std::filesystem;

bool ManagementTool::IsPointerOverGameObject() {
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events || engine::Input::touchCount() == 0) return true;
    try {
        return events->IsPointerOverGameObject(engine::Input::GetTouch(0).fingerId);
    } catch (const std::exception&) {
        return true;  // a pointer we cannot ask about is treated as over the UI
    }
}

bool ManagementTool::IsScreenTouched() {
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events || engine::Input::touchCount() == 0) return false;
    try {
        const int finger = engine::Input::GetTouch(0).fingerId;
        // Both tests are needed: a finger that pressed a button and slid off it is no longer over
        // the UI, but its press began there, so the result is false.
        return !events->PressBeganOverUi(finger) && !events->IsPointerOverGameObject(finger);
    } catch (const std::exception&) {
        return false;  // as the pointer test: a touch we cannot ask about is not the screen's
    }
}

std::string ManagementTool::FolderFor(FilePath filePath, const std::string& customPath) {
    auto& config = engine::Engine::Get().config();
    switch (filePath) {
        case FilePath::customPath: return customPath;
        case FilePath::dataPath: return fs::current_path().string();
        case FilePath::persistentDataPath: return config.dataDir;
        case FilePath::streamingAssetsPath: return config.resourcesDir;
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return customPath;
}

void ManagementTool::OpenDirectory(FilePath filePath, const std::string& path) {
    OpenDirectory(FolderFor(filePath, path));
}

void ManagementTool::OpenDirectory(const std::string& path) {
    std::error_code ec;
    // The error_code overload reports an unreadable path as no folder instead of throwing.
    if (path.empty() || !fs::is_directory(path, ec)) return;
    // The folder goes to the file browser as one argument, never through a shell, so no
    // folder name can become a command.
    std::string program = "xdg-open";
    // An absolute path starts with a slash, so a folder named like an option, say "-x", is not
    // read as one.
    std::string target = fs::absolute(path, ec).string();
    char* argv[] = {program.data(), target.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    // posix_spawnp returns the error number itself and does not report through errno.
    if (rc != 0) {
        engine::Log::Warning("could not open the folder " + target + " in a file browser");
        return;
    }
    int status = 0;
    waitpid(pid, &status, WNOHANG);  // the browser outlives us; do not wait for it
}

namespace {

// Copies the files of one level, then recurses into its subfolders. Errors are thrown, so one
// failure unwinds every level up to CopyDirectory, and what was copied by then stays.
void CopyTree(const fs::path& source, const std::string& destination) {
    // Does nothing if the folder exists, so copying into an existing tree merges with it.
    fs::create_directories(destination);
    for (const auto& entry : fs::directory_iterator(source)) {
        if (!entry.is_regular_file() || entry.path().extension() == ".meta") continue;
        fs::path target = fs::path(destination + "/" + entry.path().filename().string());
        if (fs::exists(target)) continue;  // never overwrite what is already there
        fs::copy_file(entry.path(), target);
    }
    for (const auto& entry : fs::directory_iterator(source))
        if (entry.is_directory()) CopyTree(entry.path(), destination + "/" + entry.path().filename().string());
}

}  // namespace

void ManagementTool::CopyDirectory(const std::string& sourceDirPath, const std::string& SaveDirPath) {
    try {
        CopyTree(sourceDirPath, SaveDirPath);
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
    }
}

void ManagementTool::DeleteDirectory(const std::string& path) {
    std::error_code ec;
    // Also returns when the path names a plain file, which is left in place.
    if (!fs::is_directory(path, ec)) return;
    fs::remove_all(path, ec);
    if (ec) engine::Log::Error("could not delete " + path + ": " + ec.message());
}

}  // namespace game
