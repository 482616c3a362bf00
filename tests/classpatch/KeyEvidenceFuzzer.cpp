// Fuzz target: arbitrary bytes as a class file for the key-evidence scan,
// in a buffer of exactly their size, so any read past the end is caught.
#include <cstdint>
#include <vector>

#include "classpatch/KeyEvidence.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    KeyEvidence evidence;
    CollectKeyEvidence(bytes.data(), bytes.size(), evidence);
    return 0;
}
