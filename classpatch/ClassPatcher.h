// The class-file engine: patches one class file of an unpacked archive in
// place, so that the game's canvases extend the helper canvas, its
// key-event handlers are renamed and its font calls are redirected, and
// reports what the class uses. Names are rewritten with names of the same
// length; the file grows only by the 37 bytes of one inserted constant pair.
#pragma once

#include <string>

#include "classpatch/ClassFeatureFlags.h"
#include "classpatch/ClassHierarchyTable.h"
#include "classpatch/ClassImage.h"
#include "classpatch/PoolScan.h"

struct PatchOutcome {
    bool ok = false;  // false: not a class file, or a malformed one
    ClassFeatureFlags result = 0;
    ClassFeatureFlags changes = 0;  // what was rewritten in the image; 0: leave the file
};

class ClassPatcher {
public:
    // The largest file taken into memory; anything bigger is no class file
    // a phone could load.
    static constexpr std::int64_t kMaxClassFileSize = 256 * 1024 * 1024;

    // `hierarchy` links the classes of the archive being converted; its
    // owner empties it before each archive.
    explicit ClassPatcher(ClassHierarchyTable& hierarchy) : hierarchy_(hierarchy) {}

    // Patches the class file at `path` (a full path below JobFolder) with
    // the live settings, logs what it finds and writes the file back when
    // something changed. Returns the findings; 0 on every failure. A
    // symbolic link is never followed.
    ClassFeatureFlags PatchClassFile(const std::string& path);

    // The engine without file access: checks the magic, walks the pool,
    // analyses the member references, redirects font calls and logs the
    // summary. The caller writes the image back when `changes` is not 0.
    PatchOutcome PatchImage(ClassImage& image, const PatchOptions& options);

private:
    ClassHierarchyTable& hierarchy_;
};
