#pragma once

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/PlatformImage.h"
#include "platform/UserDefaults.h"
#include "support/ViewModelTestSupport.h"

#include <QColor>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>
#include <set>

namespace nilt::test {

inline PlatformImage solidImage(int width, int height, QColor color = Qt::white)
{
    QImage image(width, height, workingFormat);
    image.fill(color);
    return PlatformImage(image);
}

// A view model on a starter document of `width` x `height`, with its own
// preferences store.
struct EditorFixture {
    ScratchDefaults defaults;
    ImageEditorViewModel viewModel;

    explicit EditorFixture(int width = 8, int height = 6)
        : viewModel(QStringLiteral("fixture"), solidImage(width, height), defaults.get())
    {}

    const ImageEditorDocument& doc() const { return viewModel.document.get(); }

    // A committed edit as the editing operations make one: the step, the
    // change, the history entry.
    template <typename Change>
    void edit(const QString& title, Change change)
    {
        viewModel.recordUndoStep();
        viewModel.document.modify(change);
        viewModel.appendHistoryEntry(title);
    }

    // Renames the selected layer: a small, visible change.
    void rename(const QString& name)
    {
        edit(name, [&](ImageEditorDocument& d) {
            for (ImageEditorLayer& layer : d.layers.editAll()) {
                if (layer.id == d.selectedLayerID)
                    layer.name = name;
            }
        });
    }
};

inline QString selectedName(const ImageEditorDocument& document)
{
    const std::optional<ImageEditorLayer> layer = document.selectedLayer();
    return layer ? layer->name : QString();
}

} // namespace nilt::test
