// The paths tab's save button and each row's load and update buttons,
// clicked through the real dock.
#include "support/EventLoopSupport.h"
#include "support/RightDockBuilt.h"
#include "support/ViewModelTestSupport.h"

#include "document/ImageEditorShapeContent.h"
#include "editor/ImageEditorViewModel.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/panels/ImageEditorPanelListDrop.h"

#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace nilt {
namespace {

// Builds a closed path in a fixed 100 × 100 frame, whatever the anchors. Tests tell the paths
// apart by the number of anchors.
ImageEditorLayer pathLayer(std::vector<ImageEditorPathAnchor> anchors)
{
    ImageEditorShapeContent content;
    content.kind = ImageEditorShapeKind::path;
    content.pathAnchors = std::move(anchors);
    content.isPathClosed = true;
    return ImageEditorLayer::shape(QStringLiteral("Pen Path"), content, QRectF(0, 0, 100, 100));
}

// Sets the primary layer and the selection set together, so that the two agree.
void select(ImageEditorViewModel& viewModel, const QUuid& id)
{
    viewModel.document.modify([&](ImageEditorDocument& document) {
        document.selectedLayerID = id;
        document.selectedLayerIDs = {id};
    });
}

TEST(PathsTabUi, SaveLoadAndUpdateThroughTheDock)
{
    auto viewModel = test::makeViewModel(QSizeF(200, 200));
    ImageEditorViewModel& vm = *viewModel;
    ImageEditorView view(viewModel, test::testDefaults());
    view.resize(1400, 1000);
    view.show();
    // The right dock may be built after the window is shown, so the test waits for it before it
    // picks a tab inside it.
    ASSERT_TRUE(test::waitUntil([&] { return test::isRightDockBuilt(view); }));
    view.updateState(
        [](ImageEditorViewState& state) { state.selectedLayerPanelTab = ImageEditorLayerPanelTab::paths; });
    test::settle();
    // Waits until the button exists and is visible, since the dock's content can appear after a
    // state change. The lambda returns a value, so it uses EXPECT and may hand back null, which
    // callers must check.
    const auto button = [&](const QString& name) {
        QToolButton* found = nullptr;
        EXPECT_TRUE(test::waitUntil([&] {
            found = view.findChild<QToolButton*>(name);
            return found && found->isVisibleTo(&view);
        })) << name.toStdString();
        return found;
    };
    const auto click = [&](QToolButton* b) {
        ASSERT_NE(b, nullptr);
        // A disabled button ignores the mouse, so without this check a click without effect would
        // only show up later as a puzzling failure.
        ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
        test::settle();
    };

    // Without a path layer selected there is nothing to save.
    QToolButton* save = button(QStringLiteral("image-editor-paths-save"));
    ASSERT_NE(save, nullptr);
    EXPECT_FALSE(save->isEnabled());

    ImageEditorLayer triangle = pathLayer({{QPointF(10, 10)}, {QPointF(90, 10)}, {QPointF(50, 80)}});
    // The id is read before the layer is moved into the document, and is needed to select it.
    const QUuid triangleID = triangle.id;
    vm.document.modify([&](ImageEditorDocument& document) { document.layers.push_back(std::move(triangle)); });
    select(vm, triangleID);
    test::settle();
    click(save);
    ASSERT_EQ(vm.document.get().savedPaths.size(), 1u);
    // A copy, because the update further down changes the entry in the document while its old id
    // and name are still compared.
    const ImageEditorSavedPath saved = vm.document.get().savedPaths.front();
    // Each row's buttons carry the saved path's id at the end of their object name, in the text
    // form that the list's drag payload uses.
    const QString idText = ImageEditorPanelListDrop::payload(saved.id);

    // Load makes a new path layer from the saved path and selects it.
    const std::size_t layers = vm.document.get().layers.size();
    click(button(QStringLiteral("image-editor-paths-load-") + idText));
    ASSERT_EQ(vm.document.get().layers.size(), layers + 1);
    const auto loaded = vm.document.get().selectedLayer();
    ASSERT_TRUE(loaded && loaded->shapeContent());
    EXPECT_EQ(loaded->name, saved.name);
    // The triangle's own layer is still in the document, so a loaded path must be a separate layer
    // with an id of its own.
    EXPECT_NE(loaded->id, triangleID);

    // Update takes the selected path layer's path into the row's saved path.
    ImageEditorLayer line = pathLayer({{QPointF(0, 50)}, {QPointF(100, 50)}, {QPointF(100, 100)}, {QPointF(0, 100)}});
    const QUuid lineID = line.id;
    vm.document.modify([&](ImageEditorDocument& document) { document.layers.push_back(std::move(line)); });
    select(vm, lineID);
    test::settle();
    click(button(QStringLiteral("image-editor-paths-update-") + idText));
    const ImageEditorSavedPath updated = vm.document.get().savedPaths.front();
    // The row keeps its identity: its path is replaced in place, so the same button names stay
    // valid.
    EXPECT_EQ(updated.id, saved.id);
    EXPECT_EQ(updated.anchorCount(), 4);

    // With a pixel layer selected there is no working path to update from.
    const QUuid background = vm.document.get().layers.front().id;
    select(vm, background);
    test::settle();
    // The row and its button are still there and visible; they are just disabled.
    EXPECT_FALSE(button(QStringLiteral("image-editor-paths-update-") + idText)->isEnabled());
    EXPECT_FALSE(button(QStringLiteral("image-editor-paths-save"))->isEnabled());
}

} // namespace
} // namespace nilt
