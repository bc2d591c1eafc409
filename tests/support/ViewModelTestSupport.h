#pragma once

#include "editor/ImageEditorViewModel.h"
#include "platform/UserDefaults.h"

#include <QColor>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace nilt::test {

// A preference store of the test program's own, never the user's, shared
// by the whole run.
inline UserDefaults& testDefaults()
{
    static QTemporaryDir dir;
    static UserDefaults defaults(
        std::make_unique<QSettings>(dir.filePath(QStringLiteral("defaults.conf")), QSettings::IniFormat));
    return defaults;
}

// A preferences store in a folder of its own, for a test that changes the
// settings the store keeps (tool sizes, options): over the shared store
// those would carry into every later test of the run.
class ScratchDefaults {
public:
    ScratchDefaults()
        : defaults_(std::make_unique<QSettings>(dir_.filePath(QStringLiteral("defaults.ini")), QSettings::IniFormat))
    {}
    UserDefaults& get() { return defaults_; }

private:
    QTemporaryDir dir_;
    UserDefaults defaults_;
};

// A view model on a clear image of `size`, over the shared test preferences.
inline std::shared_ptr<ImageEditorViewModel> makeViewModel(QSizeF size, const QString& name = QStringLiteral("Sketch"))
{
    return ImageEditorViewModel::makeShared(name, ImageEditorViewModel::makeClearImage(size), testDefaults());
}
// The same on a small 8 × 8 image, for tests to which the pixels do not matter.
inline std::shared_ptr<ImageEditorViewModel> makeViewModel(const QString& name = QStringLiteral("Sketch"))
{
    return makeViewModel(QSizeF(8, 8), name);
}

// Fills every selected layer's image with `color`, at its own pixel size: a
// transform box frames visible pixels, so tests that reach for the box give
// their layers some.
inline void fillSelectedLayers(ImageEditorViewModel& viewModel, QColor color = Qt::gray)
{
    ImageEditorDocument document = viewModel.document.get();
    for (ImageEditorLayer& layer : document.layers.editAll()) {
        if (!document.selectedLayerIDs.contains(layer.id))
            continue;
        QImage bitmap(layer.image.pixelSize(), workingFormat);
        bitmap.fill(color);
        layer.image = PlatformImage(layer.image.size, bitmap);
    }
    viewModel.document = std::move(document);
}

// A view model named `name` on a plain `width` × `height` image, with
// preferences in a folder of its own.
class ViewModelFixture {
public:
    ViewModelFixture(const QString& name, int width, int height, QColor color = Qt::white)
        : defaults_(
            std::make_unique<QSettings>(folder_.filePath(QStringLiteral("defaults.ini")), QSettings::IniFormat)),
          viewModel(ImageEditorViewModel::makeShared(name, image(width, height, color), defaults_))
    {}

    static PlatformImage image(int width, int height, QColor color = Qt::white)
    {
        QImage bitmap(width, height, workingFormat);
        bitmap.fill(color);
        return PlatformImage(bitmap);
    }

    ImageEditorViewModel& model() { return *viewModel; }
    UserDefaults& defaults() { return defaults_; }

    // Writes the document through one change.
    void editDocument(const std::function<void(ImageEditorDocument&)>& change)
    {
        ImageEditorDocument document = viewModel->document.get();
        change(document);
        viewModel->document = std::move(document);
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

private:
    QTemporaryDir folder_;
    UserDefaults defaults_;

public:
    ImageEditorViewModel::Pointer viewModel;
};

} // namespace nilt::test
