// Member-reference analysis and font-call redirection. All comparisons are
// between pool indices; every look-up is checked, so a reference of the
// wrong kind simply matches nothing.
#include "classpatch/MemberReferenceAnalysis.h"

#include <string>

#include "app/LogPanel.h"
#include "classpatch/JavaNames.h"

namespace {

// The class file's constant_pool_count is the u2 at byte 8, after the 4-byte magic and the two
// 2-byte version fields.
constexpr std::size_t kCountOffset = 8;
// A CONSTANT_Class (3 bytes) and a CONSTANT_Utf8 of the helper's name.
constexpr std::size_t kInsertedBytes = 3 + 3 + javanames::kHelperCanvas.size();
// The helper's name must therefore be 31 bytes long. That keeps it below 256, which the single
// length byte written for the Utf8 entry in RedirectFontCalls depends on.
static_assert(kInsertedBytes == 37);

// Field 1 of a CONSTANT_Class entry is its name_index. ReferenceIn gives 0 when `classIndex` is
// not a Class entry, and 0 equals no noted name.
std::uint16_t ClassNameOf(const ClassImage& image, const PoolScan& scan, std::uint32_t classIndex) {
    return ReferenceIn(image, scan, classIndex, CONSTANT_Class, 1);
}

// Once FEAT_SCREEN_SIZE is set, every later reference skips the size checks, so each class logs at
// most one size finding.
void FoundSize(PoolScan& scan, const char* line) {
    scan.result |= FEAT_SCREEN_SIZE;
    LogPanel::Append(line, false);
}

}  // namespace

// Reads this_class and super_class, adds the class to `hierarchy`, then classifies each member
// reference by its owner class and name. Owner and name are compared as pool indices against
// `scan.noted`, so no text is compared except in the ancestor look-up. Calls to Font.getFont are
// only collected here; RedirectFontCalls rewrites them afterwards.
MemberAnalysis AnalyseMemberReferences(const ClassImage& image, PoolScan& scan,
                                       ClassHierarchyTable& hierarchy) {
    MemberAnalysis analysis;
    const NotedEntries& noted = scan.noted;

    // The class itself: T and S follow access_flags.
    std::uint16_t thisClass = 0, superClass = 0;
    image.ReadU2(scan.accessFlags + 2, thisClass);
    image.ReadU2(scan.accessFlags + 4, superClass);
    std::uint16_t ownCanvas = 0;
    // super_class 0 leaves the class without a hierarchy row and without a canvas of its own.
    if (superClass != 0) {
        const std::uint16_t superName = ClassNameOf(image, scan, superClass);
        hierarchy.AddClass(Utf8Text(image, scan, ClassNameOf(image, scan, thisClass)),
                           Utf8Text(image, scan, superName));
        // When the class directly extends the noted canvas, its own superclass entry already names
        // that canvas, so it becomes the font target. When it extends the full canvas, only
        // ownCanvas is set.
        if (noted.canvasName != 0 && superName == noted.canvasName) {
            analysis.canvasClassRef = superClass;
            ownCanvas = thisClass;
        } else if (noted.fullCanvas != 0 && superName == noted.fullCanvas) {
            ownCanvas = thisClass;
        }
    }

    // Each offset points at a reference entry's tag byte. class_index follows at +1 and
    // name_and_type_index at +3.
    for (const std::size_t at : scan.memberRefs) {
        std::uint16_t classIndex = 0, nameAndType = 0;
        image.ReadU2(at + 1, classIndex);
        image.ReadU2(at + 3, nameAndType);
        const std::uint16_t className = ClassNameOf(image, scan, classIndex);
        const std::uint16_t name = ReferenceIn(image, scan, nameAndType, CONSTANT_NameAndType, 1);
        const std::uint16_t descriptor =
            ReferenceIn(image, scan, nameAndType, CONSTANT_NameAndType, 3);
        // The `!= 0` guards matter because an unnoted entry is 0, and a failed ReferenceIn also
        // yields 0. Without the guards, a malformed reference would match a name the class never
        // uses.
        const bool asksSize = (noted.getHeight != 0 && name == noted.getHeight) ||
                              (noted.getWidth != 0 && name == noted.getWidth);
        const bool returnsInt = noted.intDescriptor != 0 && descriptor == noted.intDescriptor;
        // This is read once, before the branches. A size found by this very reference does not set
        // `done`, but the ancestor check below then sees the flag and skips.
        const bool sizeFound = (scan.result & FEAT_SCREEN_SIZE) != 0;
        bool done = false;  // nothing more for this reference, not even the size check

        // A call on the class's own entry counts only when it returns int. Calls on the named
        // canvas classes count on the name alone.
        if (ownCanvas != 0 && classIndex == ownCanvas) {
            if (sizeFound)
                done = true;
            else if (returnsInt && asksSize)
                FoundSize(scan, "Found: this.getHeight() or this.getWidth()\r\n");
        } else if (noted.canvasName != 0 && className == noted.canvasName) {
            // Any reference to the canvas class takes over as font target, even one seen after a
            // full-canvas reference. The full-canvas branch only fills an empty target, so the
            // canvas wins whatever the pool order.
            analysis.canvasClassRef = classIndex;
            if (sizeFound)
                done = true;
            else if (asksSize)
                FoundSize(scan, "Found: CanvasPlus.getHeight() or CanvasPlus.getWidth()\r\n");
        } else if (noted.fullCanvas != 0 && className == noted.fullCanvas) {
            if (analysis.canvasClassRef == 0) analysis.canvasClassRef = classIndex;
            if (sizeFound)
                done = true;
            else if (asksSize)
                FoundSize(scan, "Found: FullCanvas.getHeight() or FullCanvas.getWidth()\r\n");
        } else if (noted.displayable != 0 && className == noted.displayable) {
            if (sizeFound)
                done = true;
            else if (asksSize)
                FoundSize(scan, "Found: Displayable.getHeight() or Displayable.getWidth()\r\n");
        } else if (noted.getFont != 0 && noted.font != 0 && className == noted.font) {
            // Both the class name and the method name must have been noted. The offsets are kept
            // in pool order for RedirectFontCalls.
            if (name == noted.getFont) {
                analysis.fontCalls.push_back(at);
                scan.result |= FEAT_FONT;
                LogPanel::Append("Found: Font.getFont()\r\n", false);
            }
        } else if (noted.drawPixels != 0 && noted.directGraphics != 0 &&
                   className == noted.directGraphics) {
            if (name == noted.drawPixels) {
                scan.result |= FEAT_DRAW_PIXELS;
                LogPanel::Append("Found: DirectGraphics.drawPixels()\r\n", false);
            }
        }
        // `done` is only set once the size is known, and then the check below would fail anyway.
        // Skipping saves the text and hierarchy look-up.
        if (done) continue;

        // A call on some other class may still reach a canvas through its
        // ancestors in this archive.
        if ((scan.result & FEAT_SCREEN_SIZE) == 0 && returnsInt && asksSize &&
            hierarchy.IsCanvasDescendant(Utf8Text(image, scan, className)))
            FoundSize(scan, "会尝试探测Canvas尺寸\r\n");
    }
    return analysis;
}

// Each call keeps its NameAndType and gets a new class_index at +1. After the first insertion
// canvasClassRef is set, so every later call takes the plain replacement path and the entries are
// added at most once.
void RedirectFontCalls(ClassImage& image, PoolScan& scan, MemberAnalysis& analysis) {
    for (const std::size_t at : analysis.fontCalls) {
        LogPanel::Append("Font.getFont(): ", false);
        if (analysis.canvasClassRef != 0) {
            image.WriteU2(at + 1, analysis.canvasClassRef);
            scan.changes |= FEAT_FONT;
            LogPanel::Append("Replaced\r\n", false);
            continue;
        }
        // Two more constants must still be countable in a u2.
        const std::uint16_t k = scan.count;
        // access_flags starts right after the last pool entry, so the gap opened there becomes the
        // end of the pool.
        const std::size_t gapAt = scan.accessFlags;
        if (k > 0xFFFD || !image.OpenGapInFront(gapAt, kInsertedBytes)) {
            LogPanel::Append("the constant pool is full, call left unchanged\r\n", false);
            continue;
        }
        // The header and the pool moved toward the front with the image's
        // start, so every offset in front of the gap is still valid.
        const std::string helper(javanames::kHelperCanvas);
        std::string entries;
        // The Class entry is its tag plus a big-endian name_index of k+1. The Utf8 entry is its
        // tag, a u2 length whose high byte is 0, then the name's bytes.
        entries += static_cast<char>(CONSTANT_Class);
        entries += static_cast<char>((k + 1) >> 8);
        entries += static_cast<char>((k + 1) & 0xFF);
        entries += static_cast<char>(CONSTANT_Utf8);
        entries += static_cast<char>(0);
        entries += static_cast<char>(helper.size());
        entries += helper;
        image.WriteBytes(gapAt, entries);
        // The header count and the scan's own count, slots and tags are updated together, so later
        // checked look-ups accept indices k and k+1.
        image.WriteU2(kCountOffset, static_cast<std::uint16_t>(k + 2));
        scan.count = static_cast<std::uint16_t>(k + 2);
        scan.slots.push_back(gapAt);
        scan.slots.push_back(gapAt + 3);
        scan.tags.push_back(CONSTANT_Class);
        scan.tags.push_back(CONSTANT_Utf8);
        // this_class and super_class are read relative to accessFlags, so it must move past the
        // inserted bytes.
        scan.accessFlags = gapAt + kInsertedBytes;

        // The reference's class_index now names the new Class entry.
        image.WriteU2(at + 1, k);
        analysis.canvasClassRef = k;
        scan.changes |= FEAT_FONT;
        LogPanel::Append("Inserted new class\r\n", false);
    }
}
