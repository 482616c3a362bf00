// Links the class files of one archive: which class extends which, as the
// class files name them after patching. It answers whether a class whose
// size is asked descends from one of the canvas classes, and remembers the
// classes it could not place yet. One table per main window, emptied before
// the class walk of each archive.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// True for the canvas classes a root ancestor is compared with: the MIDP
// canvas and game canvas, Motorola's and Nokia's full-screen canvases and
// the two helper canvases.
bool IsCanvasFamilyName(std::string_view name);

struct ClassHierarchyRow {
    std::string className;
    std::string superName;
};

struct HierarchyRoot {
    std::string name;    // the top-most ancestor the table knows
    bool known = false;  // false: no row names the class at all
};

class ClassHierarchyTable {
public:
    // The table grows past this many rows and pending names: an archive of
    // more classes loses nothing.
    static constexpr std::size_t kInitialCapacity = 256;

    ClassHierarchyTable();

    void Clear();
    void AddClass(std::string_view className, std::string_view superName);
    // Follows the rows upward from `name` until a name that no row
    // describes. Ends on cyclic rows: the walk takes at most as many steps
    // as there are rows.
    HierarchyRoot FindRoot(std::string_view name) const;
    // True when the root of `name` is a canvas-family name; a class that no
    // row names is remembered as pending and gives false.
    bool IsCanvasDescendant(std::string_view name);
    // True when any pending name is itself a canvas-family name.
    bool PendingHasCanvasName() const;

    const std::vector<ClassHierarchyRow>& Rows() const { return rows_; }
    const std::vector<std::string>& PendingNames() const { return pending_; }

private:
    std::vector<ClassHierarchyRow> rows_;
    // The first row of each class name: the one that a look-up finds.
    std::unordered_map<std::string, std::size_t> firstRow_;
    std::vector<std::string> pending_;  // in the order they were met
    std::unordered_set<std::string> pendingSet_;
};
