/*
 * Checks the starter document, the selected layer lookups and the queries that walk layers through
 * their groups. Layers lie in one flat list, bottom first, and a groupID in each names its parent,
 * so hierarchy is found by following IDs, which may dangle or form a cycle. Stack builds such
 * lists by name for the hierarchy tests, which then change flags in place and query again. The
 * last test counts how many layer records the release of clipping masks reads, which depends on
 * the earlier releases of the same list.
 */
#include "document/ImageEditorDocument.h"
#include "platform/L10n.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace nilt {
namespace {

// A document of plain pixel and group layers, bottom first, for the
// hierarchy queries. Names double as handles.
struct Stack {
    ImageEditorDocument document;

    // References handed out stay valid while layers are added.
    Stack() { document.layers.reserve(32); }

    // The parent is looked up by name, so it must have been added before its members, or the
    // lookup throws. The returned reference is to the layer inside the document, which lets a test
    // set further fields in the same statement.
    ImageEditorLayer& add(const char* name, bool group = false, const char* parent = nullptr)
    {
        ImageEditorLayer layer =
            group ? ImageEditorLayer::group(name, QSizeF(2, 2)) : ImageEditorLayer::make(name, QSizeF(2, 2));
        if (parent)
            layer.groupID = (*this)[parent].id;
        document.layers.push_back(std::move(layer));
        return document.layers.editBack();
    }
    // Searches from the bottom and returns the first layer of that name, so names in a test have
    // to differ. An unknown name throws and ends the test, rather than giving a reference to
    // nothing.
    ImageEditorLayer& operator[](const char* name)
    {
        for (ImageEditorLayer& layer : document.layers.editAll()) {
            if (layer.name == QLatin1String(name))
                return layer;
        }
        throw std::out_of_range(name);
    }
    QStringList names(const ImageEditorDocumentLayers& layers) const
    {
        QStringList result;
        for (const ImageEditorLayer& layer : layers)
            result << layer.name;
        return result;
    }
};

TEST(Document, StarterFromAnEmptyImageIsOnePixel)
{
    // Both the size and the bitmap are empty here. The canvas and the two layers must still get at
    // least one pixel, in the bitmaps as well as in the stated sizes.
    const ImageEditorDocument document = ImageEditorDocument::make("Untitled", PlatformImage(QSizeF(0, 0), QImage()));
    EXPECT_EQ(document.sourceName, "Untitled");
    EXPECT_EQ(document.canvasSize, QSizeF(1, 1));
    ASSERT_EQ(document.layers.size(), 2u);
    for (const ImageEditorLayer& layer : document.layers) {
        EXPECT_EQ(layer.image.size, QSizeF(1, 1));
        EXPECT_EQ(layer.image.bitmap.size(), QSize(1, 1));
    }
    ASSERT_EQ(document.history.size(), 1u);
    EXPECT_EQ(document.history.front().title, L10n::string("imageEditor.history.open"));
}

TEST(Document, StarterHasALockedBackgroundUnderTheSelectedEditLayer)
{
    QImage pixels(5, 3, QImage::Format_ARGB32);
    pixels.fill(qRgba(0, 0, 255, 255));
    const ImageEditorDocument document = ImageEditorDocument::make("Photo", PlatformImage(pixels));
    EXPECT_EQ(document.canvasSize, QSizeF(5, 3));
    ASSERT_EQ(document.layers.size(), 2u);
    const ImageEditorLayer& background = document.layers[0];
    const ImageEditorLayer& edit = document.layers[1];
    EXPECT_EQ(background.name, L10n::string("imageEditor.layer.background"));
    EXPECT_TRUE(background.isLocked);
    // Pixel (4, 2) is the bottom right corner of the 5 by 3 image, so a picture cut short or
    // shifted would show here.
    EXPECT_EQ(background.image.bitmap.pixelColor(4, 2), QColor(0, 0, 255));
    EXPECT_EQ(edit.name, L10n::string("imageEditor.layer.edit"));
    EXPECT_FALSE(edit.isLocked);
    // A pixel value of 0 is fully transparent: the edit layer starts out empty and lets the
    // background show.
    EXPECT_EQ(edit.image.bitmap.pixel(4, 2), 0u);
    EXPECT_EQ(document.selectedLayerIndex(), 1);
    EXPECT_EQ(document.selectedLayerIDs, std::set<QUuid>{edit.id});
    EXPECT_EQ(document.selectedLayer()->id, edit.id);
    EXPECT_TRUE(document.areExtrasVisible && document.areGuidesVisible && document.areRulersVisible
                && document.isGuideSnappingEnabled && document.areSelectionEdgesVisible
                && document.areTransformControlsVisible);
    EXPECT_FALSE(document.areGuidesLocked || document.isGridVisible || document.isGridSnappingEnabled);
    EXPECT_EQ(document.gridSpacing, 32);
    EXPECT_EQ(document.globalLightAngle, -45);
    EXPECT_FALSE(document.selection || document.savedSelection || document.designCanvasMetadata);
}

TEST(Document, CopiesShareTheirImagesUntilAnEditStoresANewOne)
{
    const ImageEditorDocument before = ImageEditorDocument::make("Doc", PlatformImage(QSizeF(4, 4), QImage()));
    ImageEditorDocument after = before;
    EXPECT_EQ(after, before);
    // constBits gives the address of the pixels without detaching them, so equal addresses prove
    // that the copy shares them.
    EXPECT_EQ(after.layers[0].image.bitmap.constBits(), before.layers[0].image.bitmap.constBits());
    // The new bitmap holds the same pixels, yet the documents must differ afterwards: storing a
    // new image counts as a change even when it looks the same.
    after.layers.edit(1).image = PlatformImage(after.layers[1].image.bitmap.copy());
    EXPECT_NE(after, before);
}

TEST(Document, SelectedLayerLookupsTakeTheFirstMatchAndFindNothingForADanglingID)
{
    Stack s;
    s.add("a");
    // Gives both layers one ID, so that the lookup has two matches to choose from; the lower one,
    // at index 0, has to win.
    s.add("b").id = s["a"].id;
    s.document.selectedLayerID = s["a"].id;
    EXPECT_EQ(s.document.selectedLayerIndex(), 0);
    EXPECT_EQ(s.document.selectedLayer()->name, "a");
    s.document.selectedLayerID = QUuid::createUuid();
    EXPECT_FALSE(s.document.selectedLayerIndex());
    EXPECT_FALSE(s.document.selectedLayer());
    s.document.selectedLayerID.reset();
    EXPECT_FALSE(s.document.selectedLayer());
}

TEST(Hierarchy, EnclosingGroupsRunInnermostFirstAndStopAtTheStopGroup)
{
    Stack s;
    s.add("outer", true);
    s.add("inner", true, "outer");
    s.add("leaf", false, "inner");
    s.add("top");
    const ImageEditorLayer& leaf = s["leaf"];
    EXPECT_EQ(s.names(s.document.enclosingGroups(leaf)), (QStringList{"inner", "outer"}));
    // The stop group itself is left out of the result, so stopping at the direct parent gives an
    // empty list.
    EXPECT_EQ(s.names(s.document.enclosingGroups(leaf, s["outer"].id)), QStringList{"inner"});
    EXPECT_TRUE(s.document.enclosingGroups(leaf, s["inner"].id).empty());
    EXPECT_EQ(s.document.nestingDepth(leaf), 2);
    EXPECT_EQ(s.document.nestingDepth(s["top"]), 0);
    EXPECT_EQ(s.document.parentGroup(leaf)->name, "inner");
    EXPECT_FALSE(s.document.parentGroup(s["outer"]));
}

TEST(Hierarchy, BrokenLinksAndCyclesEndTheWalkQuietly)
{
    Stack s;
    s.add("g1", true);
    s.add("g2", true, "g1");
    s.add("g3", true, "g2");
    // The link can be closed only now, because g3 has to exist before its ID can be used.
    s["g1"].groupID = s["g3"].id; // g1 -> g3 -> g2 -> g1
    s.add("self", true);
    s["self"].groupID = s["self"].id;
    s.add("pixel");
    s.add("member", false, "g2");
    s.add("orphan").groupID = QUuid::createUuid();
    s.add("notGroup").groupID = s["pixel"].id;
    s.add("inSelf", false, "self");

    // The walk lists a group once and ends when it meets one again: from member it goes g2, g1, g3
    // and stops before g2. The starting layer doesn't count as met, which is why the walk from g1
    // ends with g1 itself.
    EXPECT_EQ(s.names(s.document.enclosingGroups(s["member"])), (QStringList{"g2", "g1", "g3"}));
    EXPECT_EQ(s.names(s.document.enclosingGroups(s["g1"])), (QStringList{"g3", "g2", "g1"}));
    EXPECT_EQ(s.names(s.document.enclosingGroups(s["inSelf"])), QStringList{"self"});
    // One parent ID matches no layer and the other belongs to a pixel layer. Both layers are
    // treated as if they stood at the top level, so a broken link neither hides nor locks them.
    for (const char* name : {"orphan", "notGroup"}) {
        const ImageEditorLayer& layer = s[name];
        EXPECT_EQ(s.document.nestingDepth(layer), 0) << name;
        EXPECT_FALSE(s.document.parentGroup(layer)) << name;
        EXPECT_TRUE(s.document.isLayerVisibleInHierarchy(layer)) << name;
        EXPECT_FALSE(s.document.isLayerLockedInHierarchy(layer)) << name;
    }
    // Every query that walks finishes on a cycle.
    s["g3"].isVisible = false;
    // g3 is the last group reached from member, so finding it hidden shows that the walk went all
    // the way round before it stopped.
    s["g2"].locksPosition = true;
    EXPECT_FALSE(s.document.isLayerVisibleInHierarchy(s["member"]));
    EXPECT_TRUE(s.document.isPositionLockedInHierarchy(s["member"]));
    EXPECT_FALSE(s.document.isTransparencyLockedInHierarchy(s["member"]));
}

TEST(Hierarchy, HiddenAndLockedGroupsActOnEveryMemberAtEveryDepth)
{
    Stack s;
    s.add("outer", true);
    s.add("inner", true, "outer");
    s.add("deep", false, "inner");
    s.add("hiddenSelf", false, "inner").isVisible = false;
    s["outer"].isVisible = false;
    s["outer"].isLocked = true;

    const ImageEditorDocument& d = s.document;
    EXPECT_FALSE(d.isLayerVisibleInHierarchy(s["deep"]));
    // Hiding the group leaves the member's own flag alone; the hidden state is worked out at each
    // query. Showing the group again therefore brings back deep, but not hiddenSelf.
    EXPECT_TRUE(s["deep"].isVisible);
    EXPECT_FALSE(d.isVisibleContentLayer(s["deep"]));
    EXPECT_TRUE(d.isLayerLockedInHierarchy(s["deep"]));
    EXPECT_TRUE(d.arePixelsLockedInHierarchy(s["deep"]));
    EXPECT_TRUE(d.isPositionLockedInHierarchy(s["deep"]));
    EXPECT_FALSE(d.isTransparencyLockedInHierarchy(s["deep"])); // a full lock is not a transparency lock

    s["outer"].isVisible = true;
    s["outer"].isLocked = false;
    s["inner"].locksTransparentPixels = true;
    EXPECT_TRUE(d.isLayerVisibleInHierarchy(s["deep"]));
    EXPECT_TRUE(d.isVisibleContentLayer(s["deep"]));
    EXPECT_FALSE(d.isVisibleContentLayer(s["inner"])); // groups bring no pixels of their own
    EXPECT_FALSE(d.isLayerVisibleInHierarchy(s["hiddenSelf"]));
    EXPECT_FALSE(d.arePixelsLockedInHierarchy(s["deep"]));
    EXPECT_TRUE(d.isTransparencyLockedInHierarchy(s["deep"]));

    // With the groups unlocked again, the layer's own flags decide. A full lock counts as a pixel
    // lock and a position lock too, but neither of those two counts as a full lock.
    struct Lock {
        bool locked, pixels, position;
        bool wantLocked, wantPixels, wantPosition;
    };
    for (const Lock l : {Lock{false, true, false, false, true, false}, Lock{false, false, true, false, false, true},
                         Lock{true, false, false, true, true, true}}) {
        // The probe is a copy that isn't in the document. The queries read flags from the layer
        // they are given, and use the document to find its groups.
        ImageEditorLayer probe = s["deep"];
        probe.isLocked = l.locked;
        probe.locksPixels = l.pixels;
        probe.locksPosition = l.position;
        EXPECT_EQ(d.isLayerLockedInHierarchy(probe), l.wantLocked);
        EXPECT_EQ(d.arePixelsLockedInHierarchy(probe), l.wantPixels);
        EXPECT_EQ(d.isPositionLockedInHierarchy(probe), l.wantPosition);
    }
}

TEST(Hierarchy, ClippingBaseSkipsGroupsAdjustmentsFiltersAndOtherGroupsMembers)
{
    struct Layer {
        const char* name;
        char kind;
        const char* parent;
        bool clipping;
    };
    // bases holds the expected index for the layer at the same position, or nothing where there is
    // no base.
    struct Row {
        std::vector<Layer> stack;
        std::vector<std::optional<qsizetype>> bases;
    };
    // Kinds: p pixel, g group, a adjustment, f filter.
    const Row rows[] = {
        {{{"A", 'p', nullptr, false}, {"G", 'g', nullptr, false}, {"C", 'p', "G", false}, {"K", 'p', nullptr, true}},
         {std::nullopt, std::nullopt, std::nullopt, 0}},
        {{{"A", 'p', nullptr, false}, {"K1", 'p', nullptr, true}, {"K2", 'p', nullptr, true}}, {std::nullopt, 0, 0}},
        {{{"G", 'g', nullptr, false}, {"Adj", 'a', "G", false}, {"Fil", 'f', "G", false}, {"K", 'p', "G", true}},
         {std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
        {{{"K", 'p', nullptr, true}}, {std::nullopt}},
        {{{"G", 'g', nullptr, false}, {"B", 'p', "G", false}, {"X", 'p', nullptr, false}, {"K", 'p', "G", true}},
         {std::nullopt, std::nullopt, std::nullopt, 1}},
    };
    // In the first row K, at the top level, passes over C, which is in G, and G itself, and
    // reaches A at 0. In the second, K2 passes over K1, itself a mask, and also gets 0. In the
    // last, K looks inside G, so it skips X and finds B at 1.
    for (const Row& row : rows) {
        Stack s;
        for (const Layer& l : row.stack) {
            ImageEditorLayer& layer = s.add(l.name, l.kind == 'g', l.parent);
            if (l.kind == 'a')
                layer.kind = ImageEditorLayerKind::Adjustment{ImageEditorAdjustment::invert, 1};
            if (l.kind == 'f')
                layer.kind = ImageEditorLayerKind::Filter{ImageEditorFilter::median, 1};
            layer.isClippingMask = l.clipping;
        }
        for (qsizetype i = 0; i < qsizetype(row.bases.size()); ++i)
            EXPECT_EQ(s.document.clippingBaseIndex(i), row.bases[std::size_t(i)]) << row.stack[std::size_t(i)].name;
        // An index outside the list gives no base, so callers needn't check the range first.
        EXPECT_FALSE(s.document.clippingBaseIndex(-1));
        EXPECT_FALSE(s.document.clippingBaseIndex(qsizetype(row.stack.size())));
    }
}

TEST(Hierarchy, ClippingBaseBelowACountInAGroup)
{
    Stack s;
    s.add("G", true);
    s.add("inG", false, "G");
    s.add("top");
    const std::optional<QUuid> g = s["G"].id;
    // The count says how many layers from the bottom are considered: 2 covers indexes 0 and 1, and
    // 3 is the first count to include top.
    EXPECT_FALSE(s.document.hasClippingBaseBelow(0, std::nullopt));
    EXPECT_FALSE(s.document.hasClippingBaseBelow(2, std::nullopt)); // only the group and a member of it
    EXPECT_TRUE(s.document.hasClippingBaseBelow(3, std::nullopt));
    EXPECT_FALSE(s.document.hasClippingBaseBelow(1, g));
    EXPECT_TRUE(s.document.hasClippingBaseBelow(2, g));
    EXPECT_TRUE(s.document.hasClippingBaseBelow(99, g)); // a count past the end reads no further than the layers
}

// A structural write of a stack that held no clipping mask is released by a
// look at the records written since, and still releases a mask among them
// left without a base; once a mask is in the stack, or the list was not the
// one released, the whole stack is read again.
TEST(Hierarchy, ReleasingAStackWithoutClippingMasksReadsOnlyItsWrites)
{
    ImageEditorDocument document;
    for (int i = 0; i < 2000; ++i)
        document.layers.push_back(ImageEditorLayer::make(QStringLiteral("L%1").arg(i), QSizeF(1, 1)));
    // The counter keeps running from one release to the next, so the cost of one call is the
    // difference around it. The release must run before the pair is built, because the pair reads
    // the counter a second time.
    const auto readByRelease = [&] {
        const std::int64_t before = ImageEditorDocument::clippingReleaseLayersRead();
        const bool changed = document.releaseOrphanedClippingMasks();
        return std::pair{ImageEditorDocument::clippingReleaseLayersRead() - before, changed};
    };
    EXPECT_EQ(readByRelease(), std::pair(std::int64_t(2000), false));
    // A copy written in two places, as an edit writes its working copy.
    ImageEditorDocument edited = document;
    // The erase touches position 1000 and the rename 1001, so the two writes span two records. The
    // other 1998 needn't be read, since they were found without a mask before.
    edited.layers.erase(edited.layers.begin() + 1000);
    edited.layers.edit(1001).name = QStringLiteral("Renamed");
    std::swap(document, edited);
    EXPECT_EQ(readByRelease(), std::pair(std::int64_t(2), false));

    // A mask put in with nothing of the top level below it: released.
    ImageEditorLayer orphan = ImageEditorLayer::make(QStringLiteral("Orphan"), QSizeF(1, 1));
    orphan.isClippingMask = true;
    // At index 0 nothing lies below the mask, so the release clears its flag and reports a change.
    // That leaves a stack without masks, from which the next writes are counted.
    document.layers.insert(document.layers.begin(), orphan);
    EXPECT_EQ(readByRelease(), std::pair(std::int64_t(1), true));
    EXPECT_FALSE(document.layers[0].isClippingMask);
    // A mask on a base: kept; the writes since the last list found without
    // one are still read alone, through a copy named and written after it.
    document.layers.edit(5).isClippingMask = true;
    // The layer at 4 is a base, so the mask stays and nothing is reported as changed. Because a
    // mask is now in the stack, the span of writes isn't started afresh, and the following
    // releases read this record again.
    EXPECT_EQ(readByRelease(), std::pair(std::int64_t(1), false));
    EXPECT_TRUE(document.layers[5].isClippingMask);
    document.layers.edit(4).isGroupExpanded = false;
    // The writes now reach from 4 to 5, which makes two records. The write at 7 below widens that
    // to 4 through 7, four records, although 6 was never written.
    EXPECT_EQ(readByRelease(), std::pair(std::int64_t(2), false));
    edited = document;
    edited.layers.edit(7).isGroupExpanded = false;
    std::swap(document, edited);
    EXPECT_EQ(readByRelease(), std::pair(std::int64_t(4), false));
    // Clearing the flag lies within the same span, so four records are read once more. After that
    // the stack is free of masks and the span starts again, which is why the next count is 3 and
    // not larger.
    document.layers.edit(5).isClippingMask = false;
    EXPECT_EQ(readByRelease(), std::pair(std::int64_t(4), false));
    // An undo's list, spliced from the live one around what it gives back,
    // then copied and written by the next edit: read where the two wrote.
    edited = document;
    // Takes the first 10 layers of the live list, the new one, and then the rest, so the new layer
    // lands at index 10. With the rename at 12, the release reads 10 through 12.
    edited.layers =
        ImageEditorDocumentLayers::spliced(document.layers, 10,
                                           {std::make_shared<ImageEditorDocumentLayers::Node>(
                                               ImageEditorLayer::make(QStringLiteral("Back"), QSizeF(1, 1)))},
                                           document.layers.size() - 10);
    ImageEditorDocument next = edited;
    next.layers.edit(12).name = QStringLiteral("Renamed");
    std::swap(document, next);
    EXPECT_EQ(readByRelease(), std::pair(std::int64_t(3), false));
    // A mask put in, then a copy written further up: read from the mask to
    // the write, the mask among them.
    document.layers.edit(20).isClippingMask = true;
    EXPECT_EQ(readByRelease(), std::pair(std::int64_t(1), false));
    edited = document;
    edited.layers.edit(30).isGroupExpanded = false;
    std::swap(document, edited);
    // The mask at 20 kept the span open, so a write at 30 makes it 20 through 30, eleven records.
    EXPECT_EQ(readByRelease(), std::pair(std::int64_t(11), false));
    // A list the release never saw is read whole.
    ImageEditorDocument other;
    other.layers = {ImageEditorLayer::make(QStringLiteral("A"), QSizeF(1, 1)),
                    ImageEditorLayer::make(QStringLiteral("B"), QSizeF(1, 1))};
    other.layers.edit(1).isClippingMask = true;
    const std::int64_t before = ImageEditorDocument::clippingReleaseLayersRead();
    // B is a mask with A below it as its base, so nothing is released, but both records had to be
    // read to find that out.
    EXPECT_FALSE(other.releaseOrphanedClippingMasks());
    EXPECT_EQ(ImageEditorDocument::clippingReleaseLayersRead() - before, 2);
}

} // namespace
} // namespace nilt
