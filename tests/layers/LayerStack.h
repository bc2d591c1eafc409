#pragma once

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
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
    std::vector<ImageEditorLayer> layers;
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

    static ImageEditorLayer& find(std::vector<ImageEditorLayer>& in, const QString& name)
    {
        for (ImageEditorLayer& layer : in) {
            if (layer.name == name)
                return layer;
        }
        throw std::out_of_range(name.toStdString());
    }
    static const ImageEditorLayer& find(const std::vector<ImageEditorLayer>& in, const QString& name)
    {
        return find(const_cast<std::vector<ImageEditorLayer>&>(in), name);
    }
    static QStringList names(const std::vector<ImageEditorLayer>& in)
    {
        QStringList result;
        for (const ImageEditorLayer& layer : in)
            result << layer.name;
        return result;
    }
    // The names of the layers whose ids are in `ids`, in list order.
    static QStringList names(const std::vector<ImageEditorLayer>& in, const std::set<QUuid>& ids)
    {
        QStringList result;
        for (const ImageEditorLayer& layer : in) {
            if (ids.contains(layer.id))
                result << layer.name;
        }
        return result;
    }
    // The name of the parent group, or "" at top level.
    static QString parentName(const std::vector<ImageEditorLayer>& in, const QString& name)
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
        return layers.back();
    }
};

// The document's own lock test over a copy of the list, as the editor passes it.
inline ImageEditorLayerPredicate lockTest(const std::vector<ImageEditorLayer>& layers)
{
    auto document = std::make_shared<ImageEditorDocument>();
    document->layers = layers;
    return [document](const ImageEditorLayer& layer) { return document->isLayerLockedInHierarchy(layer); };
}

} // namespace nilt::test
