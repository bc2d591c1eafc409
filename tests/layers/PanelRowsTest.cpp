/*
 * Checks which rows the layer panel lists and what they carry. The tests change a small tree of
 * nested groups through the editor and read the rows back, first with collapsing, then with the
 * text, kind, colour, state and attribute filters. The last test compares the depth in each row
 * with the document's own nestingDepth(), so that the two ways of reading the tree cannot drift
 * apart, even where group ids form a loop.
 */
#include "editor/layers/ImageEditorLayerPanelRows.h"
#include "layers/SelectFixture.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using test::SelectEditor;

// Keeps the order it is given, so one comparison checks both which rows are listed and how they
// are sorted.
QStringList panelRowsNames(const ImageEditorDocumentLayers& layers)
{
    QStringList result;
    for (const ImageEditorLayer& layer : layers)
        result << layer.name;
    return result;
}

// Bottom first: "paint" in group "Art" inside group "Folder", then "Sky".
struct PanelEditor : SelectEditor {
    PanelEditor()
    {
        add("paint", "Art");
        group("Art", "Folder");
        group("Folder");
        add("Sky");
    }
};

TEST(LayerPanelRows, CollapsedGroupsKeepTheirRowAndHideWhatIsNested)
{
    PanelEditor e;
    // Rows run top first, the reverse of the stack: a group comes before its members, and paint,
    // the lowest layer, comes last.
    EXPECT_EQ(panelRowsNames(displayedLayers(e.vm)), QStringList({"Sky", "Folder", "Art", "paint"}));
    e.change("Folder", [](ImageEditorLayer& l) { l.isGroupExpanded = false; });
    // Art is still expanded itself. It goes because a group around it is collapsed, and paint goes
    // with it.
    EXPECT_EQ(panelRowsNames(displayedLayers(e.vm)), QStringList({"Sky", "Folder"}));
    EXPECT_EQ(displayedLayerIDs(e.vm), std::vector<QUuid>({e.id("Sky"), e.id("Folder")}));

    SelectEditor empty;
    EXPECT_TRUE(displayedLayers(empty.vm).empty());
    EXPECT_TRUE(filteredLayers(empty.vm, QString()).empty());
}

TEST(LayerPanelRows, FilteringIsFlatAndFollowsTheRows)
{
    PanelEditor e;
    e.change("Sky", [](ImageEditorLayer& l) { l.labelColor = ImageEditorLayerLabelColor::red; });
    struct Case {
        QString text;
        ImageEditorLayerPanelFilter filter;
        QStringList expected;
    };
    // Search text is trimmed and compared without regard to case, so " PAI" finds paint. Text of
    // nothing but white space counts as no filter. A hit on Art lists Art alone, as members have
    // to match for themselves.
    const Case cases[] = {
        {"spaces list every row", {.searchText = "  \n "}, {"Sky", "Folder", "Art", "paint"}},
        {"capitals find small letters", {.searchText = " PAI"}, {"paint"}},
        {"a matching group brings no members", {.searchText = "art"}, {"Art"}},
        {"red skips unlabelled layers", {.labelColor = ImageEditorLayerLabelColor::red}, {"Sky"}},
        {"groups by kind", {.kind = ImageEditorLayerKindFilter::group}, {"Folder", "Art"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(panelRowsNames(filteredLayers(e.vm, c.filter)), c.expected) << c.text.toStdString();

    // Collapsing drops a matching member; the group stays when it matches.
    e.change("Art", [](ImageEditorLayer& l) { l.isGroupExpanded = false; });
    EXPECT_TRUE(filteredLayers(e.vm, "paint").empty());
    // Both Art and paint contain an "a", but paint has no row while Art is collapsed.
    EXPECT_EQ(panelRowsNames(filteredLayers(e.vm, "a")), QStringList({"Art"}));
}

TEST(LayerPanelRows, StateAndAttributeFollowTheHierarchy)
{
    PanelEditor e;
    // Set on Folder alone. The hidden and locked lists below also name Art and paint, which take
    // both states from the group around them.
    e.change("Folder", [](ImageEditorLayer& l) {
        l.isVisible = false;
        l.isLocked = true;
    });
    // A vector mask without a raster mask is enough for the masked filter.
    e.change("Sky", [](ImageEditorLayer& l) { l.vectorMask = ImageEditorShapeContent{}; });
    const auto rows = [&](ImageEditorLayerStateFilter state, ImageEditorLayerAttributeFilter attribute) {
        return panelRowsNames(
            filteredLayers(e.vm, QString(), ImageEditorLayerKindFilter::all, std::nullopt, state, attribute));
    };
    EXPECT_EQ(rows(ImageEditorLayerStateFilter::hidden, ImageEditorLayerAttributeFilter::all),
              QStringList({"Folder", "Art", "paint"}));
    EXPECT_EQ(rows(ImageEditorLayerStateFilter::visible, ImageEditorLayerAttributeFilter::all), QStringList({"Sky"}));
    EXPECT_EQ(rows(ImageEditorLayerStateFilter::locked, ImageEditorLayerAttributeFilter::all),
              QStringList({"Folder", "Art", "paint"}));
    EXPECT_EQ(rows(ImageEditorLayerStateFilter::all, ImageEditorLayerAttributeFilter::masked), QStringList({"Sky"}));
}

// What a row draws from the tree around it: the depth for its indent, a lock
// on any group around it, a link only to a layer still in the document; a
// loop of group ids ends as the document's own walks end it.
TEST(LayerPanelRows, RowsCarryTheirDepthInheritedLockAndLinks)
{
    PanelEditor e;
    e.change("Folder", [](ImageEditorLayer& l) { l.isLocked = true; });
    e.change("Sky", [&](ImageEditorLayer& l) { l.linkedLayerIDs = {e.id("paint")}; });
    // Neither id counts as a link: one is the layer's own and the other belongs to no layer in the
    // document. Sky's link to paint does not mark paint either, since a row goes by its own list.
    e.change("paint", [&](ImageEditorLayer& l) { l.linkedLayerIDs = {l.id, QUuid::createUuid()}; });
    const std::vector<ImageEditorLayerPanelRow> rows = listedLayerRows(e.vm, {});
    ASSERT_EQ(rows.size(), 4u);
    struct Expected {
        const char* name;
        qsizetype depth;
        bool locked;
        bool links;
    };
    // The lock is set on Folder and reaches Art and paint through their groups. Depth counts the
    // groups around a layer: none for Folder, one for Art, two for paint.
    const Expected expected[] = {
        {"Sky", 0, false, true}, {"Folder", 0, true, false}, {"Art", 1, true, false}, {"paint", 2, true, false}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].layer.name, QString::fromLatin1(expected[i].name)) << i;
        EXPECT_EQ(rows[i].depth, expected[i].depth) << expected[i].name;
        EXPECT_EQ(rows[i].isLockedInHierarchy, expected[i].locked) << expected[i].name;
        EXPECT_EQ(rows[i].hasLinks, expected[i].links) << expected[i].name;
        const ImageEditorDocument& document = e.vm.document.get();
        EXPECT_EQ(rows[i].depth, document.nestingDepth(rows[i].layer)) << "as the document walks it";
    }

    // Folder inside Art inside Folder: each walk stops where it would repeat.
    e.change("Folder", [&](ImageEditorLayer& l) { l.groupID = e.id("Art"); });
    const std::vector<ImageEditorLayerPanelRow> looped = listedLayerRows(e.vm, {});
    for (const ImageEditorLayerPanelRow& row : looped)
        EXPECT_EQ(row.depth, e.vm.document.get().nestingDepth(row.layer)) << row.layer.name.toStdString();
}

} // namespace
} // namespace nilt
