// Fuzz target for the manifest reader: any bytes as a manifest, the first
// byte choosing the filter settings. Besides the sanitizers' checks, every
// written line must be one well-formed "name: value" line and the second
// descriptor's name must stay inside the output folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "app/ConfigRecord.h"
#include "convert/AttributeTable.h"
#include "convert/Descriptors.h"
#include "convert/Manifest.h"
#include "convert/PinyinTable.h"

namespace {

// Aborting makes the fuzzer report a failed property as a crash with its input.
void Check(bool condition) {
    if (!condition) std::abort();
}

// Every line, the last one included, must end in CR LF and hold no other CR or LF. The first colon
// must not be at the start and must be followed by a space.
void CheckLines(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        Check(end != std::string_view::npos);
        const std::string_view line = text.substr(start, end - start);
        Check(line.find('\r') == std::string_view::npos);
        Check(line.find('\n') == std::string_view::npos);
        const std::size_t colon = line.find(':');
        Check(colon != std::string_view::npos && colon > 0);
        Check(line.substr(colon, 2) == ": ");
        start = end + 2;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    LoadPinyinTable();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // One table is reused for every input. PrepareAttributeTable sets it up at the start of each
    // run.
    static const std::unique_ptr<AttributeTable> table = std::make_unique<AttributeTable>();
    ConfigRecord settings{};
    WriteDefaultScalars(settings);
    const std::uint8_t choice = data[0];
    // The first byte selects one of the 36 settings. For example, 23 gives attribute filter 2,
    // character filter 7 % 3 = 1, MIDP-1 mode 2 & 1 = 0 and rename 1 & 1 = 1.
    settings.manifestAttrFilter = choice % 3;
    settings.manifestCharFilter = (choice / 3) % 3;
    settings.midp1Mode = (choice / 9) & 1;
    settings.renameChineseNames = (choice / 18) & 1;

    PrepareAttributeTable("魔法王国.jar", settings, *table);
    ReadManifestText(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1), *table);
    ApplyManifestFilters(settings, *table);
    // Whatever the input, nextFreeSlot stays between the fixed slots and the table's capacity.
    Check(table->nextFreeSlot >= FIXED_SLOT_COUNT && table->nextFreeSlot <= ATTRIBUTE_SLOT_COUNT);
    CheckLines(table->FormatLines());

    DescriptorJob job;
    job.outputPath = "/out/MFWG_new.jar";
    job.sourceBaseName = table->sourceBaseName;
    job.outputBaseName = "MFWG";
    job.nameChanged = true;
    job.jobTags = "ArFn";
    const std::string second = SecondDescriptorPath(job, table->midletName).path;
    Check(second.starts_with("/out/MFWG") && second.ends_with("_new.jad"));
    // "/out/" takes five characters, so any slash from index 5 on would put the second descriptor
    // outside /out.
    Check(second.find('/', 5) == std::string::npos);
    return 0;
}
