#include "import/ImageEditorSmartObjectContextActions.h"

#include "document/import/ImagePNGData.h"
#include "editor/ImageEditorViewModel.h"
#include "import/ImageEditorSmartObjectConversion.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "layers/ImageEditorLayerRasterize.h"
#include "platform/AtomicFileWriting.h"
#include "platform/L10n.h"

#include <QFileInfo>

#include <algorithm>

namespace nilt {
namespace {

using Action = ImageEditorSmartObjectContextAction;

void setObjectContextActionsStatus(ImageEditorViewModel& viewModel, const char* key)
{
    viewModel.workspace.statusText = L10n::string(QString::fromLatin1(key));
}

// The last "." of the last path component and what follows; a leading dot
// starts a name, not an extension.
QString withoutExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.left(dot) : name;
}

} // namespace

QString titleKey(ImageEditorSmartObjectContextAction action)
{
    switch (action) {
    case Action::convert: return QStringLiteral("imageEditor.action.layerSmartObject");
    case Action::newViaCopy: return QStringLiteral("imageEditor.action.layerSmartObjectViaCopy");
    case Action::replaceContents: return QStringLiteral("imageEditor.action.layerSmartObjectReplace");
    case Action::exportSourcePNG: return QStringLiteral("imageEditor.action.smartObjectSourcePNGExport");
    case Action::makeUnique: return QStringLiteral("imageEditor.action.layerSmartObjectMakeUnique");
    case Action::resetTransform: return QStringLiteral("imageEditor.action.layerSmartObjectResetTransform");
    }
    return {};
}

QString symbolName(ImageEditorSmartObjectContextAction action)
{
    switch (action) {
    case Action::convert: return QStringLiteral("cube.transparent");
    case Action::newViaCopy: return QStringLiteral("doc.on.doc");
    case Action::replaceContents: return QStringLiteral("arrow.triangle.2.circlepath");
    case Action::exportSourcePNG: return QStringLiteral("square.and.arrow.up");
    case Action::makeUnique: return QStringLiteral("point.3.connected.trianglepath.dotted");
    case Action::resetTransform: return QStringLiteral("arrow.counterclockwise");
    }
    return {};
}

bool isSmartObjectContextActionEnabled(const ImageEditorViewModel& viewModel, ImageEditorSmartObjectContextAction action,
                                       const QUuid& layerID)
{
    const std::set<QUuid> ids = contextActionLayerIDs(viewModel, layerID);
    if (ids.empty())
        return false;
    switch (action) {
    case Action::convert: return canConvertToSmartObject(viewModel, layerID);
    case Action::newViaCopy: return canNewSmartObjectViaCopy(viewModel, ids);
    case Action::replaceContents: return !viewModel.smartObjectSourceIDs(ids).empty();
    case Action::exportSourcePNG: return canExportSmartObjectSourcePNG(viewModel, ids);
    case Action::makeUnique: return !viewModel.makeUniqueCandidateIndices(ids).empty();
    case Action::resetTransform: return !viewModel.smartObjectTransformResets(ids).empty();
    }
    return false;
}

bool performSmartObjectContextAction(ImageEditorViewModel& viewModel, ImageEditorSmartObjectContextAction action,
                                     const QUuid& layerID,
                                     const ImageEditorSmartObjectReplaceContentsHandler& replaceContents,
                                     const ImageEditorSmartObjectExportSourcePNGHandler& exportSourcePNG)
{
    if (!isSmartObjectContextActionEnabled(viewModel, action, layerID))
        return false;
    if (action == Action::convert)
        return convertToSmartObject(viewModel, layerID);
    selectLayerIfNeeded(viewModel, layerID);
    switch (action) {
    case Action::convert: return false;
    case Action::newViaCopy: return newSmartObjectViaCopy(viewModel);
    case Action::replaceContents:
        if (!replaceContents)
            return false;
        replaceContents(selectedSmartObjectReplacementSourceIDs(viewModel));
        return true;
    case Action::exportSourcePNG: {
        const std::optional<QByteArray> data = smartObjectSourcePNGData(viewModel);
        const std::optional<QString> name = smartObjectSourcePNGSuggestedFileName(viewModel);
        if (!data || !name || !exportSourcePNG)
            return false;
        exportSourcePNG(*data, *name);
        return true;
    }
    case Action::makeUnique: makeSmartObjectUnique(viewModel); return true;
    case Action::resetTransform: resetSmartObjectTransform(viewModel); return true;
    }
    return false;
}

QString ImageEditorSmartObjectSourcePNGExportPolicy::suggestedFileName(const QString& sourceName)
{
    QString name = sourceName;
    name = name.mid(name.lastIndexOf(u'/') + 1).trimmed();
    name = withoutExtension(name).trimmed();
    if (name.isEmpty())
        name = QStringLiteral("smart-object");
    return name + QStringLiteral(".png");
}

bool ImageEditorSmartObjectSourcePNGExportPolicy::acceptsDestination(const QUrl& url)
{
    return url.isLocalFile() && QFileInfo(url.toLocalFile()).suffix().toLower() == QLatin1String("png");
}

std::optional<ImageEditorLayer> smartObjectSourcePNGExportLayer(const ImageEditorViewModel& viewModel,
                                                                const std::set<QUuid>& layerIDs)
{
    if (layerIDs.size() != 1)
        return std::nullopt;
    const std::vector<ImageEditorLayer>& layers = viewModel.document.get().layers;
    const auto layer = std::ranges::find(layers, *layerIDs.begin(), &ImageEditorLayer::id);
    if (layer == layers.end() || !layer->isSmartObjectLayer())
        return std::nullopt;
    return *layer;
}

std::optional<ImageEditorLayer> smartObjectSourcePNGExportLayer(const ImageEditorViewModel& viewModel)
{
    return smartObjectSourcePNGExportLayer(viewModel, targetedLayerIDs(viewModel));
}

bool canExportSmartObjectSourcePNG(const ImageEditorViewModel& viewModel, const std::set<QUuid>& layerIDs)
{
    return smartObjectSourcePNGExportLayer(viewModel, layerIDs).has_value();
}

bool canExportSmartObjectSourcePNG(const ImageEditorViewModel& viewModel)
{
    return smartObjectSourcePNGExportLayer(viewModel).has_value();
}

std::optional<QByteArray> smartObjectSourcePNGData(const ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorLayer> layer = smartObjectSourcePNGExportLayer(viewModel);
    return layer ? pngData(layer->image) : std::nullopt;
}

std::optional<QString> smartObjectSourcePNGSuggestedFileName(const ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorLayer> layer = smartObjectSourcePNGExportLayer(viewModel);
    if (!layer)
        return std::nullopt;
    return ImageEditorSmartObjectSourcePNGExportPolicy::suggestedFileName(layer->smartObjectContent()->sourceName);
}

std::optional<ImageEditorSmartObjectSourcePNG> smartObjectSourcePNGForExport(ImageEditorViewModel& viewModel)
{
    const std::optional<QByteArray> data = smartObjectSourcePNGData(viewModel);
    const std::optional<QString> name = smartObjectSourcePNGSuggestedFileName(viewModel);
    if (!data || !name) {
        setObjectContextActionsStatus(viewModel, "imageEditor.status.smartObjectSourcePNGExportFailed");
        return std::nullopt;
    }
    return ImageEditorSmartObjectSourcePNG{*data, *name};
}

ImageEditorSmartObjectSourcePNGWriter defaultSmartObjectSourcePNGWriter()
{
    return [](const QByteArray& data, const QUrl& url) {
        return writeFileAtomically(data, url);
    };
}

bool exportSmartObjectSourcePNG(ImageEditorViewModel& viewModel, const QUrl& url,
                                const ImageEditorSmartObjectSourcePNGWriter& writer)
{
    const std::optional<QByteArray> data = smartObjectSourcePNGData(viewModel);
    if (!data) {
        setObjectContextActionsStatus(viewModel, "imageEditor.status.smartObjectSourcePNGExportFailed");
        return false;
    }
    return writeSmartObjectSourcePNG(viewModel, *data, url, writer);
}

bool writeSmartObjectSourcePNG(ImageEditorViewModel& viewModel, const QByteArray& data, const QUrl& url,
                               const ImageEditorSmartObjectSourcePNGWriter& writer)
{
    if (!ImageEditorSmartObjectSourcePNGExportPolicy::acceptsDestination(url) || !writer) {
        setObjectContextActionsStatus(viewModel, "imageEditor.status.smartObjectSourcePNGExportFailed");
        return false;
    }
    const QUrl destination = QUrl::fromLocalFile(QFileInfo(url.toLocalFile()).absoluteFilePath());
    const std::expected<void, QString> written = writer(data, destination);
    if (!written) {
        viewModel.workspace.statusText =
            L10n::format(QStringLiteral("imageEditor.status.smartObjectSourcePNGExportFailedWithReason"), written.error());
        return false;
    }
    viewModel.workspace.statusText = L10n::format(QStringLiteral("imageEditor.status.smartObjectSourcePNGExported"),
                                                  QFileInfo(destination.toLocalFile()).fileName());
    return true;
}

} // namespace nilt
