/*
 * Sets up a small document through ViewModelFixture and gives tests short ways to add layers and
 * read results. Changes to the layers go through fixture.editDocument, while the readers ask the
 * view model afresh on each call, so they see the state after the latest command.
 */
#pragma once

#include "support/ViewModelTestSupport.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "platform/WorkingFormat.h"

#include <QColor>
#include <QImage>

#include <vector>

namespace nilt::test {

// A 4 × 4 document whose locked background is never a target; layers are
// stacked on it by the tests.
struct AdjustOpsDocument {
    ViewModelFixture fixture{QStringLiteral("Adjust"), 4, 4};

    AdjustOpsDocument()
    {
        // Starts from one background at index 0 with nothing selected, so the first layer a test
        // adds is at index 1.
        fixture.editDocument([](ImageEditorDocument& d) {
            d.layers = {ImageEditorLayer::background(ViewModelFixture::image(4, 4))};
            d.selectedLayerID.reset();
            d.selectedLayerIDs.clear();
        });
    }

    ImageEditorViewModel& model() { return fixture.model(); }
    const ImageEditorDocument& document() { return model().document.get(); }
    // An index past the end throws instead of reading outside the list. Fetch the layer again
    // after an edit, which can move the layers in memory.
    const ImageEditorLayer& layer(std::size_t index) { return document().layers.at(index); }

    // A pixel layer on top filled with `color`; see `addLayer`.
    QUuid addPixelLayer(QColor color, bool addToSelection = true)
    {
        QImage bitmap(4, 4, workingFormat);
        // A new QImage has uninitialised pixels; fill sets them all.
        bitmap.fill(color);
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Paint"), QSizeF(4, 4));
        layer.image = PlatformImage(bitmap);
        return addLayer(std::move(layer), addToSelection);
    }
    // A layer on top; when asked, added to the selection and made active.
    QUuid addLayer(ImageEditorLayer layer, bool addToSelection = true)
    {
        // Read before the layer is moved into the document.
        const QUuid id = layer.id;
        fixture.editDocument([&](ImageEditorDocument& d) {
            d.layers.push_back(std::move(layer));
            if (!addToSelection)
                return;
            // Adds to the selection rather than replacing it: after two calls both layers are
            // selected and the second is active.
            d.selectedLayerIDs.insert(id);
            d.selectedLayerID = id;
        });
        return id;
    }
    QRgb pixel(std::size_t index, int x = 0, int y = 0) { return layer(index).image.bitmap.pixel(x, y); }
    QString status() { return model().workspace.statusText.get(); }
    QString lastHistoryTitle() { return document().history.empty() ? QString() : document().history.back().title; }
    std::size_t historyCount() { return document().history.size(); }
    std::size_t undoCount() { return model().undoStack.size(); }
    QString readyText()
    {
        // Resetting is how the ready text is obtained, so the earlier status is put back for later
        // checks.
        const QString before = status();
        model().resetStatusToReady();
        const QString ready = status();
        model().workspace.statusText = before;
        return ready;
    }
};

// Looks the expected text up by key, so tests need not spell out the wording.
inline QString text(const char* key) { return L10n::string(QString::fromLatin1(key)); }

} // namespace nilt::test
