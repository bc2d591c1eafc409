#pragma once

#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include <algorithm>

namespace nilt::test {

// A view model on a plain 1000 × 800 image, preferences in a folder of its
// own. The starter document holds a locked background and an unlocked,
// selected edit layer covering the canvas.
class OverlaysFixture : public ViewModelFixture {
public:
    explicit OverlaysFixture(int width = 1000, int height = 800)
        : ViewModelFixture(QStringLiteral("overlays.png"), width, height)
    {
        // Opaque, so the transform box (around the visible pixels) is the
        // layer's frame wherever a test moves it.
        editDocument([&](ImageEditorDocument& d) {
            for (ImageEditorLayer& layer : d.layers.editAll())
                if (d.selectedLayerIDs.contains(layer.id))
                    layer.image = image(width, height, Qt::gray);
        });
    }

    // The selected edit layer, moved to `frame`.
    void setSelectedFrame(const QRectF& frame)
    {
        editDocument([&](ImageEditorDocument& d) {
            for (ImageEditorLayer& layer : d.layers.editAll())
                if (d.selectedLayerIDs.contains(layer.id))
                    layer.frame = frame;
        });
    }
    [[nodiscard]] const ImageEditorLayer& layer(const QUuid& id) const
    {
        const auto& layers = viewModel->document.get().layers;
        return *std::ranges::find(layers, id, &ImageEditorLayer::id);
    }
    [[nodiscard]] QUuid selectedID() const { return *viewModel->document.get().selectedLayerID; }

    static void settle() { settlePublishedChanges(); }
};

} // namespace nilt::test
