// Reading, filtering and rewriting the manifest of an unpacked game: its
// lines go into the AttributeTable, missing MIDP attributes are completed,
// and, as the two manifest filter settings ask, superfluous attributes are
// dropped, platform attributes forced to safe values and Chinese characters
// replaced by their pinyin initials.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "app/ConfigRecord.h"
#include "convert/AttributeTable.h"

// Where the manifest lies inside an unpacked archive. Archives also carry it
// under other letter cases ("Meta-inf/MANIFEST.MF"); the conversion finds
// the real path and hands it to ProcessManifest.
inline constexpr std::string_view MANIFEST_PATH = "META-INF/MANIFEST.MF";

// A manifest larger than this is refused like one that cannot be read: no
// game needs one, and the table could not hold its lines anyway.
inline constexpr std::size_t MANIFEST_MAX_BYTES = 16u << 20;

// Reads the manifest at `manifestPath` into `table` and rewrites it when a
// MIDlet-1 line was read and a filter is on. `archiveName` is the archive's
// file name (N, ending in ".jar"). False only when the manifest cannot be
// read, or cannot be written when a rewrite is due; nothing is logged then.
// Lines beyond the table's capacity are dropped with a warning in the log.
bool ProcessManifest(const std::string& manifestPath, std::string_view archiveName,
                     const ConfigRecord& settings, AttributeTable& table);

// The character filter for one value: pinyin initials, then safe ASCII,
// trimmed; the base name when nothing is left.
std::string FilterAttributeValue(std::string_view value, std::string_view baseName);

// The steps of ProcessManifest, for callers that hold the text already.
// Empties the table, computes the names from `archiveName` and presets the
// MIDP attributes.
void PrepareAttributeTable(std::string_view archiveName, const ConfigRecord& settings,
                           AttributeTable& table);
// Stores the attribute lines of a manifest's bytes (any content) in the table.
void ReadManifestText(std::string_view text, AttributeTable& table);
// Filters MIDlet-1, derives the icon and applies the filter settings. True
// when the manifest is to be rewritten from the table.
bool ApplyManifestFilters(const ConfigRecord& settings, AttributeTable& table);
