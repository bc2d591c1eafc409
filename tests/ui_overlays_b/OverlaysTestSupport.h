#pragma once

#include "editor/ImageEditorViewModel.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace nilt::test {

// A view model on a plain 1000 × 800 image, preferences in a folder of its
// own. The starter document holds a locked background and an unlocked,
// selected edit layer covering the canvas.
class OverlaysFixture {
public:
    explicit OverlaysFixture(int width = 1000, int height = 800)
        : defaults_(std::make_unique<QSettings>(folder_.filePath(QStringLiteral("defaults.ini")), QSettings::IniFormat))
        , viewModel(ImageEditorViewModel::makeShared(QStringLiteral("overlays.png"), image(width, height), defaults_))
    {
    }

    static PlatformImage image(int width, int height)
    {
        QImage bitmap(width, height, workingFormat);
        bitmap.fill(Qt::white);
        return PlatformImage(bitmap);
    }

    UserDefaults& defaults() { return defaults_; }
    ImageEditorViewModel& model() { return *viewModel; }

    // Writes the document through one change.
    void editDocument(const std::function<void(ImageEditorDocument&)>& change)
    {
        ImageEditorDocument document = viewModel->document.get();
        change(document);
        viewModel->document = std::move(document);
    }
    // The selected edit layer, moved to `frame`.
    void setSelectedFrame(const QRectF& frame)
    {
        editDocument([&](ImageEditorDocument& d) {
            for (ImageEditorLayer& layer : d.layers)
                if (d.selectedLayerIDs.contains(layer.id))
                    layer.frame = frame;
        });
    }
    // A new layer on top, selected alone.
    QUuid addSelectedLayer(ImageEditorLayer layer)
    {
        const QUuid id = layer.id;
        editDocument([&](ImageEditorDocument& d) {
            d.layers.push_back(std::move(layer));
            d.selectedLayerID = id;
            d.selectedLayerIDs = {id};
        });
        return id;
    }
    [[nodiscard]] const ImageEditorLayer& layer(const QUuid& id) const
    {
        const auto& layers = viewModel->document.get().layers;
        return *std::ranges::find(layers, id, &ImageEditorLayer::id);
    }
    [[nodiscard]] QUuid selectedID() const { return *viewModel->document.get().selectedLayerID; }

    static void settle()
    {
        QApplication::processEvents();
        QApplication::processEvents();
    }

private:
    QTemporaryDir folder_;
    UserDefaults defaults_;

public:
    ImageEditorViewModel::Pointer viewModel;
};

} // namespace nilt::test
