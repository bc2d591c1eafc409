#pragma once

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "document/ImageEditorDocumentLayers.h"
#include "document/layers/ImageEditorLayerPredicate.h"

#include <QStringList>
#include <QUuid>

#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

namespace nilt::test {

// A flat layer list built by name, bottom first; names double as handles and
// a list reads back as names, so an expected stack is one line.
struct LayerStack {
    ImageEditorDocumentLayers layers;
    std::map<QString, QUuid> idsByName;

    ImageEditorLayer& add(const char* name, const char* parent = nullptr)
    {
        return push(ImageEditorLayer::make(name, QSizeF(4, 4)), parent);
    }
    ImageEditorLayer& group(const char* name, const char* parent = nullptr)
    {
        return push(ImageEditorLayer::group(name, QSizeF(4, 4)), parent);
    }
    ImageEditorLayer& operator[](const QString& name) { return find(layers, name); }
    // Ids are handed out by name on first use, so a member can name its group
    // before the group (which lies above it) is added.
    QUuid id(const QString& name)
    {
        auto [it, added] = idsByName.try_emplace(name);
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

    static ImageEditorLayer& find(ImageEditorDocumentLayers& in, const QString& name)
    {
        static_cast<void>(find(std::as_const(in), name)); // throws when missing
        return in.edit(std::ranges::find(in, name, &ImageEditorLayer::name));
    }
    static const ImageEditorLayer& find(const ImageEditorDocumentLayers& in, const QString& name)
    {
        const auto found = std::ranges::find(in, name, &ImageEditorLayer::name);
        if (found == in.end())
            throw std::out_of_range(name.toStdString());
        return *found;
    }
    static QStringList names(const ImageEditorDocumentLayers& in)
    {
        QStringList result;
        for (const ImageEditorLayer& layer : in)
            result << layer.name;
        return result;
    }
    // The names of the layers whose ids are in `ids`, in list order.
    static QStringList names(const ImageEditorDocumentLayers& in, const std::set<QUuid>& ids)
    {
        QStringList result;
        for (const ImageEditorLayer& layer : in) {
            if (ids.contains(layer.id))
                result << layer.name;
        }
        return result;
    }
    // The name of the parent group, or "" at top level.
    static QString parentName(const ImageEditorDocumentLayers& in, const QString& name)
    {
        const ImageEditorLayer& layer = find(in, name);
        for (const ImageEditorLayer& candidate : in) {
            if (layer.groupID == candidate.id)
                return candidate.name;
        }
        return {};
    }

private:
    ImageEditorLayer& push(ImageEditorLayer layer, const char* parent)
    {
        layer.id = id(layer.name);
        if (parent)
            layer.groupID = id(parent);
        layers.push_back(std::move(layer));
        return layers.editBack();
    }
};

// The document's own lock test over a copy of the list, as the editor passes it.
inline ImageEditorLayerPredicate lockTest(const ImageEditorDocumentLayers& layers)
{
    auto document = std::make_shared<ImageEditorDocument>();
    document->layers = layers;
    return [document](const ImageEditorLayer& layer) { return document->isLayerLockedInHierarchy(layer); };
}

} // namespace nilt::test
