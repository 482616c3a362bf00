// Trigger words and their rules. Each trigger word stands at a fixed offset
// inside the name it announces, so the full name is compared only where a
// trigger stands, wherever the name occurs in a text (also inside method
// descriptors). The order of the windows matters: inside the game canvas's
// name "meCa" comes before "Canv", and inside the helper canvas's name
// "zido" comes before "Canv", so neither is taken for the MIDP canvas.
#include "classpatch/Utf8NameRules.h"

#include <array>
#include <cstring>
#include <string_view>

#include "classpatch/JavaNames.h"

namespace {

using namespace javanames;

constexpr std::uint32_t Word(const char (&w)[5]) {
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(w[0])) << 24 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(w[1])) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(w[2])) << 8 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(w[3]));
}

constexpr std::uint32_t kTriggers[] = {
    Word("etHe"), Word("zido"), Word("meCa"), Word("Rele"), Word("Repe"),
    Word("Pres"), Word("awPi"), Word("etWi"), Word("noki"), Word("Disp"),
    Word("/Fon"), Word("etFo"), Word("moto"), Word("ctGr"), Word("Canv"),
};

// One bit per possible pair of leading bytes: most windows are rejected by
// a single table look-up before the 32-bit word is compared.
constexpr std::array<std::uint64_t, 1024> kLeadingPairs = [] {
    std::array<std::uint64_t, 1024> bits{};
    for (const std::uint32_t word : kTriggers) {
        const std::uint32_t pair = word >> 16;
        bits[pair >> 6] |= std::uint64_t{1} << (pair & 63);
    }
    return bits;
}();

enum class Next { GoOn, End };

struct Entry {
    ClassImage& image;
    const PatchOptions& options;
    PoolScan& scan;
    std::size_t text;
    std::size_t length;
    std::uint16_t index;

    bool Whole(std::string_view name) const {
        return length == name.size() && std::memcmp(image.Data() + text, name.data(), length) == 0;
    }
    // `name` at `back` bytes in front of the window; the comparison may
    // reach in front of the entry, but never outside the image.
    bool At(std::size_t w, std::size_t back, std::string_view name) const {
        return w >= back && image.Matches(w - back, name);
    }
    // A rewrite must lie wholly inside this entry's text: a name that only
    // appears to run across the length field or into the next entry (which
    // only a forged file can arrange) is left alone, so a rewrite can never
    // change a length or another entry.
    bool Rewrite(std::size_t w, std::size_t back, std::string_view name,
                 std::string_view replacement) {
        if (w < text + back) return false;
        const std::size_t from = w - back;
        if (from + name.size() > text + length || !image.Matches(from, name)) return false;
        return image.WriteBytes(from, replacement);
    }
    void NoteCanvasName(std::size_t nameLength) {
        if (length == nameLength) scan.noted.canvasName = index;
    }
};

Next NoteWhole(Entry& e, std::string_view name, std::uint16_t& noted) {
    if (!e.Whole(name)) return Next::GoOn;
    noted = e.index;
    return Next::End;
}

// keyPressed -> keyPressee etc.: the last byte becomes 'e'.
Next RenameKeyEvent(Entry& e, std::string_view name) {
    if (!e.options.keyConvEnabled) return Next::End;
    if (!e.Whole(name)) return Next::GoOn;
    e.image.Data()[e.text + e.length - 1] = 'e';
    e.scan.result |= FEAT_KEY_EVENTS;
    e.scan.changes |= FEAT_KEY_EVENTS;
    return Next::End;
}

// Nokia's full canvas takes the helper's private name wherever it stands,
// in descriptors and signatures too, so that the game's canvas extends the
// helper canvas on every phone. True when the name stood at `w`.
bool RenameNokiaFullCanvas(Entry& e, std::size_t w) {
    if (!e.Rewrite(w, 4, kNokiaFullCanvas, kHelperFullCanvas)) return false;
    e.scan.changes |= FEAT_NOKIA_API;
    return true;
}

// Nokia's full canvas under the private name: the first entry that is the
// whole name is the class entry the member analysis looks for.
Next NoteNokiaFullCanvas(Entry& e) {
    e.scan.result |= FEAT_NOKIA_API;
    if (e.scan.noted.fullCanvas != 0 || !e.Whole(kHelperFullCanvas)) return Next::GoOn;
    e.scan.noted.fullCanvas = e.index;
    return Next::End;
}

Next ApplyTrigger(std::uint32_t word, std::size_t w, Entry& e) {
    NotedEntries& noted = e.scan.noted;
    switch (word) {
        case Word("etHe"):
            return NoteWhole(e, kGetHeight, noted.getHeight);
        case Word("zido"):
            if (e.At(w, 4, kHelperFullCanvas)) return NoteNokiaFullCanvas(e);
            if (!e.At(w, 4, kHelperCanvas)) return Next::GoOn;
            e.scan.result |= FEAT_CANVASPLUS;
            e.NoteCanvasName(kHelperCanvas.size());
            return Next::End;
        case Word("meCa"):
            // Only the first game canvas of a file is rewritten.
            if (e.scan.result & FEAT_GAME_CANVAS) return Next::End;
            if (e.Rewrite(w, 32, kMidpGameCanvas, kHelperGameCanvas)) {
                e.scan.changes |= FEAT_GAME_CANVAS;
            } else if (!e.At(w, 32, kHelperGameCanvas)) {
                return Next::GoOn;
            }
            e.scan.result |= FEAT_GAME_CANVAS;
            e.NoteCanvasName(kHelperGameCanvas.size());
            return Next::End;
        case Word("Rele"):
            return RenameKeyEvent(e, kKeyReleased);
        case Word("Repe"):
            return RenameKeyEvent(e, kKeyRepeated);
        case Word("Pres"):
            return RenameKeyEvent(e, kKeyPressed);
        case Word("awPi"):
            return NoteWhole(e, kDrawPixels, noted.drawPixels);
        case Word("etWi"):
            return NoteWhole(e, kGetWidth, noted.getWidth);
        case Word("noki"):
            if (RenameNokiaFullCanvas(e, w)) return NoteNokiaFullCanvas(e);
            if (e.At(w, 4, kNokiaPackage)) e.scan.result |= FEAT_NOKIA_API;
            return Next::GoOn;
        case Word("Disp"):
            return NoteWhole(e, kMidpDisplayable, noted.displayable);
        case Word("/Fon"):
            if (!e.options.fontReplace) return Next::End;
            return NoteWhole(e, kMidpFont, noted.font);
        case Word("etFo"):
            if (!e.options.fontReplace) return Next::End;
            return NoteWhole(e, kGetFont, noted.getFont);
        case Word("moto"):
            if (!e.Rewrite(w, 9, kMotoFullCn, kHelperCanvas)) return Next::GoOn;
            e.scan.result |= FEAT_MOTO_FULLCN;
            e.scan.changes |= FEAT_MOTO_FULLCN;
            e.NoteCanvasName(kHelperCanvas.size());
            return Next::End;
        case Word("ctGr"):
            return NoteWhole(e, kNokiaDirectGraphics, noted.directGraphics);
        case Word("Canv"):
            if (!e.Rewrite(w, 25, kMidpCanvas, kHelperCanvas)) return Next::GoOn;
            e.scan.result |= FEAT_MIDP_CANVAS;
            e.scan.changes |= FEAT_MIDP_CANVAS;
            e.NoteCanvasName(kHelperCanvas.size());
            return Next::End;
        default:
            return Next::GoOn;  // a window that only shares a trigger's first two bytes
    }
}

// After the rule that ended the entry's scan, only Nokia's full canvas is
// still looked for: a mention left under its own name would make a
// descriptor disagree with the renamed class. Each one needs the class
// under the private name, which comes with the Nokia package.
void RenameAfterEnd(std::uint32_t word, std::size_t w, Entry& e) {
    if ((word == Word("noki") && RenameNokiaFullCanvas(e, w)) ||
        (word == Word("zido") && e.At(w, 4, kHelperFullCanvas))) {
        e.scan.result |= FEAT_NOKIA_API;
    }
}

}  // namespace

void ScanUtf8Entry(ClassImage& image, std::size_t text, std::size_t length, std::uint16_t index,
                   const PatchOptions& options, PoolScan& scan) {
    if (length < 4) {
        if (length == 3 && scan.noted.intDescriptor == 0 &&
            std::memcmp(image.Data() + text, kIntDescriptor.data(), 3) == 0)
            scan.noted.intDescriptor = index;
        return;
    }
    Entry entry{image, options, scan, text, length, index};
    const std::uint8_t* data = image.Data();
    const std::size_t last = text + length - 4;
    bool ended = false;
    for (std::size_t w = text; w <= last; ++w) {
        const std::uint32_t pair = static_cast<std::uint32_t>(data[w]) << 8 | data[w + 1];
        if (((kLeadingPairs[pair >> 6] >> (pair & 63)) & 1) == 0) continue;
        const std::uint32_t word =
            pair << 16 | static_cast<std::uint32_t>(data[w + 2]) << 8 | data[w + 3];
        if (ended) {
            RenameAfterEnd(word, w, entry);
        } else if (ApplyTrigger(word, w, entry) == Next::End) {
            ended = true;
        }
    }
}
