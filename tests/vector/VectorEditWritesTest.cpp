// Each vector edit lands as one document write beside its history entry,
// however many parts of the document it changes.
#include "support/DocumentWrites.h"
#include "ShapeEditorsSupport.h"

#include "vector/ImageEditorShapeLayers.h"
#include "vector/ImageEditorTextBoxOperations.h"
#include "vector/ImageEditorTextLayerEdits.h"

#include <gtest/gtest.h>

#include <functional>

namespace nilt {
namespace {

TEST(VectorEditWrites, AnEditWritesTheDocumentOnceWithItsHistoryEntry)
{
    // These two lambdas serve as the edit under test in one case and as the preparation in
    // another, where a layer has to exist before it can be changed.
    const auto addRectangle = [](ImageEditorViewModel& vm) {
        EXPECT_TRUE(addShapeLayer(vm, ImageEditorShapeKind::rectangle, QPointF(10, 10), QPointF(60, 40)));
    };
    const auto addText = [](ImageEditorViewModel& vm) {
        vm.textTool.textValue = QStringLiteral("Title");
        EXPECT_TRUE(addTextLayer(vm, QPointF(10, 10)));
    };
    // setUp brings the model into the state the edit needs and runs outside the counted part.
    // Cases that start from a bare document pass an empty lambda.
    const struct {
        const char* name;
        std::function<void(ImageEditorViewModel&)> setUp, edit;
    } cases[] = {
        {"a new shape, selected", [](ImageEditorViewModel&) {}, addRectangle},
        {"a shape restyled", addRectangle, [](ImageEditorViewModel& vm) { updateShapeLayers(vm, 4.0); }},
        {"a new text layer, selected", [](ImageEditorViewModel&) {}, addText},
        {"a text layer re-texted and resized", addText,
         [](ImageEditorViewModel& vm) {
             vm.textTool.textValue = QStringLiteral("A longer title");
             EXPECT_TRUE(updateTextLayers(vm));
         }},
        {"a text layer made a paragraph", addText,
         [](ImageEditorViewModel& vm) { convertTextLayers(vm, ImageEditorTextLayoutMode::paragraph); }},
    };
    for (const auto& c : cases) {
        const auto model = test::makeViewModel(QSizeF(400, 300));
        c.setUp(*model);
        // Taken after setUp, whose own edit may have added an entry already.
        const std::size_t entries = model->document.get().history.size();
        // The write count and the history length are checked together because either alone would
        // miss a mistake: changing the layer and then appending the entry in a second write still
        // gives one new entry, but counts 2 writes.
        EXPECT_EQ(test::documentWritesDuring(*model, [&] { c.edit(*model); }), 1) << c.name;
        EXPECT_EQ(model->document.get().history.size(), entries + 1) << c.name;
    }
}

} // namespace
} // namespace nilt
