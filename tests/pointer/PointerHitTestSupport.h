#pragma once

#include "document/components/NiltComponentInstance.h"
#include "editor/ImageEditorViewModel.h"
#include "support/ViewModelTestSupport.h"

#include <QColor>
#include <QImage>
#include <QRectF>

#include <functional>
#include <set>

namespace nilt::test {

// A 100 × 100 canvas whose starter layers are hidden, so only the layers a
// test adds can be hit; the move tool with auto-select on, tools tab.
class HitFixture {
public:
    HitFixture()
    {
        edit([](ImageEditorDocument& d) {
            for (ImageEditorLayer& layer : d.layers.editAll())
                layer.isVisible = false;
            d.selectedLayerIDs.clear();
            d.selectedLayerID.reset();
        });
        vm.tool.selectedTool = ImageEditorTool::move;
        vm.tool.isMoveToolAutoSelectEnabled = true;
    }

    // A layer filled with `color` over `frame`, its bitmap the frame's size.
    static ImageEditorLayer filled(const QString& name, QRectF frame, QColor color = Qt::red)
    {
        ImageEditorLayer layer = ImageEditorLayer::make(name, frame.size());
        layer.image.bitmap.fill(color);
        layer.frame = frame;
        return layer;
    }
    static ImageEditorLayer group(const QString& name) { return ImageEditorLayer::group(name, QSizeF(100, 100)); }
    static ImageEditorLayer component(const QString& name, NiltComponentKind kind = NiltComponentKind::card)
    {
        ImageEditorLayer layer = group(name);
        layer.niltComponentInstance = NiltComponentInstance{.kind = kind};
        return layer;
    }

    void edit(const std::function<void(ImageEditorDocument&)>& change)
    {
        ImageEditorDocument document = vm.document.get();
        change(document);
        vm.document = std::move(document);
    }
    // Appends bottom to top; a layer after a group's children may be the group.
    void add(std::initializer_list<ImageEditorLayer> layers)
    {
        edit([&](ImageEditorDocument& d) { d.layers.insert(d.layers.end(), layers); });
    }
    void change(const QUuid& id, const std::function<void(ImageEditorLayer&)>& f)
    {
        edit([&](ImageEditorDocument& d) {
            for (ImageEditorLayer& layer : d.layers.editAll())
                if (layer.id == id)
                    f(layer);
        });
    }
    void select(const std::set<QUuid>& ids, std::optional<QUuid> active = std::nullopt)
    {
        edit([&](ImageEditorDocument& d) {
            d.selectedLayerIDs = ids;
            d.selectedLayerID = active ? active : (ids.empty() ? std::nullopt : std::optional(*ids.rbegin()));
        });
    }
    [[nodiscard]] const std::set<QUuid>& selected() const { return vm.document.get().selectedLayerIDs; }
    void useComponentsTab() { vm.workspace.selectedLeftSidebarTab = NiltLeftSidebarTab::components; }

    std::shared_ptr<ImageEditorViewModel> model = makeViewModel(QSizeF(100, 100));
    ImageEditorViewModel& vm = *model;
};

} // namespace nilt::test
