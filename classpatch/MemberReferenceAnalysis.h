// The second phase of a patch: the class's own name and superclass, and
// every method reference of the class, compared by pool index with the
// entries the walk noted. Finds calls that ask a canvas for its size, calls
// of Font.getFont and of DirectGraphics.drawPixels, and redirects the font
// calls to the helper canvas.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "classpatch/ClassHierarchyTable.h"
#include "classpatch/ClassImage.h"
#include "classpatch/PoolScan.h"

struct MemberAnalysis {
    // A CONSTANT_Class entry naming the helper canvas (or, failing that,
    // Nokia's full canvas); the font calls are redirected to it. 0: none.
    std::uint16_t canvasClassRef = 0;
    // Offsets of the references that call Font.getFont, in pool order.
    std::vector<std::size_t> fontCalls;
};

// Adds the class's row to `hierarchy` and sets FEAT_SCREEN_SIZE, FEAT_FONT
// and FEAT_DRAW_PIXELS in scan.result, logging each finding.
MemberAnalysis AnalyseMemberReferences(const ClassImage& image, PoolScan& scan,
                                       ClassHierarchyTable& hierarchy);

// Points every font call at the canvas class entry. Without one, a Class
// and a Utf8 constant naming the helper canvas are added at the end of the
// pool (37 bytes, in front of access_flags) and used by every call.
void RedirectFontCalls(ClassImage& image, PoolScan& scan, MemberAnalysis& analysis);
