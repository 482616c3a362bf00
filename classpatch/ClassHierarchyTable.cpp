// The per-archive class hierarchy.
#include "classpatch/ClassHierarchyTable.h"

#include <algorithm>

#include "classpatch/JavaNames.h"

// The whole name is compared, so a prefix or a subclass name does not match.
bool IsCanvasFamilyName(std::string_view name) {
    using namespace javanames;
    return name == kMidpGameCanvas || name == kMidpCanvas || name == kMotoFullCn ||
           name == kHelperCanvas || name == kHelperGameCanvas || name == kNokiaFullCanvas ||
           name == kHelperFullCanvas;
}

ClassHierarchyTable::ClassHierarchyTable() {
    rows_.reserve(kInitialCapacity);
    pending_.reserve(kInitialCapacity);
}

void ClassHierarchyTable::Clear() {
    rows_.clear();
    firstRow_.clear();
    pending_.clear();
    pendingSet_.clear();
}

// A repeated class name adds a row, but emplace keeps the first index, so look-ups keep following
// the first row added.
void ClassHierarchyTable::AddClass(std::string_view className, std::string_view superName) {
    rows_.push_back({std::string(className), std::string(superName)});
    firstRow_.emplace(rows_.back().className, rows_.size() - 1);
}

HierarchyRoot ClassHierarchyTable::FindRoot(std::string_view name) const {
    HierarchyRoot root{std::string(name), false};
    // Example: rows A to B and B to javax/microedition/lcdui/Canvas give FindRoot("A") the root
    // Canvas with known true; rows A to B and B to A stop after two steps, on A.
    for (std::size_t steps = 0; steps < rows_.size(); ++steps) {
        const auto row = firstRow_.find(root.name);
        if (row == firstRow_.end()) break;
        root.known = true;
        root.name = rows_[row->second].superName;
    }
    return root;
}

bool ClassHierarchyTable::IsCanvasDescendant(std::string_view name) {
    const HierarchyRoot root = FindRoot(name);
    if (root.known) return IsCanvasFamilyName(root.name);
    // A canvas-family name asked directly has no row of its own and lands here. The set keeps each
    // pending name once, in the order the names were first met.
    if (pendingSet_.emplace(name).second) pending_.emplace_back(name);
    return false;
}

bool ClassHierarchyTable::PendingHasCanvasName() const {
    return std::any_of(pending_.begin(), pending_.end(),
                       [](const std::string& name) { return IsCanvasFamilyName(name); });
}
