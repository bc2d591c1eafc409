/*
 * Gives the filter tests a fixture around one view model, with makers for filters and masks.
 * addLayer, select and editFilter all write through `edit`, which copies the document, changes the
 * copy and assigns it back, so a change made of several parts lands as one assignment. `doc`,
 * `layer` and `filters` return references into the document held at that moment, so read them
 * again after an edit instead of keeping them.
 */
#pragma once

#include "document/ImageEditorDocument.h"
#include "document/filters/ImageEditorSmartFilter.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "support/ViewModelTestSupport.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <initializer_list>
#include <vector>

namespace nilt::test {

inline QString text(const char* key) { return L10n::string(QLatin1String(key)); }

// A smart filter with a fresh id and the record's defaults.
inline ImageEditorSmartFilter smartFilter(ImageEditorFilter kind = ImageEditorFilter::gaussianBlur,
                                          double intensity = 0.5)
{
    return ImageEditorSmartFilter::make(QUuid::createUuid(), kind, intensity, {});
}

inline ImageEditorSelectionMask mask(int width, int height, std::uint8_t value)
{
    // One byte per pixel in a single run, so a 4 × 2 mask of 255 holds eight bytes of 255.
    return ImageEditorSelectionMask{width, height,
                                    SharedBytes(std::vector<std::uint8_t>(std::size_t(width * height), value))};
}

// A view model on an 8 × 8 canvas whose layers the tests add; the starter
// layer stays at the bottom, unselected.
class FilterOpsTest : public ::testing::Test {
protected:
    std::shared_ptr<ImageEditorViewModel> viewModel = makeViewModel(QSizeF(8, 8));
    ImageEditorViewModel& model() { return *viewModel; }
    const ImageEditorDocument& doc() { return viewModel->document.get(); }
    QString status() { return viewModel->workspace.statusText.get(); }
    // An empty history gives a null string, because back() on an empty container is undefined.
    QString lastHistoryTitle() { return doc().history.empty() ? QString() : doc().history.back().title; }

    // A pixel layer on top, filled with `color`, carrying `filters`.
    QUuid addLayer(std::vector<ImageEditorSmartFilter> filters = {}, QColor color = Qt::gray)
    {
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Layer"), doc().canvasSize);
        QImage bitmap(layer.image.pixelSize(), workingFormat);
        bitmap.fill(color);
        layer.image = PlatformImage(layer.image.size, bitmap);
        layer.smartFilters = std::move(filters);
        // Read before the edit below, which moves the layer into the document and leaves this one
        // moved from.
        const QUuid id = layer.id;
        edit([&](ImageEditorDocument& d) { d.layers.push_back(std::move(layer)); });
        return id;
    }

    // `active` becomes the selected layer; `others` are selected with it.
    void select(const QUuid& active, std::initializer_list<QUuid> others = {})
    {
        edit([&](ImageEditorDocument& d) {
            d.selectedLayerID = active;
            d.selectedLayerIDs = {active};
            for (const QUuid& id : others)
                d.selectedLayerIDs.insert(id);
        });
    }

    void edit(const std::function<void(ImageEditorDocument&)>& change)
    {
        ImageEditorDocument d = doc();
        change(d);
        viewModel->document = std::move(d);
    }

    ImageEditorLayer& layerIn(ImageEditorDocument& d, const QUuid& id)
    {
        // `id` must name a layer of `d`: the search result goes to edit() without a check against
        // the end. The layer returned belongs to `d`, so change it before `d` is assigned back.
        return d.layers.edit(std::ranges::find(d.layers, id, &ImageEditorLayer::id));
    }
    const ImageEditorLayer& layer(const QUuid& id)
    {
        // Here too a missing id would dereference the end iterator.
        return *std::ranges::find(doc().layers, id, &ImageEditorLayer::id);
    }
    const std::vector<ImageEditorSmartFilter>& filters(const QUuid& id) { return layer(id).smartFilters; }
    void editFilter(const QUuid& layerID, std::size_t position,
                    const std::function<void(ImageEditorSmartFilter&)>& change)
    {
        edit([&](ImageEditorDocument& d) { change(layerIn(d, layerID).smartFilters[position]); });
    }
};

} // namespace nilt::test
