// The conversion of one game archive, from unpacking to descriptors.
#pragma once

#include <string>

namespace JarConversion {
// Converts the archive at `path` into a "_new" archive beside it (or in the
// output sub-folder, or in outputFolderOverride) and writes its
// descriptors. True when the new archive was placed and its main descriptor
// written. Reports only to the log.
bool Run(const std::string& path);
}  // namespace JarConversion
