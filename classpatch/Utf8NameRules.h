// The rules applied to the text of one CONSTANT_Utf8 entry during the pool
// walk: a 4-byte window slides over the text, and at each of fifteen
// trigger words a rule recognises, notes or rewrites (in place, with a name
// of the same length) the name that the trigger stands in.
#pragma once

#include <cstddef>
#include <cstdint>

#include "classpatch/ClassImage.h"
#include "classpatch/PoolScan.h"

// `text` is the offset of the entry's first text byte, `length` its byte
// count (the whole text lies inside the image), `index` its pool index.
void ScanUtf8Entry(ClassImage& image, std::size_t text, std::size_t length, std::uint16_t index,
                   const PatchOptions& options, PoolScan& scan);
