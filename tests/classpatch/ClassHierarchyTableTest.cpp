// The per-archive class hierarchy: root search, cycles, pending names and
// archives with more classes than the first capacity.
#include <gtest/gtest.h>

#include "classpatch/ClassHierarchyTable.h"

namespace {

// FindRoot follows the a/B row to a/A and takes the first a/A row it finds. The root is therefore
// the canvas name and is known, so a/B counts as a descendant. A class with no row gives known
// false and its own name back.
TEST(ClassHierarchyTable, FindsTheRootThroughRowsAndTheFirstRowCounts) {
    ClassHierarchyTable table;
    table.AddClass("a/B", "a/A");
    table.AddClass("a/A", "com/zidodevudurududu/CanvasPlus");
    table.AddClass("a/A", "java/lang/Object");  // a second row for a/A is never reached
    const HierarchyRoot root = table.FindRoot("a/B");
    EXPECT_TRUE(root.known);
    EXPECT_EQ(root.name, "com/zidodevudurududu/CanvasPlus");
    EXPECT_TRUE(table.IsCanvasDescendant("a/B"));

    const HierarchyRoot unknown = table.FindRoot("a/C");
    EXPECT_FALSE(unknown.known);
    EXPECT_EQ(unknown.name, "a/C");
}

// Each cycle ends the walk without reaching a canvas. The three-class loop still reports known,
// and so does the row pointing at itself. Every name asked about here has a row, so no name is
// pending.
TEST(ClassHierarchyTable, EndsOnCyclicRows) {
    ClassHierarchyTable table;
    table.AddClass("x/A", "x/B");
    table.AddClass("x/B", "x/C");
    table.AddClass("x/C", "x/A");
    table.AddClass("x/Self", "x/Self");
    EXPECT_TRUE(table.FindRoot("x/A").known);
    EXPECT_FALSE(table.IsCanvasDescendant("x/B"));
    EXPECT_FALSE(table.IsCanvasDescendant("x/Self"));
    EXPECT_TRUE(table.PendingNames().empty());
}

// A name with no row is pending once, even when asked twice, and pending names keep the order they
// were asked in. A canvas name asked directly returns false, but it makes PendingHasCanvasName
// true. Clear empties both the rows and the pending list.
TEST(ClassHierarchyTable, UnknownNamesArePendingOnceAndJudgedByTheirOwnText) {
    ClassHierarchyTable table;
    EXPECT_FALSE(table.IsCanvasDescendant("g/Later"));
    EXPECT_FALSE(table.IsCanvasDescendant("g/Later"));
    EXPECT_FALSE(table.PendingHasCanvasName());
    // A platform canvas asked directly counts only after the walk.
    EXPECT_FALSE(table.IsCanvasDescendant("javax/microedition/lcdui/game/GameCanvas"));
    EXPECT_EQ(table.PendingNames(),
              (std::vector<std::string>{"g/Later", "javax/microedition/lcdui/game/GameCanvas"}));
    EXPECT_TRUE(table.PendingHasCanvasName());
    table.Clear();
    EXPECT_TRUE(table.PendingNames().empty());
    EXPECT_TRUE(table.Rows().empty());
    EXPECT_FALSE(table.FindRoot("g/Later").known);
}

// Four times the first capacity is used both for rows and for pending names p0, p1 and so on,
// which never get rows. The last check walks all count rows down to c0.
TEST(ClassHierarchyTable, GrowsPastItsFirstCapacity) {
    ClassHierarchyTable table;
    const std::size_t count = ClassHierarchyTable::kInitialCapacity * 4;
    // A chain c0 <- c1 <- ... : the last class reaches the canvas through
    // every row.
    table.AddClass("c0", "javax/microedition/lcdui/Canvas");
    for (std::size_t i = 1; i < count; ++i)
        table.AddClass("c" + std::to_string(i), "c" + std::to_string(i - 1));
    for (std::size_t i = 0; i < count; ++i) table.IsCanvasDescendant("p" + std::to_string(i));
    EXPECT_EQ(table.Rows().size(), count);
    EXPECT_EQ(table.PendingNames().size(), count);
    EXPECT_TRUE(table.IsCanvasDescendant("c" + std::to_string(count - 1)));
}

// Matching is exact: a trailing space, the bare word Canvas and the empty string are all rejected,
// as is a non-canvas platform class.
TEST(IsCanvasFamilyName, AcceptsTheCanvasNamesExactly) {
    for (const char* name :
         {"javax/microedition/lcdui/game/GameCanvas", "javax/microedition/lcdui/Canvas",
          "com/hellomoto/fullscreen/FullCn", "com/zidodevudurududu/CanvasPlus",
          "com/zidodevudurududu/CobaltrixGameCanvas", "com/nokia/mid/ui/FullCanvas",
          "com/zidodevudurududu/FullCn"})
        EXPECT_TRUE(IsCanvasFamilyName(name)) << name;
    for (const char* name :
         {"javax/microedition/lcdui/Displayable", "javax/microedition/lcdui/Canvas ", "Canvas", ""})
        EXPECT_FALSE(IsCanvasFamilyName(name)) << name;
}

}  // namespace
