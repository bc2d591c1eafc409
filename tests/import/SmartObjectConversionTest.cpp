// Converting layers into a smart object, and the maintenance commands on
// smart objects already in the document.
#include "import/SmartObjectSupport.h"
#include "support/DocumentWrites.h"

#include "import/ImageEditorSmartObjectConversion.h"
#include "pixels/ImageEditorVisiblePixelBounds.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace nilt {
namespace {

using test::filledLayer;
using test::smartLayer;
using test::solidImage;
using test::text;

// Works on its own copy of the layer. Both flags are overwritten, so pass true for each lock that
// should remain.
ImageEditorLayer locked(ImageEditorLayer layer, bool pixels, bool position)
{
    layer.locksPixels = pixels;
    layer.locksPosition = position;
    return layer;
}

TEST(SmartObjectConversion, CandidateRules)
{
    test::SmartObjectDocument d;
    ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("Group"), QSizeF(100, 80));
    ImageEditorLayer inGroup = filledLayer(QStringLiteral("In group"), QRectF(0, 0, 10, 10), Qt::red);
    inGroup.groupID = group.id;
    // Locked both ways, yet it does not stop its group from converting; the two locked root layers
    // further down are refused.
    ImageEditorLayer lockedInGroup =
        locked(filledLayer(QStringLiteral("Locked"), QRectF(0, 0, 4, 4), Qt::red), true, true);
    lockedInGroup.groupID = group.id;
    const ImageEditorLayer base = filledLayer(QStringLiteral("Base"), QRectF(0, 0, 20, 20), Qt::blue);
    // A clipping mask takes its shape from the layer beneath, so it has to follow Base in the
    // list.
    ImageEditorLayer clip = filledLayer(QStringLiteral("Clip"), QRectF(0, 0, 20, 20), Qt::green);
    clip.isClippingMask = true;
    const ImageEditorLayer smart = smartLayer(QStringLiteral("Smart"), solidImage(4, 4, Qt::red), QRectF(0, 0, 4, 4));
    const ImageEditorLayer fill =
        ImageEditorLayer::solidColorFillLayer(QStringLiteral("Fill"), QSizeF(100, 80), 1, 0, 0);
    const ImageEditorLayer pixelLock =
        locked(filledLayer(QStringLiteral("P"), QRectF(0, 0, 4, 4), Qt::red), true, false);
    const ImageEditorLayer positionLock =
        locked(filledLayer(QStringLiteral("Q"), QRectF(0, 0, 4, 4), Qt::red), false, true);
    // The list runs from bottom to top, and the insertion indices checked below rest on this
    // order: the group's children are at 0 and 1, the group at 2, Base at 3 and Clip at 4.
    d.set({inGroup, lockedInGroup, group, base, clip, smart, fill, pixelLock, positionLock});

    struct Case {
        const char* what;
        std::set<QUuid> ids;
        bool converts;
    };
    // The rules apply to the roots, meaning the chosen layers left once those inside a chosen
    // group are set aside. The roots must share a parent, be unlocked and bring the base of any
    // clipping mask. A lone smart object or fill layer is refused, but a smart object converts
    // together with another layer.
    const Case cases[] = {
        {"a group alone, a locked child inside it", {group.id}, true},
        {"a group and its child: the group is the only root", {group.id, inGroup.id}, true},
        {"a smart object alone", {smart.id}, false},
        {"a fill layer alone", {fill.id}, false},
        {"a smart object with another root", {smart.id, base.id}, true},
        {"roots in different parents", {inGroup.id, base.id}, false},
        {"a clipping mask without its base", {clip.id}, false},
        {"a clipping mask with its base", {clip.id, base.id}, true},
        {"a pixel-locked root", {pixelLock.id}, false},
        {"a position-locked root", {positionLock.id}, false},
        {"nothing", {}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(smartObjectConversionCandidate(d.vm, c.ids).has_value(), c.converts) << c.what;

    const auto nested = smartObjectConversionCandidate(d.vm, {group.id});
    ASSERT_TRUE(nested);
    // The children go with their group though only the group was asked for, so nothing is left
    // pointing to a missing parent.
    EXPECT_EQ(nested->removedLayerIDs, (std::set<QUuid>{group.id, inGroup.id, lockedInGroup.id}));
    // The lowest removed layer sets the index: the group itself is at 2, but its first child is at
    // 0.
    EXPECT_EQ(nested->insertionIndex, 0);
    EXPECT_EQ(nested->sourceName, QStringLiteral("Group"));
    const auto pair = smartObjectConversionCandidate(d.vm, {clip.id, base.id});
    ASSERT_TRUE(pair);
    // Base at 3 is lower than Clip at 4, so the smart object goes in at 3.
    EXPECT_EQ(pair->insertionIndex, 3);
    // Several roots get a name made from their count, while a single root lends its own, as the
    // group did above.
    EXPECT_EQ(pair->sourceName, L10n::format(QStringLiteral("imageEditor.layer.smartObjectSelectionName"), qint64(2)));
}

TEST(SmartObjectConversion, ConvertReplacesTheLayersWithTheirCroppedComposite)
{
    test::SmartObjectDocument d;
    const ImageEditorLayer bottom = filledLayer(QStringLiteral("Bottom"), QRectF(0, 0, 100, 80), Qt::white);
    const ImageEditorLayer red = filledLayer(QStringLiteral("Red"), QRectF(10, 20, 10, 10), Qt::red);
    const ImageEditorLayer blue = filledLayer(QStringLiteral("Blue"), QRectF(30, 25, 10, 15), Qt::blue);
    const ImageEditorLayer top = filledLayer(QStringLiteral("Top"), QRectF(90, 0, 5, 5), Qt::black);
    // The selected layers lie between two others, so the test can see that both neighbours and
    // their order survive.
    d.set({bottom, red, blue, top}, {red.id, blue.id});
    d.vm.document.modify([&](ImageEditorDocument& doc) {
        // Links run both ways between Top and Red. Top stays while Red goes, so Top's link would
        // point to a missing layer if it were not removed.
        doc.layers.edit(3).linkedLayerIDs = {red.id};
        doc.layers.edit(1).linkedLayerIDs = {top.id};
    });
    // Mask editing is switched on so that the conversion has to end it, as the layer it belonged
    // to is replaced.
    d.vm.readouts.isEditingLayerMask = true;
    // Both counts are read after the setup writes above, so they measure the conversion alone.
    const std::size_t undo = d.undoSteps();
    const std::size_t history = d.historyEntries();

    ASSERT_TRUE(canConvertToSmartObject(d.vm));
    // The links mended and the selection land with the new layer, at once.
    EXPECT_EQ(test::documentWritesDuring(d.vm, [&] { ASSERT_TRUE(convertToSmartObject(d.vm)); }), 1);
    const ImageEditorDocument& doc = d.document();
    ASSERT_EQ(doc.layers.size(), 3u);
    // The result takes the slot of the lowest layer it replaces, which is 1.
    const ImageEditorLayer& made = doc.layers[1];
    EXPECT_EQ(doc.layers[0].id, bottom.id);
    EXPECT_EQ(doc.layers[2].id, top.id);
    // The union of the two frames: x runs from 10 to 40 and y from 20 to 40, which gives 30 by 20
    // instead of the full canvas.
    EXPECT_EQ(made.frame, QRectF(10, 20, 30, 20));
    ASSERT_TRUE(made.smartObjectContent());
    const QString sourceName = L10n::format(QStringLiteral("imageEditor.layer.smartObjectSelectionName"), qint64(2));
    EXPECT_EQ(made.smartObjectContent()->sourceName, sourceName);
    EXPECT_EQ(made.name, L10n::format(QStringLiteral("imageEditor.layer.smartObjectName"), sourceName));
    EXPECT_EQ(made.smartObjectContent()->originalSize, QSizeF(30, 20));
    // Pixels are counted from the new frame's corner, so (0, 0) is canvas point (10, 20), inside
    // Red. (25, 15) is canvas (35, 35), inside Blue.
    EXPECT_EQ(made.image.bitmap.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(made.image.bitmap.pixelColor(25, 15), QColor(Qt::blue));
    // This is canvas (25, 22), in the gap between Red and Blue. It is transparent, which also
    // shows that the white layer beneath was left out of the composite.
    EXPECT_EQ(made.image.bitmap.pixelColor(15, 2).alpha(), 0);
    // Links to the removed layers are gone.
    EXPECT_TRUE(doc.layers[2].linkedLayerIDs.empty());
    EXPECT_EQ(doc.selectedLayerIDs, std::set<QUuid>{made.id});
    EXPECT_EQ(doc.selectedLayerID, made.id);
    EXPECT_FALSE(d.vm.readouts.isEditingLayerMask.get());
    EXPECT_EQ(d.undoSteps(), undo + 1);
    EXPECT_EQ(d.historyEntries(), history + 1);
    EXPECT_EQ(d.status(), text("imageEditor.status.layerSmartObject"));

    // One undo brings both source layers back, so removing them and adding the result are a single
    // step.
    d.vm.undo();
    EXPECT_EQ(d.document().layers.size(), 4u);
}

TEST(SmartObjectConversion, InvisibleContentIsFramedByItsBounds)
{
    test::SmartObjectDocument d;
    // Reaches past the 100 by 80 canvas on two sides, so 10 by 10 of it lies inside.
    ImageEditorLayer hidden = filledLayer(QStringLiteral("Hidden"), QRectF(90, 70, 20, 20), Qt::red);
    hidden.isVisible = false;
    d.set({hidden}, {hidden.id});
    ASSERT_TRUE(convertToSmartObject(d.vm));
    const ImageEditorLayer& made = d.document().layers.front();
    // With no visible pixels to crop to, the layer's frame is used instead, cut to the canvas: 100
    // - 90 = 10 wide and 80 - 70 = 10 high.
    EXPECT_EQ(made.frame, QRectF(90, 70, 10, 10));
    // Hidden layers stay hidden in the composite, so its pixels are all transparent although the
    // layer was filled with red.
    EXPECT_FALSE(visiblePixelBounds(made.image.bitmap).has_value());

    ImageEditorLayer outside = ImageEditorLayer::make(QStringLiteral("Outside"), QSizeF(10, 10));
    // Lies wholly off the canvas, so cutting the frame to the canvas leaves nothing, and the whole
    // canvas becomes the frame.
    outside.frame = QRectF(200, 200, 10, 10);
    d.set({outside}, {outside.id});
    ASSERT_TRUE(convertToSmartObject(d.vm));
    EXPECT_EQ(d.document().layers.front().frame, QRectF(0, 0, 100, 80));

    // An empty canvas-size layer: a transparent smart object of canvas size.
    const ImageEditorLayer empty = ImageEditorLayer::make(QStringLiteral("Empty"), QSizeF(100, 80));
    d.set({empty}, {empty.id});
    ASSERT_TRUE(convertToSmartObject(d.vm));
    EXPECT_EQ(d.document().layers.front().frame, QRectF(0, 0, 100, 80));
    EXPECT_EQ(d.document().layers.front().smartObjectContent()->originalSize, QSizeF(100, 80));
}

TEST(SmartObjectConversion, RefusalsChangeNothingButTheStatus)
{
    test::SmartObjectDocument d;
    const ImageEditorLayer smart = smartLayer(QStringLiteral("Smart"), solidImage(4, 4, Qt::red), QRectF(0, 0, 4, 4));
    const ImageEditorLayer plain = filledLayer(QStringLiteral("Plain"), QRectF(0, 0, 4, 4), Qt::red);
    d.set({smart, plain}, {smart.id});
    // Taken as a copy once the layers are set, so every refusal below is measured against the same
    // state.
    const ImageEditorDocument before = d.document();
    const std::size_t undo = d.undoSteps();
    EXPECT_FALSE(convertToSmartObject(d.vm));
    EXPECT_EQ(d.status(), text("imageEditor.status.smartObjectConversionWrapsNothing"));
    makeSmartObjectUnique(d.vm); // its source is its own already
    EXPECT_EQ(d.status(), text("imageEditor.status.smartObjectAlreadyUnique"));
    resetSmartObjectTransform(d.vm); // at its original size already
    EXPECT_EQ(d.status(), text("imageEditor.status.smartObjectTransformAlreadyReset"));
    d.select({smart.id, plain.id});
    EXPECT_FALSE(newSmartObjectViaCopy(d.vm)); // two targets
    EXPECT_EQ(d.status(), text("imageEditor.status.smartObjectViaCopyNeedsOne"));
    d.select({plain.id});
    EXPECT_FALSE(newSmartObjectViaCopy(d.vm)); // not a smart object
    EXPECT_EQ(d.status(), text("imageEditor.status.smartObjectViaCopyNeedsOne"));
    // Without a smart object in the selection the message differs from the one for a source that
    // is already unique.
    makeSmartObjectUnique(d.vm);
    EXPECT_EQ(d.status(), text("imageEditor.status.smartObjectNeedsSmartObject"));
    // Compares the layers and not the whole document, since the selection was changed on purpose
    // by the calls above.
    EXPECT_EQ(d.document().layers, before.layers);
    EXPECT_EQ(d.undoSteps(), undo);

    // The row form says nothing.
    d.vm.workspace.statusText = QStringLiteral("before");
    EXPECT_FALSE(convertToSmartObject(d.vm, smart.id));
    EXPECT_EQ(d.status(), QStringLiteral("before"));
}

// Each way the selected layers fail to make one smart object, and the
// words that say so.
TEST(SmartObjectConversion, ARefusedConversionSaysWhy)
{
    // arrange edits a fresh list of A, B and the group G at indices 0, 1 and 2. selected holds
    // indices into that list, because the ids are not known when the table is written.
    struct Case {
        const char* name;
        std::function<void(std::vector<ImageEditorLayer>&)> arrange;
        std::vector<int> selected;
        const char* statusKey;
    };
    const Case cases[] = {
        {"nothing selected", [](std::vector<ImageEditorLayer>&) {}, {}, "smartObjectConversionNeedsLayer"},
        {"layers of two groups",
         [](std::vector<ImageEditorLayer>& l) { l[1].groupID = l[2].id; },
         {0, 1},
         "smartObjectConversionAcrossGroups"},
        {"a locked layer",
         [](std::vector<ImageEditorLayer>& l) { l[1].locksPosition = true; },
         {0, 1},
         "smartObjectConversionLocked"},
        {"a clipping mask without its base",
         [](std::vector<ImageEditorLayer>& l) { l[1].isClippingMask = true; },
         {1},
         "smartObjectConversionNeedsClipBase"},
    };
    // Each case gets its own document, so neither status nor undo steps carry over from the case
    // before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::SmartObjectDocument d;
        std::vector<ImageEditorLayer> layers = {filledLayer(QStringLiteral("A"), QRectF(0, 0, 4, 4), Qt::red),
                                                filledLayer(QStringLiteral("B"), QRectF(0, 0, 4, 4), Qt::blue),
                                                ImageEditorLayer::group(QStringLiteral("G"), QSizeF(4, 4))};
        // Must run before d.set(), which hands the finished list to the document.
        c.arrange(layers);
        std::vector<QUuid> ids;
        for (const int i : c.selected)
            ids.push_back(layers[std::size_t(i)].id);
        d.set(layers, ids);
        const std::size_t undo = d.undoSteps();
        EXPECT_FALSE(convertToSmartObject(d.vm));
        // The table holds only the last part of each key. The joined string is a temporary that
        // lives until the end of this statement, so the pointer from c_str() stays valid for the
        // lookup.
        EXPECT_EQ(d.status(), text((std::string("imageEditor.status.") + c.statusKey).c_str()));
        EXPECT_EQ(d.undoSteps(), undo);
    }
}

TEST(SmartObjectConversion, NewViaCopyGivesTheDuplicateASourceOfItsOwn)
{
    test::SmartObjectDocument d;
    // Placed at twice its source size, so the copy can be seen to keep the placement instead of
    // falling back to 6 by 4.
    const ImageEditorLayer smart = smartLayer(QStringLiteral("Logo"), solidImage(6, 4, Qt::red), QRectF(10, 10, 12, 8));
    d.set({smart}, {smart.id});
    ASSERT_TRUE(canNewSmartObjectViaCopy(d.vm));
    ASSERT_TRUE(newSmartObjectViaCopy(d.vm));
    ASSERT_EQ(d.document().layers.size(), 2u);
    const ImageEditorLayer& copy = d.document().layers[1];
    EXPECT_NE(copy.id, smart.id);
    EXPECT_EQ(copy.name, L10n::format(QStringLiteral("imageEditor.layer.copyName"), QStringLiteral("Logo")));
    EXPECT_EQ(copy.frame, smart.frame);
    EXPECT_EQ(copy.image, smart.image);
    // The pixels and the original size are the same, but the source id is new. Layers with the
    // same id are instances of one source, so the copy starts out independent.
    EXPECT_NE(copy.smartObjectContent()->sourceID, smart.smartObjectContent()->sourceID);
    EXPECT_EQ(copy.smartObjectContent()->originalSize, smart.smartObjectContent()->originalSize);
    EXPECT_EQ(d.document().selectedLayerID, copy.id);
    // The anchor for range selection moves to the copy as well; left behind, it would no longer
    // match the selected layer.
    EXPECT_EQ(d.vm.documentLevel.layerSelectionAnchorID, copy.id);
    EXPECT_EQ(d.status(), text("imageEditor.status.layerSmartObjectCreatedViaCopy"));
}

TEST(SmartObjectConversion, MakeUniqueGivesEverySharedTargetItsOwnSource)
{
    test::SmartObjectDocument d;
    const QUuid shared = QUuid::createUuid();
    const PlatformImage image = solidImage(4, 4, Qt::red);
    const ImageEditorLayer a = smartLayer(QStringLiteral("A"), image, QRectF(0, 0, 4, 4), shared);
    const ImageEditorLayer b = smartLayer(QStringLiteral("B"), image, QRectF(8, 0, 4, 4), shared);
    const ImageEditorLayer c = smartLayer(QStringLiteral("C"), image, QRectF(16, 0, 4, 4), shared);
    // Three layers share a source and two are selected, so the test can tell changed targets from
    // an untouched instance.
    d.set({a, b, c}, {a.id, b.id});
    const std::size_t undo = d.undoSteps();
    ASSERT_TRUE(canMakeSmartObjectUnique(d.vm));
    makeSmartObjectUnique(d.vm);
    const QUuid sa = d.layer(a.id).smartObjectContent()->sourceID;
    const QUuid sb = d.layer(b.id).smartObjectContent()->sourceID;
    EXPECT_NE(sa, shared);
    EXPECT_NE(sb, shared);
    // Differing from the old source is not enough. If both targets got the same new id they would
    // still share a source with each other.
    EXPECT_NE(sa, sb);
    // An instance that was not selected keeps the old source.
    EXPECT_EQ(d.layer(c.id).smartObjectContent()->sourceID, shared);
    EXPECT_EQ(d.undoSteps(), undo + 1);
    EXPECT_EQ(d.status(),
              L10n::format(QStringLiteral("imageEditor.status.layerSmartObjectMadeUniqueSelected"), qint64(2)));
    // C is the last instance of its source now.
    d.select({c.id});
    // A source with one remaining user has nothing to separate from, so the command is disabled.
    EXPECT_FALSE(canMakeSmartObjectUnique(d.vm));
}

TEST(SmartObjectConversion, ResetTransformRestoresThePlacedSizeAroundTheCentre)
{
    test::SmartObjectDocument d;
    ImageEditorLayer scaled = smartLayer(QStringLiteral("S"), solidImage(100, 50, Qt::red), QRectF(10, 10, 200, 100));
    ImageEditorLayer zero = smartLayer(QStringLiteral("Z"), solidImage(2, 2, Qt::red), QRectF(0, 0, 10, 10));
    // Replaces the content so that the original size is 0 by 0 while the image remains 2 by 2, the
    // case where restoring the size literally would give an empty frame.
    zero.kind = ImageEditorLayerKind::SmartObject{
        ImageEditorSmartObjectContent{QStringLiteral("Z"), QSizeF(0, 0), QUuid::createUuid()}};
    d.set({scaled}, {scaled.id});
    resetSmartObjectTransform(d.vm);
    // The centre stays at (110, 60) while the size returns to 100 by 50: 110 - 50 = 60 and 60 - 25
    // = 35.
    EXPECT_EQ(d.layer(scaled.id).frame, QRectF(60, 35, 100, 50));
    EXPECT_EQ(d.status(), text("imageEditor.status.layerSmartObjectTransformReset"));
    // After the reset the layer is at its original size, so a second reset is not offered.
    EXPECT_FALSE(canResetSmartObjectTransform(d.vm));

    d.set({zero}, {zero.id});
    resetSmartObjectTransform(d.vm);
    // A zero size is raised to 1 by 1 around the old centre (5, 5), and 5 - 0.5 gives 4.5.
    EXPECT_EQ(d.layer(zero.id).frame, QRectF(4.5, 4.5, 1, 1));
}

} // namespace
} // namespace nilt
