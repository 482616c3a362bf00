// The one pass over a class's constant pool: records where every entry
// stands and which entries are method references, and runs the name rules
// over every CONSTANT_Utf8 text.
#pragma once

#include <string>

#include "classpatch/ClassImage.h"
#include "classpatch/PoolScan.h"

// False, with a reason for the log, when the header or the pool is
// malformed (too short, fewer than one entry, an unknown tag, an entry
// running past the end of the file). The image may then be partly patched
// already and must be thrown away. Throws std::bad_alloc when the scan
// tables cannot be allocated.
bool WalkConstantPool(ClassImage& image, const PatchOptions& options, PoolScan& scan,
                      std::string& problem);
