#pragma once
// Small services every tap handler and the tools use: the pointer-over-UI test and folder
// operations.
#include <string>

namespace game {

class ManagementTool {
public:
    enum class FilePath { customPath = 0, dataPath = 1, persistentDataPath = 2, streamingAssetsPath = 3 };

    // False only for a real touch that is not over the UI: with no touch, every tap counts as
    // over the UI.
    static bool IsPointerOverGameObject();
    // The first-touch rule of the level screen, shared by every reaction to the first touch
    // (the top bar's level start, the heart meter, the side menu, the role card, the run): the
    // screen itself is touched while a finger is on it outside the UI with a press that also
    // began outside the UI. A press that began on a button stays the button's until it is let
    // go, wherever it is dragged, so the level is either untouched or started all at once.
    static bool IsScreenTouched();

    // Opens a folder in the system's file browser.
    static void OpenDirectory(FilePath filePath, const std::string& path);
    // Opens `path` only if it is not empty and the folder exists.
    static void OpenDirectory(const std::string& path);
    // Copies a folder tree; existing files and ".meta" files are left alone. A failure stops
    // the copy and is logged.
    static void CopyDirectory(const std::string& sourceDirPath, const std::string& SaveDirPath);
    // Deletes the folder with everything in it, if it exists.
    static void DeleteDirectory(const std::string& path);

    // The folders behind FilePath on this platform.
    static std::string FolderFor(FilePath filePath, const std::string& customPath);
};

}  // namespace game
