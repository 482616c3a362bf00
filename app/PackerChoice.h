// Choosing the packer that repacks a game, from the settings.
#pragma once

// Sets packerProgram and packerArguments from archiverKind; when `report`
// is set, names the chosen packer in the log (without flush).
void SelectPacker(bool report);
