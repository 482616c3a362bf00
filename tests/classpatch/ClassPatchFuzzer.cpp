// Fuzz target: arbitrary bytes as a class image. The first byte picks the
// settings (key conversion, font replacement) and whether the hierarchy is
// kept across inputs, so the rows of earlier inputs meet later ones. Under
// AddressSanitizer the image's headroom and slack are poisoned, so any read
// or write just outside the image is caught too.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "app/LogPanel.h"
#include "classpatch/ClassPatcher.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ClassHierarchyTable hierarchy;
    if (size == 0) return 0;
    // The lines are built and staged like in a run that shows them.
    summaryThisRun = 0;
    logPassThrough = 1;

    PatchOptions options;
    options.keyConvEnabled = (data[0] & 1) != 0;
    options.fontReplace = (data[0] & 2) != 0;
    if ((data[0] & 4) == 0 || hierarchy.Rows().size() > 4096) hierarchy.Clear();
    ++data;
    --size;

    ClassImage image;
    if (!image.Assign(data, size)) return 0;
    ClassPatcher patcher(hierarchy);
    const PatchOutcome outcome = patcher.PatchImage(image, options);
    LogPanel::Append("", true);

    // What the engine promises about the image it hands back.
    if (outcome.changes != 0) {
        if (!outcome.ok || (outcome.changes & ~outcome.result) != 0) std::abort();
        const bool grew = image.Size() == size + 37;
        if (image.Size() != size && !grew) std::abort();
        if (grew && (outcome.changes & FEAT_FONT) == 0) std::abort();
    } else if (outcome.ok && (image.Size() != size || std::memcmp(image.Data(), data, size) != 0)) {
        std::abort();  // nothing reported as changed, yet the image differs
    }
    if (!outcome.ok && outcome.result != 0) std::abort();
    return 0;
}
