/*
 * Builds the images, layers and documents that the smart object tests start from, and reads back
 * what the editor did to them. Layers are made as plain values and then put into a view model
 * together by SmartObjectDocument::set. Tests call the editor's functions on vm and read the
 * outcome through the accessors. Because set replaces the layer list, tests take their undo and
 * history baselines after it.
 */
#pragma once

#include "support/ViewModelTestSupport.h"

#include "document/ImageEditorLayer.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"

#include <QColor>
#include <QImage>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace nilt::test {

inline QString text(const char* key) { return L10n::string(QString::fromLatin1(key)); }

inline PlatformImage solidImage(int width, int height, QColor color)
{
    QImage bitmap(width, height, workingFormat);
    bitmap.fill(color);
    return PlatformImage(bitmap);
}

// A pixel layer of `size` at `frame`, filled with `color`.
inline ImageEditorLayer filledLayer(const QString& name, const QRectF& frame, QColor color)
{
    ImageEditorLayer layer = ImageEditorLayer::make(name, frame.size());
    // The pixel size is the frame's with fractions cut off, so a frame 10.5 wide gets a 10 pixel
    // image.
    layer.image = solidImage(int(frame.width()), int(frame.height()), color);
    layer.frame = frame;
    return layer;
}

// The default ID is created anew on each call, so layers have separate sources unless the caller
// passes the same ID to several.
inline ImageEditorLayer smartLayer(const QString& name, const PlatformImage& image, const QRectF& frame,
                                   const QUuid& sourceID = QUuid::createUuid())
{
    ImageEditorLayer layer = ImageEditorLayer::smartObjectLayer(name, image, name);
    ImageEditorSmartObjectContent content = *layer.smartObjectContent();
    content.sourceID = sourceID;
    layer.kind = ImageEditorLayerKind::SmartObject{content};
    layer.frame = frame;
    return layer;
}

// A 100 x 80 canvas holding exactly `layers`, with `selected` selected (the
// last of them primary).
struct SmartObjectDocument {
    std::shared_ptr<ImageEditorViewModel> owner = makeViewModel(QSizeF(100, 80));
    // Members are initialized in declaration order, so owner has to stay above this reference.
    ImageEditorViewModel& vm = *owner;

    void set(std::vector<ImageEditorLayer> layers, const std::vector<QUuid>& selected = {})
    {
        ImageEditorDocument document = vm.document.get();
        document.layers = std::move(layers);
        select(document, selected);
        vm.document = std::move(document);
    }
    void select(const std::vector<QUuid>& selected)
    {
        vm.document.modify([&](ImageEditorDocument& document) { select(document, selected); });
    }
    const ImageEditorDocument& document() const { return vm.document.get(); }
    const ImageEditorLayer& layer(const QUuid& id) const
    {
        const auto& layers = document().layers;
        // The ID must belong to a layer in the document, since the search result is dereferenced
        // directly.
        return *std::ranges::find(layers, id, &ImageEditorLayer::id);
    }
    QString status() const { return vm.workspace.statusText.get(); }
    std::size_t undoSteps() const { return vm.undoStack.size(); }
    std::size_t historyEntries() const { return document().history.size(); }

private:
    static void select(ImageEditorDocument& document, const std::vector<QUuid>& selected)
    {
        document.selectedLayerIDs = std::set<QUuid>(selected.begin(), selected.end());
        // Read from the vector because the set sorts its IDs and loses which came last. An empty
        // list leaves no primary layer.
        document.selectedLayerID = selected.empty() ? std::nullopt : std::optional<QUuid>(selected.back());
    }
};

} // namespace nilt::test
