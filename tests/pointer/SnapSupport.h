/*
 * Builds a document layer by layer for snapping tests and hands out ids to refer to the layers by.
 * Each change, from adding a layer to selecting, goes through edit(), which replaces the view
 * model's document as a whole. Layers stack in the order they are added, and a group has to be
 * added before its children, because inGroup() needs its id. Guide snapping starts on and grid
 * snapping off; a test that wants the grid turns it on through edit().
 */
#pragma once

#include "support/ViewModelTestSupport.h"

#include "document/ImageEditorLayer.h"
#include "document/components/NiltComponentInstance.h"
#include "editor/ImageEditorViewModel.h"

#include <QRectF>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>

namespace nilt::test {

// A document of hand-placed layers on an empty canvas (the starter layer
// taken away), so every snap line in a test is one the test put there.
class SnapDocument {
public:
    explicit SnapDocument(QSizeF canvas = QSizeF(800, 600)) : viewModel(makeViewModel(canvas))
    {
        edit([](ImageEditorDocument& d) {
            d.layers.clear();
            d.selectedLayerIDs.clear();
            d.selectedLayerID.reset();
            d.isGuideSnappingEnabled = true;
            d.isGridSnappingEnabled = false;
        });
    }

    // Works on a copy and assigns it back in one go, so a reference into the old document should
    // not be kept across a call.
    void edit(const std::function<void(ImageEditorDocument&)>& change)
    {
        ImageEditorDocument document = viewModel->document.get();
        change(document);
        viewModel->document = std::move(document);
    }

    // The frame is stored as given, while the layer size and the image are held to at least 1 × 1,
    // so an empty or negative frame still gets a bitmap. `shape` runs last and can override any of
    // this.
    QUuid add(const QRectF& frame, const std::function<void(ImageEditorLayer&)>& shape = {})
    {
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Layer"), frame.size().expandedTo({1, 1}));
        layer.frame = frame;
        // Opaque, so the layer has content bounds to move by.
        layer.image = ViewModelFixture::image(std::max(1, int(std::abs(frame.width()))),
                                              std::max(1, int(std::abs(frame.height()))), Qt::red);
        if (shape)
            shape(layer);
        const QUuid id = layer.id;
        edit([&](ImageEditorDocument& d) { d.layers.push_back(std::move(layer)); });
        return id;
    }
    QUuid addGroup(const std::function<void(ImageEditorLayer&)>& shape = {})
    {
        // The kind is set before the caller's `shape` runs, so passing inGroup() here makes a
        // nested group.
        return add(QRectF(0, 0, 1, 1), [&](ImageEditorLayer& layer) {
            layer.kind = ImageEditorLayerKind::Group{};
            if (shape)
                shape(layer);
        });
    }
    static auto inGroup(const QUuid& group)
    {
        // The id is captured by value, so the returned function stays valid after the argument is
        // gone.
        return [group](ImageEditorLayer& layer) { layer.groupID = group; };
    }
    void addGuide(ImageEditorGuideOrientation orientation, double position)
    {
        edit([&](ImageEditorDocument& d) { d.guides.push_back({QUuid::createUuid(), orientation, position}); });
    }
    void select(std::set<QUuid> ids)
    {
        edit([&](ImageEditorDocument& d) {
            // The active layer is the last id in the set's order, not the last one the caller
            // wrote. It must be read before `ids` is moved from on the next line.
            d.selectedLayerID = ids.empty() ? std::nullopt : std::optional(*ids.rbegin());
            d.selectedLayerIDs = std::move(ids);
        });
    }
    QRectF frameOf(const QUuid& id) const
    {
        for (const ImageEditorLayer& layer : viewModel->document.get().layers)
            if (layer.id == id)
                return layer.frame;
        // An unknown id gives a null rectangle, not a failure.
        return {};
    }

    std::shared_ptr<ImageEditorViewModel> viewModel;
};

} // namespace nilt::test
