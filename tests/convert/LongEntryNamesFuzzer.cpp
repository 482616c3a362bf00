// Fuzz target for the stand-in names: any bytes as an archive, the first
// byte choosing the job folder's path length and the second whether case
// counts. Besides the sanitizers' checks, the archive keeps its size, and
// every stand-in stays inside the job folder and is no longer than the
// name it stands for.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "convert/LongEntryNames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::size_t folderLength = size == 0 ? 0 : std::size_t{data[0]} * 16;
    for (const bool packerTakesMap : {true, false}) {
        std::vector<std::uint8_t> archive(data, data + size);
        const bool ignoreCase = size > 1 && (data[1] & 1) != 0;
        const LongEntryNames result = GiveStandIns(archive, folderLength, packerTakesMap, ignoreCase);
        if (archive.size() != size) std::abort();
        if (!packerTakesMap && !result.map.empty()) std::abort();
        for (const auto& m : result.map) {
            if (!IsContainedEntryName(m.standIn) || !IsContainedEntryName(m.entryName) ||
                m.standIn.size() > m.entryName.size())
                std::abort();
        }
    }
    return 0;
}
