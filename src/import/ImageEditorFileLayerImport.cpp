#include "import/ImageEditorFileLayerImport.h"

#include "editor/ImageEditorViewModel.h"
#include "platform/ImageCodecs.h"
#include "platform/L10n.h"

#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace nilt {

bool importFilesAsLayers(ImageEditorViewModel& viewModel, const QList<QUrl>& urls, QPointF canvasPoint)
{
    std::vector<ImageEditorLayer> layers;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        std::expected<QImage, ImageCodecError> image = ImageCodecs::decodeFile(path);
        if (!image || image->isNull())
            continue;
        const QSizeF size(image->width(), image->height());
        ImageEditorLayer layer = ImageEditorLayer::make(QFileInfo(path).completeBaseName(), size);
        layer.image = PlatformImage(size, std::move(*image));
        layer.frame = QRectF(QPointF(canvasPoint.x() - size.width() / 2, canvasPoint.y() - size.height() / 2), size);
        layers.push_back(std::move(layer));
    }
    if (layers.empty())
        return false;

    viewModel.recordUndoStep();
    viewModel.document.modify([&](ImageEditorDocument& document) {
        // Above the active layer, or on top when none is active.
        auto at = document.layers.end();
        if (document.selectedLayerID) {
            const auto active = std::ranges::find(document.layers, *document.selectedLayerID, &ImageEditorLayer::id);
            if (active != document.layers.end()) {
                at = std::next(active);
                for (ImageEditorLayer& layer : layers)
                    layer.groupID = active->groupID;
            }
        }
        std::set<QUuid> ids;
        for (const ImageEditorLayer& layer : layers)
            ids.insert(layer.id);
        document.layers.insert(at, layers.begin(), layers.end());
        document.selectedLayerIDs = ids;
        document.selectedLayerID = layers.back().id;
    });
    viewModel.appendHistoryEntry(L10n::string(QStringLiteral("imageEditor.history.layerBatchImport")));
    viewModel.workspace.statusText = L10n::format(QStringLiteral("imageEditor.status.layersImported"),
                                                  QString::number(layers.size()));
    return true;
}

} // namespace nilt
