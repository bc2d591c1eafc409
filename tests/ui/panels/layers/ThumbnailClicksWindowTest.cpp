// Modifier clicks on a row's three thumbnails through the real layers
// panel: selections loaded from pixels and masks, masks switched off and
// previewed, and the clicks that fall back to a plain row click.
#include "support/EditorWindowFixture.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "document/ImageEditorSelection.h"
#include "editor/ImageEditorViewModel.h"
#include "input/ImageEditorLayerRowDropPolicy.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/panels/layers/ImageEditorLayerList.h"
#include "ui/panels/layers/ImageEditorLayersPanel.h"
#include "ui/workspace/ImageEditorView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace nilt {
namespace {

using test::settle;

constexpr Qt::KeyboardModifiers command = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers option = Qt::AltModifier;
constexpr Qt::KeyboardModifiers shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers control = Qt::MetaModifier;

PlatformImage solid(int w, int h, QColor color)
{
    QImage bitmap(w, h, workingFormat);
    bitmap.fill(color);
    return PlatformImage(bitmap);
}

// A 40 × 40 canvas: "Other" below and "Masked" above it; Masked is opaque
// over (10, 10, 20, 20) with a raster mask and a vector mask over its left half.
struct ThumbnailWindow : test::EditorWindowFixture {
    QUuid other;
    QUuid masked;

    ThumbnailWindow()
        : EditorWindowFixture({.size = QSize(1400, 1000), .waitForRightDock = true, .focus = Focus::nothing})
    {
        EXPECT_TRUE(test::waitUntil([this] { return panel(); }));

        ImageEditorLayer below = ImageEditorLayer::make(QStringLiteral("Other"), QSizeF(40, 40));
        below.image = solid(40, 40, Qt::gray);
        below.frame = QRectF(0, 0, 40, 40);
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Masked"), QSizeF(20, 20));
        layer.image = solid(20, 20, Qt::red);
        layer.frame = QRectF(10, 10, 20, 20);
        layer.setMask(solid(20, 20, Qt::white));
        ImageEditorShapeContent path;
        path.kind = ImageEditorShapeKind::path;
        path.isPathClosed = true;
        path.pathPoints = {{0, 0}, {10, 0}, {10, 20}, {0, 20}};
        layer.vectorMask = path;
        other = below.id;
        masked = layer.id;
        ImageEditorDocument document = model().document.get();
        document.canvasSize = QSizeF(40, 40);
        document.layers = {below, layer};
        document.selectedLayerIDs = {other};
        document.selectedLayerID = other;
        document.selection = std::nullopt;
        model().document = std::move(document);
        settle();
    }
    ImageEditorLayersPanel* panel() const
    {
        return window->findChild<ImageEditorLayersPanel*>(QStringLiteral("image-editor-layers-panel"));
    }
    const ImageEditorDocument& document() const { return model().document.get(); }
    const ImageEditorLayer& layer(const QUuid& id) const
    {
        return *std::ranges::find(document().layers, id, &ImageEditorLayer::id);
    }
    void click(const char* prefix, const QUuid& id, Qt::KeyboardModifiers modifiers)
    {
        auto* button =
            window->findChild<QAbstractButton*>(QLatin1String(prefix) + ImageEditorLayerRowDropPolicy::layerIDText(id));
        ASSERT_NE(button, nullptr) << prefix;
        panel()->list()->ensureWidgetVisible(button);
        settle();
        QTest::mouseClick(button, Qt::LeftButton, modifiers, button->rect().center());
        settle();
    }
    // Whether the selection covers a canvas point.
    bool selects(QPointF point) const
    {
        return document().selection && document().selection->contains(point, document().canvasSize);
    }
};

TEST(ThumbnailClicks, TheLayerThumbnailLoadsItsPixelsByModeOrActsAsARowClick)
{
    ThumbnailWindow w;
    const char* thumbnail = "image-editor-layer-thumbnail-";
    w.click(thumbnail, w.masked, command);
    EXPECT_TRUE(w.selects({15, 15}));
    EXPECT_FALSE(w.selects({5, 5}));
    EXPECT_EQ(w.document().selectedLayerIDs, std::set<QUuid>{w.other}); // the layer selection stays

    w.click(thumbnail, w.other, command | shift); // add: the whole canvas now
    EXPECT_TRUE(w.selects({5, 5}));
    w.click(thumbnail, w.masked, command | option); // subtract the red square again
    EXPECT_TRUE(w.selects({5, 5}));
    EXPECT_FALSE(w.selects({15, 15}));
    w.click(thumbnail, w.masked, command | option | shift); // intersect: nothing is left of it
    EXPECT_FALSE(w.selects({15, 15}));
    EXPECT_FALSE(w.selects({5, 5}));

    // Control with Command is no selection mode: the row toggles into the layer selection.
    w.model().document = [&] {
        ImageEditorDocument d = w.document();
        d.selection = std::nullopt;
        return d;
    }();
    settle();
    w.click(thumbnail, w.masked, command | control);
    EXPECT_FALSE(w.document().selection);
    EXPECT_EQ(w.document().selectedLayerIDs, (std::set<QUuid>{w.other, w.masked}));

    // In the components sidebar a Command-click is a row click too.
    w.model().workspace.selectedLeftSidebarTab = NiltLeftSidebarTab::components;
    settle();
    w.click(thumbnail, w.masked, command);
    EXPECT_FALSE(w.document().selection);
    EXPECT_EQ(w.document().selectedLayerIDs, std::set<QUuid>{w.other});
}

TEST(ThumbnailClicks, MaskThumbnailsSwitchPreviewAndLoadTheirMasks)
{
    ThumbnailWindow w;
    const char* raster = "image-editor-layer-mask-thumbnail-";
    const char* vector = "image-editor-layer-vector-mask-thumbnail-";

    w.click(raster, w.masked, shift);
    EXPECT_FALSE(w.layer(w.masked).isMaskEnabled);
    w.click(raster, w.masked, shift);
    EXPECT_TRUE(w.layer(w.masked).isMaskEnabled);

    w.click(raster, w.masked, option);
    EXPECT_EQ(w.model().readouts.previewedLayerMaskID.get(), w.masked);
    EXPECT_EQ(w.model().readouts.previewedLayerMaskMode.get(), ImageEditorLayerMaskPreviewMode::solo);
    w.click(raster, w.masked, option | shift);
    EXPECT_EQ(w.model().readouts.previewedLayerMaskMode.get(), ImageEditorLayerMaskPreviewMode::rubylith);

    w.click(raster, w.masked, command);
    EXPECT_TRUE(w.selects({25, 25})); // the whole white mask
    EXPECT_FALSE(w.selects({5, 5}));

    // The vector mask loads only its path's inside, its left half.
    w.click(vector, w.masked, command);
    EXPECT_TRUE(w.selects({15, 15}));
    EXPECT_FALSE(w.selects({25, 15}));
    w.click(vector, w.masked, shift);
    EXPECT_FALSE(w.layer(w.masked).isVectorMaskEnabled);

    // Option on a vector mask is a plain click: the layer alone, its content edited.
    w.click(vector, w.masked, option);
    EXPECT_EQ(w.document().selectedLayerIDs, std::set<QUuid>{w.masked});
    EXPECT_FALSE(w.model().readouts.isEditingLayerMask.get());
    EXPECT_FALSE(w.layer(w.masked).isVectorMaskEnabled);
}

} // namespace
} // namespace nilt
