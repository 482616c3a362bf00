// Symbolic links: the batch run puts the installed tools into WorkFolder
// under the names the conversion runs them by.
#pragma once

#include <string>

// Creates `linkPath` as a symbolic link to `target`, replacing a file or a
// link already there (never a folder). False when it cannot be made. On
// Windows, where links need a privilege, `linkPath` becomes a copy.
bool CreateSymbolicLink(const std::string& target, const std::string& linkPath);

// The target a symbolic link names, as stored; empty when `linkPath` is not
// a link (always on Windows).
std::string ReadSymbolicLink(const std::string& linkPath);
