/*
 * Builds layer stacks for tests and writes them into a view model's document, with readable names
 * in place of ids. Each mutator copies the current document, alters the copy and assigns it back,
 * so a call is one document write. The name-to-id map is shared by building, grouping and
 * selecting, which is how a parent or a selection can refer to a layer by name alone. Reads go
 * straight to the live document, so they reflect the latest write.
 */
#pragma once

#include "support/ViewModelTestSupport.h"

#include "document/ImageEditorDocument.h"
#include "platform/WorkingFormat.h"

#include <QColor>
#include <QImage>
#include <QStringList>

#include <map>
#include <memory>
#include <set>
#include <stdexcept>

namespace nilt::test {

// A view model whose layers are built by name, bottom first, on an 8 × 8
// canvas; names double as handles.
struct MaskEditor {
    std::shared_ptr<ImageEditorViewModel> viewModel = makeViewModel(QSizeF(8, 8));
    // Bound to the object held by the member above, so the declaration order matters: the pointer
    // must be initialised first.
    ImageEditorViewModel& vm = *viewModel;
    std::map<QString, QUuid> ids;

    // Starter layers, when kept, have ids that the name map does not know. Calling id() with such
    // a layer's name hands out a new id that matches no layer.
    explicit MaskEditor(bool keepsStarterLayers = false)
    {
        if (!keepsStarterLayers)
            edit([](ImageEditorDocument& d) { d.layers.clear(); });
    }

    void edit(const std::function<void(ImageEditorDocument&)>& change)
    {
        ImageEditorDocument document = vm.document.get();
        change(document);
        vm.document = std::move(document);
    }
    // Ids are handed out on first use, so a member can name its group first.
    QUuid id(const QString& name)
    {
        auto [it, added] = ids.try_emplace(name);
        if (added)
            it->second = QUuid::createUuid();
        return it->second;
    }
    void push(ImageEditorLayer layer, const char* parent = nullptr)
    {
        // The id made by the layer factory is replaced with the one reserved for the name. Pushing
        // a name twice therefore gives two layers with the same id.
        layer.id = id(layer.name);
        if (parent)
            layer.groupID = id(parent);
        ImageEditorDocument document = vm.document.get();
        document.layers.push_back(std::move(layer));
        vm.document = std::move(document);
    }
    void add(const char* name, const char* parent = nullptr, std::optional<QColor> fill = std::nullopt)
    {
        ImageEditorLayer layer = ImageEditorLayer::make(name, QSizeF(8, 8));
        // Without a fill the layer keeps whatever image make() gave it.
        if (fill) {
            QImage bitmap(8, 8, workingFormat);
            bitmap.fill(*fill);
            layer.image = PlatformImage(bitmap);
        }
        push(std::move(layer), parent);
    }
    void group(const char* name, const char* parent = nullptr)
    {
        push(ImageEditorLayer::group(name, QSizeF(8, 8)), parent);
    }
    // Changes one layer in place (one document write).
    void change(const QString& name, const std::function<void(ImageEditorLayer&)>& how)
    {
        edit([&](ImageEditorDocument& d) { how(layer(d, name)); });
    }
    void select(const QStringList& names, const QString& active)
    {
        edit([&](ImageEditorDocument& d) {
            d.selectedLayerIDs.clear();
            for (const QString& name : names)
                d.selectedLayerIDs.insert(id(name));
            // An empty name means no active layer. Neither the names nor the active one are
            // checked against the document.
            d.selectedLayerID = active.isEmpty() ? std::nullopt : std::optional<QUuid>(id(active));
        });
    }
    const ImageEditorLayer& operator[](const QString& name) const
    {
        // The cast lets const reads share the search below. The returned reference points into the
        // live document, so fetch it again after any edit.
        return layer(const_cast<ImageEditorDocument&>(vm.document.get()), name);
    }
    QStringList names() const
    {
        QStringList result;
        for (const ImageEditorLayer& layer : vm.document.get().layers)
            result << layer.name;
        return result;
    }
    QStringList namesAt(const std::vector<qsizetype>& indices) const
    {
        QStringList result;
        for (const qsizetype index : indices)
            result << vm.document.get().layers.at(size_t(index)).name;
        return result;
    }
    size_t historyCount() const { return vm.document.get().history.size(); }
    QString status() const { return vm.workspace.statusText.get(); }

    static ImageEditorLayer& layer(ImageEditorDocument& document, const QString& name)
    {
        for (ImageEditorLayer& layer : document.layers.editAll()) {
            if (layer.name == name)
                return layer;
        }
        // An unknown name throws, so a misspelt one stops the test instead of changing another
        // layer. With duplicate names the lowest layer wins.
        throw std::out_of_range(name.toStdString());
    }
};

} // namespace nilt::test
