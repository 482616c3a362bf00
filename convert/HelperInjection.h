// Completing a patched game with the helper classes: the helper canvas with
// the user's settings written into its constants, the game-canvas wrapper
// and the Nokia UI emulation as the class scan asks for them.
#pragma once

#include <string>

#include "classpatch/ClassFeatureFlags.h"

class ClassHierarchyTable;
struct ConfigRecord;

namespace JarConversion {
// Reports the scan's findings, writes the helper classes below JobFolder
// with `settings` (the live record, or a copy with this archive's own
// map-to table) and applies the two filters that give a game up. May add
// FEAT_SCREEN_SIZE to `jarFeatures`; appends tag letters to `jobTags`.
// False after a failure or give-up message.
bool InjectHelperClasses(ClassFeatureFlags& jarFeatures, const ClassHierarchyTable& hierarchy,
                         const ConfigRecord& settings, std::string& jobTags);
}  // namespace JarConversion
