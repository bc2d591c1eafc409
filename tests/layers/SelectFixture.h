#pragma once

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "editor/ImageEditorViewModel.h"
#include "support/ViewModelTestSupport.h"

#include <QStringList>

#include <map>
#include <memory>
#include <set>
#include <stdexcept>

namespace nilt::test {

// An editor whose document holds named layers (bottom first; the starter
// background removed), so selections read and write as lists of names.
struct SelectEditor {
    std::shared_ptr<ImageEditorViewModel> viewModel = makeViewModel();
    ImageEditorViewModel& vm = *viewModel;

    SelectEditor()
    {
        edit([](ImageEditorDocument& d) {
            d.layers.clear();
            d.selectedLayerIDs.clear();
            d.selectedLayerID.reset();
        });
    }

    // Ids are handed out by name on first use, so a member names its group
    // before the group (above it) is added.
    void add(const QString& name, const QString& parent = {})
    {
        push(ImageEditorLayer::make(name, QSizeF(4, 4)), parent);
    }
    void group(const QString& name, const QString& parent = {})
    {
        push(ImageEditorLayer::group(name, QSizeF(4, 4)), parent);
    }
    void push(ImageEditorLayer layer, const QString& parent = {})
    {
        layer.id = id(layer.name);
        if (!parent.isEmpty())
            layer.groupID = id(parent);
        edit([&](ImageEditorDocument& d) { d.layers.push_back(std::move(layer)); });
    }
    // Edits one layer in place through a document write.
    template <typename Fn>
    void change(const QString& name, Fn&& fn)
    {
        edit([&](ImageEditorDocument& d) { fn(find(d, name)); });
    }
    template <typename Fn>
    void edit(Fn&& fn)
    {
        ImageEditorDocument document = vm.document.get();
        fn(document);
        vm.document = std::move(document);
    }
    // Selects exactly `names`, the active layer `active` (none when empty).
    void select(const QStringList& names, const QString& active = {})
    {
        edit([&](ImageEditorDocument& d) {
            d.selectedLayerIDs.clear();
            for (const QString& name : names)
                d.selectedLayerIDs.insert(find(d, name).id);
            d.selectedLayerID = active.isEmpty() ? std::nullopt : std::optional<QUuid>(find(d, active).id);
        });
    }
    QUuid id(const QString& name)
    {
        auto [it, added] = ids_.try_emplace(name);
        if (added)
            it->second = QUuid::createUuid();
        return it->second;
    }
    std::set<QUuid> ids(const QStringList& names)
    {
        std::set<QUuid> result;
        for (const QString& name : names)
            result.insert(id(name));
        return result;
    }
    // Names of the selected layers, bottom first.
    QStringList selected() const { return names(vm.document.get().selectedLayerIDs); }
    QStringList names(const std::set<QUuid>& set) const
    {
        QStringList result;
        for (const ImageEditorLayer& layer : vm.document.get().layers) {
            if (set.contains(layer.id))
                result << layer.name;
        }
        return result;
    }
    QString active() const
    {
        const std::optional<ImageEditorLayer> layer = vm.document.get().selectedLayer();
        return layer ? layer->name : QString();
    }
    QString status() const { return vm.workspace.statusText.get(); }

private:
    std::map<QString, QUuid> ids_;

    static ImageEditorLayer& find(ImageEditorDocument& document, const QString& name)
    {
        for (ImageEditorLayer& layer : document.layers.editAll()) {
            if (layer.name == name)
                return layer;
        }
        throw std::out_of_range(name.toStdString());
    }
};

} // namespace nilt::test
