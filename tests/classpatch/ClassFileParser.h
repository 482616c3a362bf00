// The tests' own reading of a class file: the whole structure (pool,
// interfaces, fields, methods, attributes) must parse and end exactly at
// the end of the file. Knows every tag of current class files, so it can
// judge the engine's output independently of the engine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "classpatch/ClassFileBuilder.h"

struct PoolEntry {
    std::uint8_t tag = 0;      // 0: index 0 or the second slot of a Long/Double
    std::string text;          // Utf8 only
    std::uint16_t first = 0;   // first u2 reference (class_index, name_index, ...)
    std::uint16_t second = 0;  // second u2 reference (name_and_type_index, descriptor_index)
    Bytes raw;                 // the entry's bytes, tag included
    std::size_t offset = 0;    // of the tag in the file
};

struct ParsedClass {
    std::vector<PoolEntry> pool;  // by index
    std::size_t poolEnd = 0;      // offset of access_flags
    std::uint16_t thisClass = 0;
    std::uint16_t superClass = 0;
    Bytes rest;  // everything from access_flags to the end

    std::string Utf8(std::uint16_t index) const {
        return index < pool.size() && pool[index].tag == 1 ? pool[index].text : std::string();
    }
    // The name text of a CONSTANT_Class entry.
    std::string ClassName(std::uint16_t index) const {
        return index < pool.size() && pool[index].tag == 7 ? Utf8(pool[index].first)
                                                           : std::string();
    }
};

bool ParseClassFile(const Bytes& file, ParsedClass& parsed, std::string& error);
