// Text layers made and updated from the text tool's controls.
#include "ShapeEditorsSupport.h"

#include "editor/ImageEditorTextLayerNames.h"
#include "platform/L10n.h"
#include "vector/ImageEditorTextLayerEdits.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

// Every test starts from its own model on a 1000 × 500 canvas. The helpers read through
// vm.document.get() on each call, so they see the state after the latest write and not a copy
// taken earlier.
class TextLayers : public ::testing::Test {
protected:
    std::shared_ptr<ImageEditorViewModel> model = test::makeViewModel(QSizeF(1000, 500));
    // Bound to the object that model owns, so model has to stay declared above it: members are
    // initialised in declaration order.
    ImageEditorViewModel& vm = *model;

    const ImageEditorDocumentLayers& layers() const { return vm.document.get().layers; }
    ImageEditorLayer active() const { return *vm.document.get().selectedLayer(); }
    QString lastHistory() const { return vm.document.get().history.back().title; }
    QString text(const char* key) const { return L10n::string(QString::fromLatin1(key)); }
    // Goes the way the tool does: the text is put into the tool state first, then addTextLayer
    // reads it from there. The returned id is that of the active layer, which works because a new
    // text layer becomes the selected one. The text stays in vm.textTool.textValue afterwards, so
    // a later update would pick it up unless the test sets another.
    QUuid addText(const QString& value, std::optional<QPointF> at = QPointF(10, 10))
    {
        vm.textTool.textValue = value;
        EXPECT_TRUE(addTextLayer(vm, at));
        return active().id;
    }
    // Replaces the selection by writing back a changed copy of the document. The set must not be
    // empty, since its first element is dereferenced. That first element is the smallest id in set
    // order, so which layer becomes the primary one does not depend on the order in which the
    // layers were added.
    void select(const std::set<QUuid>& ids)
    {
        ImageEditorDocument document = vm.document.get();
        document.selectedLayerIDs = ids;
        document.selectedLayerID = *ids.begin();
        vm.document = std::move(document);
    }
    // Neither the search result nor the text content is checked before use, so the id must belong
    // to a text layer that is in the document now.
    ImageEditorTextContent content(const QUuid& id) const
    {
        return *std::ranges::find(layers(), id, &ImageEditorLayer::id)->textContent();
    }
};

TEST_F(TextLayers, ANewLayerTakesTheTrimmedTextTheControlsAndItsPlace)
{
    vm.brush.opacity = 0.4;
    vm.colors.foregroundColor = RGBAColor{0, 0, 1, 1};
    vm.textTool.textBold = true;
    vm.textTool.textCharacterSpacing = 60;
    // Read before the layer is added, because adding moves the selection to the new layer.
    const std::size_t below = *vm.document.get().selectedLayerIndex();
    // The text carries leading spaces and a trailing newline to show the trimming. Without a point
    // the layer falls back to the fixed position (120, 80) checked below.
    addText(QStringLiteral("  A long heading that goes on\n"), std::nullopt);
    const ImageEditorLayer layer = active();
    const ImageEditorTextContent stored = *layer.textContent();
    EXPECT_EQ(stored.text, QStringLiteral("A long heading that goes on"));
    EXPECT_EQ(layer.name, textLayerName(QStringLiteral("A long heading that goes on")));
    EXPECT_EQ(layer.frame.topLeft(), QPointF(120, 80));
    EXPECT_EQ(layer.frame.size(), stored.measuredSize());
    EXPECT_DOUBLE_EQ(layer.opacity, 0.4);
    EXPECT_EQ(stored.color, (RGBAColor{0, 0, 1, 1}));
    EXPECT_TRUE(stored.isBold);
    // The control was set to 60 and 48 is stored, so the spacing is limited on its way into the
    // layer and not copied as it stands.
    EXPECT_EQ(stored.characterSpacing, 48);
    EXPECT_EQ(stored.point, QPointF(4, 4));
    EXPECT_EQ(*vm.document.get().selectedLayerIndex(), below + 1) << "directly above the active layer";
    EXPECT_EQ(vm.document.get().selectedLayerIDs, std::set<QUuid>{layer.id});
    EXPECT_EQ(lastHistory(), text("imageEditor.history.layerTextNew"));
}

TEST_F(TextLayers, ControlsAreHeldToTheStoredLimits)
{
    struct Case {
        double fontSize, boxWidth, boxHeight;
        bool truncates;
        double storedSize, storedHeight;
        bool storedTruncates;
    };
    // Font sizes end at the nearer limit: 2 becomes 6 and 500 becomes 240. A box height counts
    // only together with a width, so 0 × 200 stores height 0. Truncation needs both: 300 × 0 with
    // the option on is stored as off, while 300 × 200 keeps it.
    const Case cases[] = {
        {2, 0, 0, false, 6, 0, false},     {500, 0, 0, false, 240, 0, false},   {20, 300, 0, true, 20, 0, false},
        {20, 0, 200, false, 20, 0, false}, {20, 300, 200, true, 20, 200, true},
    };
    for (const Case& c : cases) {
        vm.textTool.textSize = c.fontSize;
        vm.textTool.textBoxWidth = c.boxWidth;
        vm.textTool.textBoxHeight = c.boxHeight;
        vm.textTool.textTruncatesOverflow = c.truncates;
        // Each pass adds one more layer to the same model, so the content is looked up by the id
        // just returned and not by position.
        const ImageEditorTextContent stored = content(addText(QStringLiteral("Hi")));
        EXPECT_EQ(stored.fontSize, c.storedSize) << c.fontSize;
        EXPECT_EQ(stored.boxHeight, c.storedHeight) << c.boxWidth << " × " << c.boxHeight;
        EXPECT_EQ(stored.truncatesOverflow, c.storedTruncates) << c.boxWidth << " × " << c.boxHeight;
    }
}

TEST_F(TextLayers, EmptyTextIsRefused)
{
    const std::size_t count = layers().size();
    const std::size_t steps = vm.undoStack.size();
    // Not an empty string but one that is empty after trimming, so a check made before the trim
    // would let it through.
    vm.textTool.textValue = QStringLiteral(" \n\t");
    EXPECT_FALSE(addTextLayer(vm, QPointF(0, 0)));
    EXPECT_FALSE(updateTextLayers(vm));
    // Read after both calls, so this is the message standing once the update was refused as well.
    // The counts below show that neither call left a layer or an undo step behind.
    EXPECT_EQ(vm.workspace.statusText.get(), text("imageEditor.status.textEmpty"));
    EXPECT_EQ(layers().size(), count);
    EXPECT_EQ(vm.undoStack.size(), steps);
}

TEST_F(TextLayers, UpdatingSeveralLayersSharesTheStyleButKeepsEachText)
{
    const QUuid a = addText(QStringLiteral("One"));
    const QUuid b = addText(QStringLiteral("Two"));
    const QUuid c = addText(QStringLiteral("Three"));
    // Each addText leaves only its own layer active, so the three have to be selected together
    // before the update.
    select({a, b, c});
    vm.textTool.textValue = QStringLiteral("Ignored");
    vm.textTool.textSize = 48;
    vm.colors.foregroundColor = RGBAColor{1, 0, 0, 1};
    // Counted after the three layers were added, so the difference below belongs to the update
    // alone: three layers change in one undo step.
    const std::size_t steps = vm.undoStack.size();
    ASSERT_TRUE(updateTextLayers(vm));
    EXPECT_EQ(vm.undoStack.size(), steps + 1);
    EXPECT_EQ(content(a).text, QStringLiteral("One"));
    EXPECT_EQ(content(c).text, QStringLiteral("Three"));
    for (const QUuid& id : {a, b, c}) {
        EXPECT_EQ(content(id).fontSize, 48);
        EXPECT_EQ(content(id).color, (RGBAColor{1, 0, 0, 1}));
        const ImageEditorLayer& layer = *std::ranges::find(layers(), id, &ImageEditorLayer::id);
        EXPECT_EQ(layer.frame.size(), content(id).measuredSize()) << "sized to the new style";
        // The rendered image has to follow the frame. If only the frame were resized, the old
        // bitmap would no longer match the layer's size.
        EXPECT_EQ(QSizeF(layer.image.pixelSize()), layer.frame.size());
    }
    EXPECT_EQ(lastHistory(), text("imageEditor.history.layerTextUpdateSelected"));
    EXPECT_EQ(vm.workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.layerTextUpdatedSelected"), qint64(3)));
}

TEST_F(TextLayers, UpdatingOneLayerTakesTheTextKeepsItsOriginAndResizesItsMask)
{
    const QUuid id = addText(QStringLiteral("Short"), QPointF(30, 40));
    {
        // Prepares a layer whose text point is off its usual place and which has a mask, so that
        // the update has something to reset and something to resize.
        ImageEditorDocument document = vm.document.get();
        // edit takes an iterator into the same layer list and gives access for writing. The change
        // stays in this local copy until the document is assigned back below.
        ImageEditorLayer& layer = document.layers.edit(std::ranges::find(document.layers, id, &ImageEditorLayer::id));
        ImageEditorTextContent moved = *layer.textContent();
        moved.point = QPointF(20, 30);
        layer.kind = ImageEditorLayerKind::Text{moved};
        // The mask starts at the size of the image for the short text. The longer text makes the
        // frame grow, so a mask left alone would fail the size check below.
        QImage mask(layer.image.pixelSize(), QImage::Format_Grayscale8);
        mask.fill(Qt::white);
        layer.setMask(PlatformImage(QSizeF(mask.size()), mask));
        vm.document = std::move(document);
    }
    vm.textTool.textValue = QStringLiteral("A much longer line of text");
    ASSERT_TRUE(updateTextLayers(vm));
    const ImageEditorLayer layer = active();
    EXPECT_EQ(layer.textContent()->text, QStringLiteral("A much longer line of text"));
    // The point moved to (20, 30) above is back at (4, 4), while the frame keeps its origin at
    // (30, 40): an update lays the text out afresh inside the frame but does not move the layer.
    EXPECT_EQ(layer.textContent()->point, QPointF(4, 4));
    EXPECT_EQ(layer.frame.topLeft(), QPointF(30, 40));
    ASSERT_TRUE(layer.mask);
    EXPECT_EQ(QSizeF(layer.mask->pixelSize()), layer.frame.size());
    EXPECT_EQ(layer.name, textLayerName(QStringLiteral("A much longer line of text")));
    EXPECT_EQ(lastHistory(), text("imageEditor.history.layerTextUpdate"));

    ImageEditorDocument document = vm.document.get();
    // The layer is still selected and the text is still valid, so the lock is what makes the same
    // update fail now.
    document.layers.edit(std::ranges::find(document.layers, id, &ImageEditorLayer::id)).isLocked = true;
    vm.document = std::move(document);
    EXPECT_FALSE(updateTextLayers(vm));
    EXPECT_EQ(vm.workspace.statusText.get(), text("imageEditor.status.textLayerLocked"));
}

} // namespace
} // namespace nilt
