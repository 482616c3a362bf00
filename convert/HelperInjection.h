// Completing a patched game with the helper classes: the helper canvas with
// the user's settings written into its constants, the game-canvas wrapper
// and the Nokia UI emulation as the class scan asks for them.
#pragma once

#include <string>

#include "classpatch/ClassFeatureFlags.h"

class ClassHierarchyTable;

namespace JarConversion {
// Reports the scan's findings, writes the helper classes below JobFolder
// and applies the two filters that give a game up. May add
// FEAT_SCREEN_SIZE to `jarFeatures`; appends tag letters to `jobTags`.
// False after a failure or give-up message.
bool InjectHelperClasses(ClassFeatureFlags& jarFeatures, const ClassHierarchyTable& hierarchy,
                         std::string& jobTags);
}  // namespace JarConversion
