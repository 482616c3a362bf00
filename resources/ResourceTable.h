// The table of embedded resources, written by the build (cmake/Resources.cmake).
#pragma once

struct ResourceEntry {
    const char* type;
    int id;
    const unsigned char* begin;
    const unsigned char* end;
};

// Ends with an entry whose type is null.
extern const ResourceEntry resourceEntries[];
