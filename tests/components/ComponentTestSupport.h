/*
 * Builds a document of component groups directly through document writes, so that tests start from
 * known ids and colours without going through the insertion code. The add functions push layers
 * and return their ids, select sets the selection, and the remaining readers look a layer up again
 * by id. All of them work on the one view model that the struct owns, so an action run on it
 * between two reads shows up in the second.
 */
#pragma once

#include "support/ViewModelTestSupport.h"

#include "document/ImageEditorLayer.h"
#include "document/components/NiltComponentInstance.h"
#include "document/components/NiltComponentKindTitle.h"
#include "editor/ImageEditorViewModel.h"

#include <memory>
#include <optional>
#include <set>

namespace nilt::test {

// A 1000 × 800 document to which tests add component groups by hand, each
// with a red shape and a regular and a bold text child.
struct ComponentDocument {
    std::shared_ptr<ImageEditorViewModel> viewModel = makeViewModel(QSizeF(1000, 800));
    // Bound to the object viewModel points to, so viewModel must stay declared first.
    ImageEditorViewModel& vm = *viewModel;

    struct Component {
        QUuid group;
        QUuid shape;
        QUuid text;
        QUuid boldText;
    };

    QUuid add(ImageEditorLayer layer, std::optional<QUuid> parent = std::nullopt)
    {
        layer.groupID = parent;
        // Read before the layer is moved into the document; the id is the handle that tests keep.
        const QUuid id = layer.id;
        vm.document.modify([&](ImageEditorDocument& d) { d.layers.push_back(std::move(layer)); });
        return id;
    }

    // Fill and stroke start out pure red, so a test can tell a restyled child from an untouched
    // one.
    static ImageEditorLayer redShape()
    {
        ImageEditorShapeContent content;
        content.fillColor = {1, 0, 0, 1};
        content.strokeColor = {1, 0, 0, 1};
        return ImageEditorLayer::shape(QStringLiteral("Shape"), content, QRectF(10, 10, 40, 20));
    }

    static ImageEditorLayer redText(bool bold)
    {
        ImageEditorTextContent content;
        content.text = QStringLiteral("Label");
        content.color = {1, 0, 0, 1};
        content.isBold = bold;
        return ImageEditorLayer::text(QStringLiteral("Text"), content, 10, 10);
    }

    // A group named with the kind's title; `record` false leaves it to be
    // recognised by its name alone.
    Component addComponent(NiltComponentKind kind, bool record = true, std::optional<QUuid> parent = std::nullopt)
    {
        // The children are pushed before their group, so the group comes after them in the layer
        // list. Their groupID therefore names a layer that is not in the document until the last
        // add.
        ImageEditorLayer group = ImageEditorLayer::group(localizedTitle(kind), vm.document.get().canvasSize);
        if (record)
            group.niltComponentInstance =
                NiltComponentInstance{kind, NiltComponentTheme::native, std::nullopt, std::nullopt};
        Component c;
        c.group = group.id;
        c.shape = add(redShape(), c.group);
        c.text = add(redText(false), c.group);
        c.boldText = add(redText(true), c.group);
        add(std::move(group), parent);
        return c;
    }

    const ImageEditorLayer& layer(const QUuid& id) const
    {
        for (const ImageEditorLayer& l : vm.document.get().layers)
            if (l.id == id)
                return l;
        throw std::runtime_error("no such layer");
    }
    RGBAColor fill(const QUuid& id) const { return layer(id).shapeContent()->fillColor; }
    RGBAColor stroke(const QUuid& id) const { return layer(id).shapeContent()->strokeColor; }
    RGBAColor textColor(const QUuid& id) const { return layer(id).textContent()->color; }
    const NiltComponentInstance& record(const QUuid& id) const { return *layer(id).niltComponentInstance; }

    void select(std::set<QUuid> ids, std::optional<QUuid> primary = std::nullopt)
    {
        vm.document.modify([&](ImageEditorDocument& d) {
            // Must run before ids is moved from on the next line. Without a primary, the smallest
            // id in the set becomes the selected layer, and an empty set clears the selection.
            d.selectedLayerID = primary ? primary : (ids.empty() ? std::nullopt : std::optional(*ids.begin()));
            d.selectedLayerIDs = std::move(ids);
        });
    }
    void select(const QUuid& id) { select(std::set<QUuid>{id}, id); }

    QString status() const { return vm.workspace.statusText.get(); }
    std::size_t undoDepth() const { return vm.undoStack.size(); }
    std::size_t historyCount() const { return vm.document.get().history.size(); }
};

} // namespace nilt::test
