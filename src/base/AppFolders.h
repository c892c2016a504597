#pragma once
// Where vella's own files go on this system: the folder of the running
// executable, the folder log.txt is tried in first, and the user's folders
// for a log or saves that cannot go there. Every path is UTF-8; the system's
// form of each lives in AppFoldersPosix.cpp and AppFoldersWindows.cpp.

#include <string>

namespace democore {

// The running executable, and the folder that holds it; empty when unknown.
std::string executablePath();
std::string executableFolder();

// The folder log.txt is opened in first: the current directory ("") where
// the program is started from a shell, the executable's folder on Windows,
// where a double-click starts it wherever the viewer unpacked it.
std::string firstLogFolder();

// vella's folder for a log that cannot go to the first folder
// ($XDG_STATE_HOME/vella, %APPDATA%\vella); empty when unknown.
std::string userStateFolder();

// vella's folder for the user's saves when data/ is not writable
// ($XDG_DATA_HOME/vella, %APPDATA%\vella); empty when unknown.
std::string userDataFolder();

// True when files can be created in the folder ("" is the current one).
bool isWritableFolder(const std::string& folder);

}  // namespace democore
