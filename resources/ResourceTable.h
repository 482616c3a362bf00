// The tables of embedded resources, written by the build (cmake/Resources.cmake).
#pragma once

struct ResourceEntry {
    const char* type;
    int id;
    const unsigned char* begin;
    const unsigned char* end;
};

// Every program's own table. Ends with an entry whose type is null.
extern const ResourceEntry resourceEntries[];

// Adds a further table (ending like the first), which only some programs
// link, to the lookup; called while the program starts. False when the
// lookup has no room left for it.
bool AddResourceTable(const ResourceEntry* table);
