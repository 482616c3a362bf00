// The settings record's fields by name, with their values written as the
// settings pages show them (numbers, 0/1, list items, text), for front ends
// that set and print settings as text. Every value is checked against the
// pages' limits (SettingLimits.h) before it is stored.
//
// Names are the record's field names; the tables have one name per entry:
// "presetWidths.1".."presetWidths.4", "deviceKeyCodes.LSOFT" and so on, the
// map-to table without the number keys, STAR and POUND, which the key-code
// dialog keeps fixed. Padding and the reserved areas have no names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/ConfigRecord.h"

// Every name, in the record's order.
std::vector<std::string> SettingNames();

// One "NAME=VALUE" line per name, each ending in '\n': a form that
// ApplySettingAssignment accepts back.
std::string FormatSettings(const ConfigRecord& record);

// Sets the field `name` of `record` from `value`. False, with a message
// for the user in `problem`, for an unknown name or a value the pages
// would not accept; `record` is then unchanged.
bool ApplySetting(ConfigRecord& record, std::string_view name, std::string_view value,
                  std::string& problem);
// The same for "NAME=VALUE".
bool ApplySettingAssignment(ConfigRecord& record, std::string_view assignment,
                            std::string& problem);

// The key-code dialog refuses a device table in which two keys send the
// same non-zero code. False, naming the keys in `problem`, for such a table.
bool CheckDeviceKeyCodes(const KeyCodeTable& table, std::string& problem);
