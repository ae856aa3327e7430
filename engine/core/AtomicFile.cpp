/*
 * Writes, replaces and sets aside whole files through POSIX calls, handing failures back as errno
 * values or short messages. WriteNewFile does the writing for both the atomic replace and the
 * copying form of KeepAside, so both get its refusal to open an existing name and its removal of a
 * partial file. The one thing remembered between calls is the counter behind temporary names.
 */
#include "engine/core/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <optional>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;
constexpr const char* kTempMarker = ".tmp-";
constexpr const char* kDamagedMarker = ".damaged-";

std::string ErrnoText(int err) { return std::strerror(err); }

// One write may take fewer bytes than asked, so it loops over the rest and retries when a signal
// interrupts. On false, errno still holds the reason and must be read before another call changes
// it.
bool WriteAll(int fd, const std::string& bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

bool PathExists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

int WriteNewFile(const std::string& path, const std::string& bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    // Returns before the unlink below, so a file that already existed is not deleted.
    if (fd < 0) return errno;
    int err = 0;
    if (!WriteAll(fd, bytes)) err = errno;
    if (!err && ::fsync(fd) != 0) err = errno;
    // The descriptor is closed even after a failure, but a close error never hides an earlier one.
    if (::close(fd) != 0 && !err) err = errno;
    if (err) ::unlink(path.c_str());
    return err;
}

void SyncFolder(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string WriteFileAtomically(const std::string& path, const std::string& text) {
    static std::atomic<unsigned> counter{0};
    const fs::path target(path);
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    if (ec) return "cannot create the folder " + target.parent_path().string() + ": " + ec.message();

    // The process id keeps processes apart and the counter keeps calls within one apart: process
    // 412's first call for "a.json" uses "a.json.tmp-412-0".
    const std::string temp =
        path + kTempMarker + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    if (int err = WriteNewFile(temp, text)) return "writing " + temp + ": " + ErrnoText(err);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        // Saved first, because unlink may overwrite errno.
        int err = errno;
        ::unlink(temp.c_str());
        return "replacing the file: " + ErrnoText(err);
    }
    SyncFolder(target.parent_path().string());
    return {};
}

// Keeps a damaged file for a human to look at: "prefs.json.damaged-YYYYMMDD-HHMMSS" (UTC),
// then "-2", "-3"... so that an older kept file is never replaced.
// With `bytes` it writes a copy; without, it renames the file itself.
// Returns the name used, or nullopt (and `err`) when nothing could be kept.
std::optional<std::string> KeepAside(const std::string& file, const std::string* bytes, int& err) {
    const std::string base = file + kDamagedMarker + UtcStamp();
    err = 0;
    for (int n = 1; n < 1000; ++n) {
        std::string name = n == 1 ? base : base + "-" + std::to_string(n);
        if (bytes) {
            err = WriteNewFile(name, *bytes);
            if (err == EEXIST) continue;
            if (err) return std::nullopt;
            return name;
        }
        // A rename silently replaces its target, so the name is probed first; lstat also counts a
        // dangling link as taken.
        if (PathExists(name)) continue;
        if (::rename(file.c_str(), name.c_str()) != 0) {
            err = errno;
            return std::nullopt;
        }
        return name;
    }
    err = EEXIST;
    return std::nullopt;
}

void MakeParentFolders(const std::string& path) {
    const fs::path target(path);
    std::error_code ec;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
}

}  // namespace engine
