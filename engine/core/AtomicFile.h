#pragma once
// Replacing a file so that a crash at any moment leaves either the old file or the new one,
// whole: the text goes to a temporary file beside it, is flushed to the disk, and is renamed
// over the old one.
#include <optional>
#include <string>

namespace engine {

// Writes `text` to `path` (creating its folder) in one step. Returns an empty string, or what
// went wrong; on failure the old file is untouched and no temporary file is left. Temporary
// files are named `path` + ".tmp-" + a unique suffix.
std::string WriteFileAtomically(const std::string& path, const std::string& text);

// Creates `path` (failing if it exists) holding `bytes`, flushed to the disk. Returns 0 or the
// errno of the step that failed; a half-written file is removed.
int WriteNewFile(const std::string& path, const std::string& bytes);
// Makes the folders `path` goes into when they are not there yet. Best effort: the write that
// follows says what went wrong, naming the file.
void MakeParentFolders(const std::string& path);
// Makes a rename inside `dir` survive a power cut; not every file system allows it, so best effort.
void SyncFolder(const std::string& dir);

// Keeps a damaged file for a human to look at: "<file>.damaged-YYYYMMDD-HHMMSS" (UTC), then
// "-2", "-3"... so that an older kept file is never replaced. With `bytes` it writes a copy;
// without, it renames the file itself. Returns the name used, or nullopt (and `err`; EEXIST
// when every name is taken) when nothing could be kept.
std::optional<std::string> KeepAside(const std::string& file, const std::string* bytes, int& err);

}  // namespace engine
