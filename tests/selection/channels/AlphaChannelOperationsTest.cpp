// Saved alpha channels: made from the selection and layers, loaded back,
// turned into masks and layers, edited and listed.
#include "layers/masks/MasksFixture.h"

#include "editor/selection/ImageEditorChannelPreviewImages.h"
#include "platform/L10n.h"
#include "selection/channels/ImageEditorAlphaChannelOperations.h"
#include "selection/channels/ImageEditorChannelQueries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace nilt {
namespace {

namespace Ops = ImageEditorAlphaChannelOperations;
using test::MasksFixture;

QString status(const ImageEditorViewModel& vm) { return vm.workspace.statusText.get(); }
QString text(const char* key) { return L10n::string(QString::fromLatin1(key)); }

// Puts the channel straight into the document, past the operations under test, so that a test can
// choose the exact bytes. Only the document's list is touched; neither the selected nor the
// previewed channel is set here. The id is made here and returned for the calls that follow.
QUuid addChannel(MasksFixture& f, const QString& name, ImageEditorSelectionMask mask)
{
    ImageEditorAlphaChannel channel{.id = QUuid::createUuid(), .name = name, .mask = std::move(mask)};
    f.edit([&](ImageEditorDocument& d) { d.alphaChannels.push_back(channel); });
    return channel.id;
}

// Refers into the live document, so take a copy of anything needed after a later edit. The index
// is not checked; tests that expect a new channel assert the count first.
const ImageEditorAlphaChannel& channel(MasksFixture& f, qsizetype index)
{
    return f.vm.document.get().alphaChannels[std::size_t(index)];
}

TEST(AlphaChannels, SavingTheSelectionAndLoadingItBackRoundTrips)
{
    MasksFixture f(QSizeF(6, 4));
    f.edit([](ImageEditorDocument& d) { d.selection = ImageEditorSelection::fromRect(QRectF(1, 1, 3, 2)); });
    Ops::saveSelectionAsAlphaChannel(f.vm);
    ASSERT_EQ(f.vm.document.get().alphaChannels.size(), 1u);
    // A copy, since it is compared after the document has been edited again.
    const ImageEditorAlphaChannel saved = channel(f, 0);
    EXPECT_EQ(saved.name, L10n::format(QStringLiteral("imageEditor.channel.alphaChannelName"), 1));
    EXPECT_EQ(saved.mask.size(), QSizeF(6, 4));
    // Bytes run row by row, so row 1, column 1 of a mask 6 wide is byte 7, the first pixel of the
    // rectangle. Byte 0 lies outside it.
    EXPECT_EQ(saved.mask.alpha[1 * 6 + 1], 255);
    EXPECT_EQ(saved.mask.alpha[0], 0);
    EXPECT_EQ(f.vm.readouts.selectedAlphaChannelID.get(), saved.id);

    // Takes the original selection away, so the raster mask found afterwards can only come from
    // the channel.
    f.edit([](ImageEditorDocument& d) { d.selection.reset(); });
    Ops::loadAlphaChannelSelection(f.vm, saved.id);
    ASSERT_TRUE(f.vm.document.get().selection && f.vm.document.get().selection->rasterMask);
    EXPECT_EQ(*f.vm.document.get().selection->rasterMask, saved.mask);
    EXPECT_EQ(status(f.vm), L10n::format(QStringLiteral("imageEditor.status.alphaChannelLoaded"), saved.name));

    // Without a selection nothing is saved.
    f.edit([](ImageEditorDocument& d) { d.selection.reset(); });
    // Refused with a status, and the channel saved earlier stays the only one.
    Ops::saveSelectionAsAlphaChannel(f.vm);
    EXPECT_EQ(status(f.vm), text("imageEditor.status.noSelection"));
    EXPECT_EQ(f.vm.document.get().alphaChannels.size(), 1u);
}

TEST(AlphaChannels, BlankChannelsRoundTheCanvasAndColourChannelNamesAreMadeUnique)
{
    MasksFixture f(QSizeF(300.5, 200.4));
    Ops::createBlankAlphaChannel(f.vm);
    // Each side goes to the nearest whole pixel: 300.5 becomes 301 and 200.4 becomes 200.
    EXPECT_EQ(channel(f, 0).mask.size(), QSizeF(301, 200));
    EXPECT_EQ(f.vm.readouts.previewedAlphaChannelID.get(), channel(f, 0).id);

    MasksFixture g(QSizeF(4, 4));
    // An opaque red layer gives the red channel something to store. The empty document further
    // down has nothing, and no channel is made there.
    g.add("red", QSizeF(4, 4), {}, Qt::red);
    Ops::createAlphaChannelFromChannel(g.vm, ImageEditorChannelPreview::red);
    Ops::createAlphaChannelFromChannel(g.vm, ImageEditorChannelPreview::red);
    ASSERT_EQ(g.vm.document.get().alphaChannels.size(), 2u);
    // The second channel made from the same colour would repeat the name, so it gets a number
    // starting at 2.
    EXPECT_EQ(channel(g, 1).name, channel(g, 0).name + QStringLiteral(" 2"));
    // Transparent pixels read 0 in every channel.
    MasksFixture empty(QSizeF(4, 4));
    Ops::createAlphaChannelFromChannel(empty.vm, ImageEditorChannelPreview::composite);
    EXPECT_TRUE(empty.vm.document.get().alphaChannels.empty());
}

TEST(AlphaChannels, LayerMaskChannelsStretchAGroupsMaskAndSnapNearZero)
{
    MasksFixture f(QSizeF(8, 8));
    f.add("a");
    f.group("G", {"a"});
    f.select({"G"}, "G");
    // The mask is 2 by 2 while the channel must fill the 8 by 8 canvas, hence the 64 full bytes
    // expected below.
    f.change("G", [](ImageEditorLayer& l) { l.setMask(test::coverageImage(2, 2, 255)); });
    Ops::createAlphaChannelFromLayerMask(f.vm);
    ASSERT_EQ(f.vm.document.get().alphaChannels.size(), 1u);
    EXPECT_EQ(channel(f, 0).mask.alpha.toVector(), std::vector<uint8_t>(64, 255));
    // Only a group with a mask: the transparency channel is refused.
    Ops::createAlphaChannelFromLayerTransparency(f.vm);
    EXPECT_EQ(status(f.vm), text("imageEditor.status.alphaChannelFromTransparencyFailed"));
    // Coverage of 1 in 255 is treated as none, so the channel would be empty and is refused, just
    // as if the mask held nothing.
    f.change("G", [](ImageEditorLayer& l) { l.setMask(test::coverageImage(2, 2, 1)); });
    Ops::createAlphaChannelFromLayerMask(f.vm);
    EXPECT_EQ(status(f.vm), text("imageEditor.status.alphaChannelFromMaskFailed"));
}

TEST(AlphaChannels, ApplyingToAMaskProjectsTheFrameAndReportsUnchangedTheSecondTime)
{
    MasksFixture f(QSizeF(8, 4));
    // The layer covers only the right half of the canvas, x 4 to 8, so canvas columns and mask
    // columns differ by 4.
    f.add("p", QSizeF(4, 4), QRectF(4, 0, 4, 4));
    f.select({"p"}, "p");
    std::vector<uint8_t> bytes(32, 0);
    for (int y = 0; y < 4; ++y)
        bytes[std::size_t(y * 8 + 7)] = 200; // the right-most column
    const QUuid id = addChannel(f, QStringLiteral("Edge"), {8, 4, SharedBytes(bytes)});
    Ops::applyAlphaChannelToLayerMask(f.vm, id);
    ASSERT_TRUE(f["p"].mask);
    const auto alpha = test::alphaOf(*f["p"].mask);
    // Canvas column 7 lands in mask column 7 - 4 = 3, with its 200 unchanged. Mask column 0 is
    // canvas column 4, which is empty.
    EXPECT_EQ(alpha[3], 200);
    EXPECT_EQ(alpha[0], 0);
    EXPECT_TRUE(f.vm.readouts.isEditingLayerMask.get());
    const std::size_t undoDepth = f.vm.undoStack.size();
    // Switched off by hand so the second call has to switch it on again. Mask editing starts even
    // when the mask is already the same and no undo step is added.
    f.vm.readouts.isEditingLayerMask = false;
    Ops::applyAlphaChannelToLayerMask(f.vm, id);
    EXPECT_EQ(f.vm.undoStack.size(), undoDepth);
    EXPECT_TRUE(f.vm.readouts.isEditingLayerMask.get());
    EXPECT_EQ(status(f.vm), L10n::format(QStringLiteral("imageEditor.status.alphaChannelUnchanged"), "Edge"));
    // Two layers selected: refused.
    f.add("q");
    f.select({"p", "q"}, "p");
    // The channel would have changed nothing, but the selection is checked first and the status
    // says the operation failed.
    Ops::applyAlphaChannelToLayerMask(f.vm, id);
    EXPECT_EQ(status(f.vm), text("imageEditor.status.operationFailed"));
}

TEST(AlphaChannels, ALayerFromAChannelGoesAboveTheActiveLayerButNeverIntoALockedGroup)
{
    MasksFixture f(QSizeF(2, 2));
    f.add("inside");
    f.add("other");
    f.group("G", {"inside", "other"});
    f.add("top");
    const QUuid id = addChannel(f, QStringLiteral("C"), test::uniformMask(2, 2, 255));

    // Layers are listed from the bottom up, and a group comes after its members: inside, other, G,
    // top.
    struct Case {
        const char* active;
        bool locked;
        const char* expectedBelow; // the layer right under the new one
        bool inGroup;
    };
    // With G active and unlocked the new layer lands above "other", inside the group and below G's
    // own entry. With G locked it goes above that entry and outside the group, whether G or a
    // member was active.
    const Case cases[] = {
        {"inside", false, "inside", true}, {"G", false, "other", true}, // into the group, at its position
        {"inside", true, "G", false},      {"G", true, "G", false},     {"top", false, "top", false},
    };
    for (const Case& c : cases) {
        f.change("G", [&](ImageEditorLayer& l) { l.isLocked = c.locked; });
        f.select({c.active}, c.active);
        Ops::createLayerFromAlphaChannel(f.vm, id);
        const ImageEditorDocument& d = f.vm.document.get();
        const qsizetype made = *d.selectedLayerIndex();
        // The new layer is expected to be the selected one, and there must be a layer under it for
        // the index below to be valid.
        ASSERT_GT(made, 0);
        EXPECT_EQ(d.layers[std::size_t(made - 1)].id, f.id(c.expectedBelow)) << c.active << c.locked;
        EXPECT_EQ(d.layers[std::size_t(made)].groupID.has_value(), c.inGroup) << c.active << c.locked;
        // A channel value of 255 becomes opaque white, since qRgb sets full alpha.
        EXPECT_EQ(d.layers[std::size_t(made)].image.bitmap.pixel(0, 0), qRgb(255, 255, 255));
        // Removes the new layer, so the next case starts from the same four layers.
        f.vm.undo();
    }
}

TEST(AlphaChannels, EditsReportUnchangedFailedOrStoreOneStep)
{
    MasksFixture f(QSizeF(4, 4));
    std::vector<uint8_t> bytes(16, 0);
    // The two values on either side of the middle: 127 falls to 0 and 128 rises to 255.
    bytes[5] = 127;
    bytes[6] = 128;
    const QUuid id = addChannel(f, QStringLiteral("C"), {4, 4, SharedBytes(bytes)});
    Ops::thresholdAlphaChannel(f.vm, id);
    EXPECT_EQ(channel(f, 0).mask.alpha[5], 0);
    EXPECT_EQ(channel(f, 0).mask.alpha[6], 255);
    const std::size_t undoDepth = f.vm.undoStack.size();
    Ops::thresholdAlphaChannel(f.vm, id); // only 0 and 255 left
    EXPECT_EQ(f.vm.undoStack.size(), undoDepth);
    EXPECT_EQ(status(f.vm), L10n::format(QStringLiteral("imageEditor.status.alphaChannelUnchanged"), "C"));

    // Empties the channel for the flip. Flipping nothing counts as a failure, which has another
    // status than an edit that leaves the bytes as they were.
    Ops::clearAlphaChannel(f.vm, id);
    Ops::flipAlphaChannel(f.vm, id, true); // nothing to flip
    EXPECT_EQ(status(f.vm), text("imageEditor.status.operationFailed"));
    Ops::invertAlphaChannel(f.vm, id); // invert never reports unchanged
    EXPECT_EQ(channel(f, 0).mask.alpha.toVector(), std::vector<uint8_t>(16, 255));

    // Radii follow the modify amount: 2.5 gives 3 and the clamps hold.
    f.vm.selectionSettings.selectionModifyAmount = 100;
    // The amount of 100 is held at a radius of 64, and the status names the radius used, not the
    // one asked for.
    Ops::contractAlphaChannel(f.vm, id);
    EXPECT_EQ(status(f.vm), L10n::format(QStringLiteral("imageEditor.status.alphaChannelContracted"), "C", 64));
    f.vm.selectionSettings.selectionModifyAmount = std::numeric_limits<double>::quiet_NaN();
    // Fills the channel again, as the edits before may have changed it and the numbers below are
    // for a fully white one.
    Ops::fillAlphaChannelWhite(f.vm, id);
    Ops::featherAlphaChannel(f.vm, id); // a NaN amount still feathers by 1
    EXPECT_EQ(status(f.vm), L10n::format(QStringLiteral("imageEditor.status.alphaChannelFeathered"), "C", 1));
    // These fit a 3 by 3 average in which everything outside the canvas counts as 0. A corner has
    // 4 white pixels of 9, 255 * 4 / 9 = 113; an edge has 6 of 9, which is 170; byte 5 is an inner
    // pixel with all 9.
    EXPECT_EQ(channel(f, 0).mask.alpha[0], 113);
    EXPECT_EQ(channel(f, 0).mask.alpha[1], 170);
    EXPECT_EQ(channel(f, 0).mask.alpha[5], 255);
}

TEST(AlphaChannels, MoveUpMovesTheContentUpOnTheScreen)
{
    MasksFixture f(QSizeF(3, 3));
    std::vector<uint8_t> bytes(9, 0);
    bytes[1 * 3 + 1] = 255; // the centre
    const QUuid id = addChannel(f, QStringLiteral("C"), {3, 3, SharedBytes(bytes)});
    // Makes each move one pixel, so the centre of a 3 by 3 mask reaches the border in a single
    // step.
    f.vm.selectionSettings.selectionModifyAmount = 1;
    // Rows count downwards, so moving up lowers the row: byte 4 goes to byte 1.
    Ops::moveAlphaChannelUp(f.vm, id);
    EXPECT_EQ(channel(f, 0).mask.alpha[0 * 3 + 1], 255);
    Ops::moveAlphaChannelDown(f.vm, id);
    // The second move down is needed because the first only brings the pixel back to the centre:
    // byte 1, then 4, then 7. The move left then takes it to byte 6.
    Ops::moveAlphaChannelDown(f.vm, id);
    EXPECT_EQ(channel(f, 0).mask.alpha[2 * 3 + 1], 255);
    Ops::moveAlphaChannelLeft(f.vm, id);
    EXPECT_EQ(channel(f, 0).mask.alpha[2 * 3 + 0], 255);
    // A distance that is not finite is refused with a status, not clamped as the radii are.
    Ops::moveAlphaChannel(f.vm, id, std::numeric_limits<double>::infinity(), 0);
    EXPECT_EQ(status(f.vm), text("imageEditor.status.operationFailed"));
}

TEST(AlphaChannels, AutomationActionWordsRunTheirEditWithTheDefaults)
{
    // Each word against its operation called directly on a twin document:
    // same mask, same status.
    using Direct = std::function<void(ImageEditorViewModel&, const QUuid&)>;
    // Each operation gets its numbers spelled out here, so a word whose default changes no longer
    // matches its entry. A new action word needs a line in this table to be covered.
    const std::vector<std::pair<QString, Direct>> cases = {
        {"invert", Ops::invertAlphaChannel},
        {"fillWhite", Ops::fillAlphaChannelWhite},
        {"clear", Ops::clearAlphaChannel},
        {"threshold", [](ImageEditorViewModel& m, const QUuid& c) { Ops::thresholdAlphaChannel(m, c, 127); }},
        {"feather", [](ImageEditorViewModel& m, const QUuid& c) { Ops::featherAlphaChannel(m, c, 2); }},
        {"expand", [](ImageEditorViewModel& m, const QUuid& c) { Ops::expandAlphaChannel(m, c, 2); }},
        {"contract", [](ImageEditorViewModel& m, const QUuid& c) { Ops::contractAlphaChannel(m, c, 2); }},
        {"smooth", [](ImageEditorViewModel& m, const QUuid& c) { Ops::smoothAlphaChannel(m, c, 2); }},
        {"fillHoles", Ops::fillAlphaChannelHoles},
        {"removeSpeckles", [](ImageEditorViewModel& m, const QUuid& c) { Ops::removeAlphaChannelSpeckles(m, c, 2); }},
        {"flipHorizontal", [](ImageEditorViewModel& m, const QUuid& c) { Ops::flipAlphaChannel(m, c, true); }},
        {"flipVertical", [](ImageEditorViewModel& m, const QUuid& c) { Ops::flipAlphaChannel(m, c, false); }},
        {"rotateClockwise", [](ImageEditorViewModel& m, const QUuid& c) { Ops::rotateAlphaChannel(m, c, 1); }},
        {"rotateCounterclockwise", [](ImageEditorViewModel& m, const QUuid& c) { Ops::rotateAlphaChannel(m, c, -1); }},
        {"rotate180", [](ImageEditorViewModel& m, const QUuid& c) { Ops::rotateAlphaChannel(m, c, 2); }},
        {"scaleUp", [](ImageEditorViewModel& m, const QUuid& c) { Ops::scaleAlphaChannel(m, c, 2.0); }},
        {"scaleDown", [](ImageEditorViewModel& m, const QUuid& c) { Ops::scaleAlphaChannel(m, c, 0.5); }},
        {"fitCanvas", Ops::fitAlphaChannelToCanvas},
        {"moveLeft", [](ImageEditorViewModel& m, const QUuid& c) { Ops::moveAlphaChannel(m, c, -2, 0); }},
        {"moveRight", [](ImageEditorViewModel& m, const QUuid& c) { Ops::moveAlphaChannel(m, c, 2, 0); }},
        {"moveUp", [](ImageEditorViewModel& m, const QUuid& c) { Ops::moveAlphaChannel(m, c, 0, -2); }},
        {"moveDown", [](ImageEditorViewModel& m, const QUuid& c) { Ops::moveAlphaChannel(m, c, 0, 2); }},
        {"addSelection",
         [](ImageEditorViewModel& m, const QUuid& c) {
             // The three combining words also need a selection in the document. The one made below
             // overlaps the channel's block only in columns 2 and 3, so adding, subtracting and
             // intersecting give three different masks.
             Ops::combineSelectionIntoAlphaChannel(m, c, ImageEditorSelectionMode::add);
         }},
        {"subtractSelection",
         [](ImageEditorViewModel& m, const QUuid& c) {
             Ops::combineSelectionIntoAlphaChannel(m, c, ImageEditorSelectionMode::subtract);
         }},
        {"intersectSelection",
         [](ImageEditorViewModel& m, const QUuid& c) {
             Ops::combineSelectionIntoAlphaChannel(m, c, ImageEditorSelectionMode::intersect);
         }},
    };
    // Both twins are built by this one function, so that any difference comes from the edit.
    const auto make = [](MasksFixture& f) {
        std::vector<uint8_t> bytes(64, 0);
        // Draws a block in rows 2 to 4 and columns 1 to 3 with a hole at column 2, row 3. It sits
        // off centre so that flips and turns move it, the hole gives fillHoles work to do, and 200
        // instead of 255 leaves room for threshold and fillWhite.
        for (int y = 2; y < 5; ++y)
            for (int x = 1; x < 4; ++x)
                bytes[std::size_t(y * 8 + x)] = y == 3 && x == 2 ? 0 : 200;
        // The same 2 as in the table, so operations that read the setting and those given a number
        // work at one size.
        f.vm.selectionSettings.selectionModifyAmount = 2;
        f.edit([](ImageEditorDocument& d) { d.selection = ImageEditorSelection::fromRect(QRectF(2, 2, 4, 4)); });
        return addChannel(f, QStringLiteral("C"), {8, 8, SharedBytes(bytes)});
    };
    for (const auto& [word, direct] : cases) {
        SCOPED_TRACE(word.toStdString());
        // Two separate documents, so neither edit can see the other's result.
        MasksFixture byWord(QSizeF(8, 8));
        MasksFixture byCall(QSizeF(8, 8));
        const QUuid a = make(byWord);
        const QUuid b = make(byCall);
        EXPECT_TRUE(Ops::performAlphaChannelAction(byWord.vm, a, word));
        direct(byCall.vm, b);
        // Only the masks are compared, because the two channels have ids of their own.
        EXPECT_EQ(channel(byWord, 0).mask, channel(byCall, 0).mask);
        EXPECT_EQ(status(byWord.vm), status(byCall.vm));
        // Equal depth shows that going through the word adds no undo step beyond those of the
        // direct call.
        EXPECT_EQ(byWord.vm.undoStack.size(), byCall.vm.undoStack.size());
    }
    MasksFixture f(QSizeF(8, 8));
    const QUuid id = make(f);
    const ImageEditorSelectionMask before = channel(f, 0).mask;
    const std::size_t depth = f.vm.undoStack.size();
    // The words are matched exactly: an empty one, one with a capital letter and names outside the
    // table are all turned down, and the channel and undo stack stay as they were.
    for (const char* word : {"", "Invert", "delete", "rename"})
        EXPECT_FALSE(Ops::performAlphaChannelAction(f.vm, id, QString::fromLatin1(word)));
    EXPECT_EQ(channel(f, 0).mask, before);
    EXPECT_EQ(f.vm.undoStack.size(), depth);
}

TEST(AlphaChannels, TheListKeepsSelectionAndPreviewConsistent)
{
    MasksFixture f;
    const QUuid a = addChannel(f, QStringLiteral("A"), test::uniformMask(8, 8, 0));
    const QUuid b = addChannel(f, QStringLiteral("B"), test::uniformMask(8, 8, 0));
    const QUuid c = addChannel(f, QStringLiteral("C"), test::uniformMask(8, 8, 0));
    Ops::selectAlphaChannel(f.vm, b);
    Ops::deleteAlphaChannel(f.vm, b);
    // Deleting the selected channel moves both the selection and the preview to the one that took
    // its place, so neither id is left pointing at a channel that is gone.
    EXPECT_EQ(f.vm.readouts.selectedAlphaChannelID.get(), c);
    EXPECT_EQ(f.vm.readouts.previewedAlphaChannelID.get(), c);

    // Each copy is inserted directly after A. The first gives A, copy, C and the second A, copy 2,
    // copy, C, so the list order is the reverse of the numbering.
    Ops::duplicateAlphaChannel(f.vm, a);
    Ops::duplicateAlphaChannel(f.vm, a);
    const QString copy = L10n::format(QStringLiteral("imageEditor.channel.alphaChannelCopyName"), "A");
    EXPECT_EQ(channel(f, 1).name, copy + QStringLiteral(" 2")); // the newer copy sits right after the source
    EXPECT_EQ(channel(f, 2).name, copy);

    // Names are stored as given (trimmed), markup included: writers escape.
    Ops::renameAlphaChannel(f.vm, a, QStringLiteral("  <b>&\"x\"  "));
    EXPECT_EQ(channel(f, 0).name, QStringLiteral("<b>&\"x\""));
    // Trimming leaves nothing of this name, and an empty name is refused.
    Ops::renameAlphaChannel(f.vm, a, QStringLiteral("   "));
    EXPECT_EQ(status(f.vm), text("imageEditor.status.alphaChannelNameInvalid"));

    Ops::selectAlphaChannel(f.vm, a);
    // A is first in the list and there is no wrapping round to the end.
    EXPECT_FALSE(ImageEditorChannelQueries::canSelectPreviousAlphaChannel(f.vm));
    Ops::selectNextAlphaChannel(f.vm);
    // The next one is the copy at index 1, as the order in the list counts and not the order of
    // creation.
    EXPECT_EQ(f.vm.readouts.selectedAlphaChannelID.get(), channel(f, 1).id);
}

} // namespace
} // namespace nilt

namespace nilt {
namespace {

TEST(ChannelQueries, AvailabilityNeedsARealSelectedLayerAndTitlesFollowThePreview)
{
    namespace Q = ImageEditorChannelQueries;
    MasksFixture f(QSizeF(4, 4));
    f.add("p");
    f.select({"p"}, "p");
    f.change("p", [](ImageEditorLayer& l) { l.setMask(test::coverageImage(4, 4, 255)); });
    // The layer is real, unlocked, the only one selected and has a mask, so all three queries
    // hold. This is the baseline for the refusals below.
    EXPECT_TRUE(Q::canCreateChannelFromLayerMask(f.vm));
    EXPECT_TRUE(Q::canCreateChannelFromLayerTransparency(f.vm));
    EXPECT_TRUE(Q::hasSingleUnlockedSelectedLayer(f.vm));
    // One listed layer, but the active id names a layer that is gone.
    f.edit([](ImageEditorDocument& d) { d.selectedLayerID = QUuid::createUuid(); });
    // The list of selected layers still names p, yet each query fails once the active id matches
    // no layer. Checking only how many layers are selected would not be enough.
    EXPECT_FALSE(Q::canCreateChannelFromLayerMask(f.vm));
    EXPECT_FALSE(Q::canCreateChannelFromLayerTransparency(f.vm));
    EXPECT_FALSE(Q::hasSingleUnlockedSelectedLayer(f.vm));

    EXPECT_EQ(Q::displayedChannelTitle(f.vm),
              ImageEditorChannelPreviewImages::localizedTitle(ImageEditorChannelPreview::composite));
    const QUuid id = addChannel(f, QStringLiteral("Saved"), test::uniformMask(4, 4, 0));
    // Setting the preview alone changes the title; the channel does not have to be the selected
    // one.
    f.vm.readouts.previewedAlphaChannelID = id;
    EXPECT_EQ(Q::displayedChannelTitle(f.vm), QStringLiteral("Saved"));
    // The channel preview is left on to show the order of precedence: a layer mask shown solo wins
    // over the alpha channel, which wins over the composite.
    f.vm.readouts.previewedLayerMaskID = f.id("p");
    f.vm.readouts.previewedLayerMaskMode = ImageEditorLayerMaskPreviewMode::solo;
    EXPECT_EQ(Q::displayedChannelTitle(f.vm), L10n::format(QStringLiteral("imageEditor.channel.layerMaskName"), "p"));
    // A channel exists and is previewed, but none was selected and the document has no selection,
    // so this stays false.
    EXPECT_FALSE(Q::hasSelectedAlphaChannelAndSelection(f.vm));
}

} // namespace
} // namespace nilt
