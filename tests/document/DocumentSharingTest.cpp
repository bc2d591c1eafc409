// Copies of a document (undo steps, history snapshots) share their mask
// bytes and their layer comps until one copy is written, and writing never
// reaches another copy.

#include "editor/EditorTestSupport.h"

#include "document/ImageEditorAlphaChannel.h"
#include "document/ImageEditorDocument.h"
#include "document/ImageEditorSelection.h"
#include "document/ImageEditorSelectionMask.h"
#include "document/filters/ImageEditorSmartFilter.h"
#include "layers/ImageEditorLayerCompOperations.h"
#include "platform/SharedBytes.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <span>
#include <vector>

namespace nilt {
namespace {

using test::EditorFixture;

// The by-value span parameter makes a call with a SharedBytes go through its conversion to a
// read-only view, so the sharing check that follows such a call covers that conversion too.
std::size_t spanSize(std::span<const std::uint8_t> bytes) { return bytes.size(); }

TEST(SharedBytes, CopiesShareUntilOneIsWritten)
{
    SharedBytes original{1, 2, 3, 4};
    SharedBytes copy = original;
    // Asserted rather than expected: the rest of the test means nothing unless the two buffers
    // start out on the same bytes.
    ASSERT_TRUE(copy.isSharedWith(original));
    EXPECT_EQ(copy.data(), original.data());

    // Reading a non-const buffer, also as a span, must not take a copy.
    EXPECT_EQ(copy[2], 3);
    EXPECT_EQ(spanSize(copy), 4u);
    EXPECT_EQ(std::vector<std::uint8_t>(copy.begin(), copy.end()), (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_TRUE(copy.isSharedWith(original));

    // Asking for writable data is what separates the two buffers. The copy first takes over all
    // four bytes and then changes one, giving 9, 2, 3, 4, while the original still reads 1, 2, 3,
    // 4.
    copy.mutableData()[0] = 9;
    EXPECT_FALSE(copy.isSharedWith(original));
    EXPECT_TRUE(copy.isDetached());
    // The original was not written, yet it counts as detached as well, since the copy's departure
    // left it the only holder of its bytes.
    EXPECT_TRUE(original.isDetached());
    EXPECT_EQ(original, (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(copy, (std::vector<std::uint8_t>{9, 2, 3, 4}));

    // A buffer that is not shared is written in place.
    const std::uint8_t* before = copy.data();
    // Compared by address, because equal contents could not tell a write in place from a needless
    // second copy.
    copy.mutableData()[1] = 8;
    EXPECT_EQ(copy.data(), before);
}

TEST(SharedBytes, EveryWriteOfASharedBufferDetachesIt)
{
    using Write = void (*)(SharedBytes&);
    const struct {
        const char* name;
        Write write;
        // The contents after the write, starting from 1, 2, 3. For example, resize(5, 6) keeps the
        // three bytes and pads with two sixes, and assign(2, 5) leaves two fives. A reserve
        // changes no byte but must still detach.
        std::vector<std::uint8_t> expected;
    } cases[] = {
        {"push_back", [](SharedBytes& b) { b.push_back(7); }, {1, 2, 3, 7}},
        {"resize smaller", [](SharedBytes& b) { b.resize(2); }, {1, 2}},
        {"resize larger", [](SharedBytes& b) { b.resize(5, 6); }, {1, 2, 3, 6, 6}},
        {"assign", [](SharedBytes& b) { b.assign(2, 5); }, {5, 5}},
        {"reserve", [](SharedBytes& b) { b.reserve(64); }, {1, 2, 3}},
        {"clear", [](SharedBytes& b) { b.clear(); }, {}},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh pair, as a buffer detached by an earlier writer would pass the
        // sharing check without the next writer doing anything.
        const SharedBytes original{1, 2, 3};
        SharedBytes copy = original;
        c.write(copy);
        EXPECT_FALSE(copy.isSharedWith(original)) << c.name;
        EXPECT_EQ(original, (std::vector<std::uint8_t>{1, 2, 3})) << c.name << " reached the other copy";
        EXPECT_EQ(copy, c.expected) << c.name;
    }
}

TEST(SharedBytes, EqualityIsByteByByte)
{
    EXPECT_EQ(SharedBytes(), SharedBytes(std::vector<std::uint8_t>{}));
    // Parentheses mean a count and a value, braces mean the bytes themselves: (3, 255) is three
    // bytes of 255.
    EXPECT_EQ(SharedBytes(3, 255), (SharedBytes{255, 255, 255}));
    EXPECT_NE((SharedBytes{1, 2}), (SharedBytes{1, 2, 0}));
    EXPECT_NE((SharedBytes{1, 2}), (SharedBytes{2, 1}));
    EXPECT_TRUE(SharedBytes().empty());
    // Two empty buffers are equal but do not count as shared, so isSharedWith cannot stand in for
    // an equality test.
    EXPECT_FALSE(SharedBytes().isSharedWith(SharedBytes()));
}

// A document with every kind of mask it can hold.
ImageEditorDocument documentWithMasks(ImageEditorDocument document)
{
    // Four by two pixels at one alpha byte each makes the 8 bytes. Each mask below has its own
    // fill value, so the 64 looked for in later checks can only come from the alpha channel.
    const auto mask = [](std::uint8_t value) { return ImageEditorSelectionMask{4, 2, SharedBytes(8, value)}; };
    document.selection = ImageEditorSelection::fromRasterMask(mask(255), QRectF(0, 0, 4, 2));
    document.savedSelection = ImageEditorSelection::fromRasterMask(mask(128), QRectF(0, 0, 4, 2));
    ImageEditorAlphaChannel channel;
    channel.name = QStringLiteral("Alpha 1");
    channel.mask = mask(64);
    document.alphaChannels.push_back(channel);
    ImageEditorSmartFilter filter;
    filter.mask = mask(32);
    // The document passed in needs at least one layer, because the filter goes on its last one.
    // Going through editBack gives that layer a record of its own if it is shared, so the caller's
    // document does not gain the filter.
    document.layers.editBack().smartFilters.push_back(filter);
    return document;
}

// Every mask of `a` shares its bytes with the same mask of `b`.
void expectMasksShared(const ImageEditorDocument& a, const ImageEditorDocument& b, const char* when)
{
    // The selections and masks are dereferenced unchecked, so both documents must descend from
    // documentWithMasks.
    EXPECT_TRUE(a.selection->rasterMask->alpha.isSharedWith(b.selection->rasterMask->alpha)) << when;
    EXPECT_TRUE(a.savedSelection->rasterMask->alpha.isSharedWith(b.savedSelection->rasterMask->alpha)) << when;
    EXPECT_TRUE(a.alphaChannels[0].mask.alpha.isSharedWith(b.alphaChannels[0].mask.alpha)) << when;
    EXPECT_TRUE(a.layers.back().smartFilters[0].mask->alpha.isSharedWith(b.layers.back().smartFilters[0].mask->alpha))
        << when;
}

TEST(DocumentSharing, ACopySharesEveryMaskAndAWriteDetachesOnlyThatMask)
{
    EditorFixture f;
    const ImageEditorDocument original = documentWithMasks(f.doc());
    ImageEditorDocument copy = original;
    expectMasksShared(copy, original, "after a copy");
    EXPECT_EQ(copy, original);

    copy.alphaChannels[0].mask.alpha.mutableData()[0] = 0;
    EXPECT_FALSE(copy.alphaChannels[0].mask.alpha.isSharedWith(original.alphaChannels[0].mask.alpha));
    EXPECT_EQ(original.alphaChannels[0].mask.alpha, SharedBytes(8, 64)) << "the write reached the original";
    EXPECT_NE(copy, original);
    // The masks that were not written stay shared.
    EXPECT_TRUE(copy.selection->rasterMask->alpha.isSharedWith(original.selection->rasterMask->alpha));
    EXPECT_TRUE(copy.layers.back().smartFilters[0].mask->alpha.isSharedWith(
        original.layers.back().smartFilters[0].mask->alpha));
}

TEST(DocumentSharing, UndoStepsAndHistorySnapshotsShareMasksWithTheDocument)
{
    EditorFixture f;
    // Setting the document directly records no undo step, which is why the rename after it leaves
    // exactly one.
    f.viewModel.document = documentWithMasks(f.doc());
    f.rename(QStringLiteral("renamed"));
    ASSERT_EQ(f.viewModel.undoStack.size(), 1u);
    expectMasksShared(f.viewModel.undoStack.back().document(), f.doc(), "in the undo step");
    // The id of the newest history entry is the key of its snapshot; its presence is asserted
    // before the look-up with at.
    const QUuid entry = f.doc().history.back().id;
    ASSERT_TRUE(f.viewModel.historySnapshots.contains(entry));
    expectMasksShared(f.viewModel.historySnapshots.at(entry).document(), f.doc(), "in the history snapshot");

    // An edit of one mask leaves the undo step's bytes as they were.
    f.edit(QStringLiteral("channel"), [](ImageEditorDocument& d) { d.alphaChannels[0].mask.alpha.assign(8, 0); });
    EXPECT_EQ(f.viewModel.undoStack.back().document().alphaChannels[0].mask.alpha, SharedBytes(8, 64));
    EXPECT_TRUE(f.viewModel.undoStack.back().document().selection->rasterMask->alpha.isSharedWith(
        f.doc().selection->rasterMask->alpha));

    // Undo takes back only the channel edit: its zeros move to the redo stack and the 64s return.
    // The rename's step is then on top of the undo stack, and sharing all its masks with the
    // document shows that the very bytes came back, not equal ones.
    f.viewModel.undo();
    EXPECT_EQ(f.doc().alphaChannels[0].mask.alpha, SharedBytes(8, 64));
    ASSERT_EQ(f.viewModel.redoStack.size(), 1u);
    EXPECT_EQ(f.viewModel.redoStack.back().document().alphaChannels[0].mask.alpha, SharedBytes(8, 0));
    expectMasksShared(f.viewModel.undoStack.back().document(), f.doc(), "after undo");
}

// A comp holds a state of every layer: the document's copies (the edit's
// working copy, the undo step, the layerless copy the history keeps) share one
// list of comps, and only an edit of a comp makes a list of its own.
TEST(DocumentSharing, CopiesAndUndoStepsShareTheCompsUntilACompIsWritten)
{
    EditorFixture f;
    f.viewModel.document.modify([](ImageEditorDocument& d) {
        d.layerComps.push_back(ImageEditorLayerComp::make(QStringLiteral("A"), d));
        d.layerComps.push_back(ImageEditorLayerComp::make(QStringLiteral("B"), d));
    });
    // The address of the first comp stands for the whole list. The copy below keeps that list
    // alive, so a new list can't reuse the address and the comparisons stay reliable.
    const ImageEditorLayerComp* held = f.doc().layerComps.data();
    const ImageEditorDocument copy = f.doc();
    EXPECT_EQ(copy.layerComps.data(), held) << "a copy";
    EXPECT_EQ(f.doc().withoutLayers().layerComps.data(), held) << "a copy without layers";

    f.rename(QStringLiteral("renamed"));
    ASSERT_EQ(f.viewModel.undoStack.size(), 1u);
    EXPECT_EQ(f.doc().layerComps.data(), held) << "an edit that writes no comp";
    EXPECT_EQ(f.viewModel.undoStack.back().withoutLayers().layerComps.data(), held) << "its undo step";
    EXPECT_EQ(f.viewModel.undoStack.back().document().layerComps.data(), held) << "the undo step's document";

    // Only A is renamed, but the comps are shared as one list, so the document moves to a new list
    // while the copy and the undo step stay on the old one.
    renameLayerComp(f.viewModel, f.doc().layerComps[0].id, QStringLiteral("A2"));
    EXPECT_EQ(f.doc().layerComps[0].name, u"A2");
    EXPECT_NE(f.doc().layerComps.data(), held);
    EXPECT_EQ(copy.layerComps[0].name, u"A") << "the write reached a copy";
    EXPECT_EQ(f.viewModel.undoStack.back().document().layerComps[0].name, u"A");

    f.viewModel.undo();
    EXPECT_EQ(f.doc().layerComps[0].name, u"A");
    EXPECT_EQ(f.doc().layerComps.data(), held) << "undo gives the comps back as they were kept";
    f.viewModel.redo();
    EXPECT_EQ(f.doc().layerComps[0].name, u"A2");
    // Both comps are still there, so B was carried into the list made for renaming A.
    EXPECT_EQ(f.doc().layerComps.size(), 2u);
}

TEST(DocumentSharing, JsonFormOfASharedMaskIsUnchanged)
{
    const ImageEditorSelectionMask mask{2, 1, {0, 255}};
    const ImageEditorSelectionMask copy = mask;
    const QJsonObject json = toJson(copy);
    EXPECT_EQ(json, toJson(mask));
    // The alpha bytes are written as plain numbers in order, one array element per byte.
    EXPECT_EQ(json.value(QStringLiteral("alpha")).toArray(), (QJsonArray{0, 255}));
    const auto read = fromJson<ImageEditorSelectionMask>(json);
    // Asserted because the next line dereferences the result, which is empty if reading failed.
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, mask);
}

} // namespace
} // namespace nilt
