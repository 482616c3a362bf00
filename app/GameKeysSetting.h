// Whether each archive's map-to table is inferred from the game itself
// ("game keys: auto"). Kept apart from the 948-byte record, whose layout
// stored settings rely on: a value of its own in the settings store.
#pragma once

extern bool gameKeysAuto;  // off by default: the configured map-to table holds

// Reads the stored choice (off when nothing is stored).
void LoadGameKeysSetting();
// Stores the choice; false when the store cannot be written.
bool SaveGameKeysSetting();
