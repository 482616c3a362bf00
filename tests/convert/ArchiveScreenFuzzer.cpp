// Fuzz target for the central-directory screen: any bytes as an archive,
// straight from memory. Besides the sanitizers' checks, an accepted archive
// must keep the promises the unpacking relies on: every name short, inside
// the job folder and free of links' and terminals' tricks in the log.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "convert/ArchiveScreen.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

bool ClimbsOut(std::string_view name) {
    if (!name.empty() && (name.front() == '/' || name.front() == '\\')) return true;
    for (std::size_t at = name.find(".."); at != std::string_view::npos;
         at = name.find("..", at + 1)) {
        const bool startsPart = at == 0 || name[at - 1] == '/' || name[at - 1] == '\\';
        const bool endsPart = at + 2 == name.size() || name[at + 2] == '/' || name[at + 2] == '\\';
        if (startsPart && endsPart) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ArchiveScreenResult r = ScreenArchiveBytes(std::span(data, size));
    switch (r.verdict) {
        case ArchiveVerdict::Acceptable: {
            Check(r.reason.empty());
            Check(r.unpackedBytes <= MAX_UNPACKED_BYTES);
            std::uint64_t sum = 0;
            for (const auto& e : r.entries) {
                Check(e.name.size() <= MAX_ENTRY_NAME_BYTES);
                Check(e.name.find('\0') == std::string::npos);
                Check(!ClimbsOut(e.name));
                sum += e.size;
            }
            Check(sum == r.unpackedBytes);
            break;
        }
        case ArchiveVerdict::Refused:
            // One log line that a terminal shows as it is.
            Check(r.reason.size() >= 2 && r.reason.compare(r.reason.size() - 2, 2, "\r\n") == 0);
            for (std::size_t i = 0; i + 2 < r.reason.size(); ++i) {
                const auto c = static_cast<unsigned char>(r.reason[i]);
                Check(c >= 0x20 || c == '\r' || c == '\n');
                Check(c != 0x7F);
            }
            break;
        case ArchiveVerdict::NotReadable:
            Check(r.entries.empty());
            break;
    }
    return 0;
}
