/*
 * Backs the smart object commands of a layer row and the export of a smart object's image as PNG.
 * A row action is first tested against the row's context layers, then the row is selected if
 * needed, and the command runs on the selection. Replacing contents and exporting are handed to
 * callbacks, which receive source ids or an image with a suggested name. The export itself checks
 * the destination, then encodes and writes as background work whose outcome comes back as a status
 * text and a completion call.
 */
#include "import/ImageEditorSmartObjectContextActions.h"

#include "document/import/ImagePNGData.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "import/ImageEditorSmartObjectConversion.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "layers/ImageEditorLayerRasterize.h"
#include "platform/AtomicFileWriting.h"
#include "platform/L10n.h"

#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace nilt {
namespace {

using Action = ImageEditorSmartObjectContextAction;

// The last "." of the last path component and what follows; a leading dot
// starts a name, not an extension.
QString withoutExtension(const QString& name)
{
    // "photo.final.png" gives "photo.final", while ".png" has its dot at 0 and a name without a
    // dot gives -1, so both stay whole. The caller must cut the folders off first, or the dot in
    // "a.b/c" would count as the start of an extension.
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.left(dot) : name;
}

} // namespace

QString titleKey(ImageEditorSmartObjectContextAction action)
{
    switch (action) {
    case Action::convert:
        return QStringLiteral("imageEditor.action.layerSmartObject");
    case Action::newViaCopy:
        return QStringLiteral("imageEditor.action.layerSmartObjectViaCopy");
    case Action::replaceContents:
        return QStringLiteral("imageEditor.action.layerSmartObjectReplace");
    case Action::exportSourcePNG:
        return QStringLiteral("imageEditor.action.smartObjectSourcePNGExport");
    case Action::makeUnique:
        return QStringLiteral("imageEditor.action.layerSmartObjectMakeUnique");
    case Action::resetTransform:
        return QStringLiteral("imageEditor.action.layerSmartObjectResetTransform");
    }
    // Reached only by a value outside the enum. With no default label, compilers can warn when a
    // new action is added without its key.
    return {};
}

QString symbolName(ImageEditorSmartObjectContextAction action)
{
    switch (action) {
    case Action::convert:
        return QStringLiteral("cube.transparent");
    case Action::newViaCopy:
        return QStringLiteral("doc.on.doc");
    case Action::replaceContents:
        return QStringLiteral("arrow.triangle.2.circlepath");
    case Action::exportSourcePNG:
        return QStringLiteral("square.and.arrow.up");
    case Action::makeUnique:
        return QStringLiteral("point.3.connected.trianglepath.dotted");
    case Action::resetTransform:
        return QStringLiteral("arrow.counterclockwise");
    }
    return {};
}

bool isSmartObjectContextActionEnabled(const ImageEditorViewModel& viewModel,
                                       ImageEditorSmartObjectContextAction action, const QUuid& layerID)
{
    // The test looks at the layers the command would act on, not just the row clicked, so an
    // enabled action and its effect agree.
    const std::set<QUuid> ids = contextActionLayerIDs(viewModel, layerID);
    if (ids.empty())
        return false;
    switch (action) {
    // This overload takes the row's id because it works out the same context layers itself.
    case Action::convert:
        return canConvertToSmartObject(viewModel, layerID);
    case Action::newViaCopy:
        return canNewSmartObjectViaCopy(viewModel, ids);
    case Action::replaceContents:
        return !viewModel.smartObjectSourceIDs(ids).empty();
    case Action::exportSourcePNG:
        return canExportSmartObjectSourcePNG(viewModel, ids);
    case Action::makeUnique:
        return !viewModel.makeUniqueCandidateIndices(ids).empty();
    case Action::resetTransform:
        return !viewModel.smartObjectTransformResets(ids).empty();
    }
    return false;
}

bool performSmartObjectContextAction(ImageEditorViewModel& viewModel, ImageEditorSmartObjectContextAction action,
                                     const QUuid& layerID,
                                     const ImageEditorSmartObjectReplaceContentsHandler& replaceContents,
                                     const ImageEditorSmartObjectExportSourcePNGHandler& exportSourcePNG)
{
    // Tested before the selection is touched, so a refused action leaves the selection as it was.
    if (!isSmartObjectContextActionEnabled(viewModel, action, layerID))
        return false;
    // Conversion leaves early because its overload for a context layer makes its own check and
    // selects the row itself.
    if (action == Action::convert)
        return convertToSmartObject(viewModel, layerID);
    // The commands below take no layer ids and read the targeted layers from the view model, so
    // the row has to be selected before any of them runs.
    selectLayerIfNeeded(viewModel, layerID);
    switch (action) {
    // Already handled above; the case stays so that the switch covers the whole enum.
    case Action::convert:
        return false;
    case Action::newViaCopy:
        return newSmartObjectViaCopy(viewModel);
    case Action::replaceContents:
        // Without a handler nothing is replaced and the answer is false, though the row may have
        // become selected by now.
        if (!replaceContents)
            return false;
        replaceContents(selectedSmartObjectReplacementSourceIDs(viewModel));
        return true;
    case Action::exportSourcePNG: {
        // A layer without a bitmap has set the failure status by the time this returns nothing; a
        // missing handler gives false without a status of its own.
        const std::optional<ImageEditorSmartObjectSourcePNG> source = smartObjectSourcePNGForExport(viewModel);
        if (!source || !exportSourcePNG)
            return false;
        exportSourcePNG(source->image, source->suggestedFileName);
        return true;
    }
    // The command returns nothing; true rests on the enabled test above, which found at least one
    // candidate.
    case Action::makeUnique:
        makeSmartObjectUnique(viewModel);
        return true;
    case Action::resetTransform:
        resetSmartObjectTransform(viewModel);
        return true;
    }
    return false;
}

// Blanks are trimmed twice because cutting the extension can expose new ones: "art/ logo .psd"
// becomes "logo .psd", then "logo " and "logo", and ends as "logo.png".
QString ImageEditorSmartObjectSourcePNGExportPolicy::suggestedFileName(const QString& sourceName)
{
    QString name = sourceName;
    // Without a slash lastIndexOf gives -1, so the cut starts at 0 and keeps the whole name.
    name = name.mid(name.lastIndexOf(u'/') + 1).trimmed();
    name = withoutExtension(name).trimmed();
    if (name.isEmpty())
        name = QStringLiteral("smart-object");
    return name + QStringLiteral(".png");
}

bool ImageEditorSmartObjectSourcePNGExportPolicy::acceptsDestination(const QUrl& url)
{
    // suffix() is what follows the last dot: "a.PNG" passes, "a.png.txt" does not. Neither the
    // file nor its folder has to exist for this test.
    return url.isLocalFile() && QFileInfo(url.toLocalFile()).suffix().toLower() == QLatin1String("png");
}

std::optional<ImageEditorLayer> smartObjectSourcePNGExportLayer(const ImageEditorViewModel& viewModel,
                                                                const std::set<QUuid>& layerIDs)
{
    // Besides enforcing a single target, this keeps the dereference of begin() below away from an
    // empty set.
    if (layerIDs.size() != 1)
        return std::nullopt;
    const ImageEditorDocumentLayers& layers = viewModel.document.get().layers;
    const auto layer = std::ranges::find(layers, *layerIDs.begin(), &ImageEditorLayer::id);
    if (layer == layers.end() || !layer->isSmartObjectLayer())
        return std::nullopt;
    // Returned by value, so the caller's layer does not depend on the document staying unchanged.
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

std::optional<QString> smartObjectSourcePNGSuggestedFileName(const ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorLayer> layer = smartObjectSourcePNGExportLayer(viewModel);
    if (!layer)
        return std::nullopt;
    return ImageEditorSmartObjectSourcePNGExportPolicy::suggestedFileName(layer->smartObjectContent()->sourceName);
}

std::optional<ImageEditorSmartObjectSourcePNG> smartObjectSourcePNGForExport(ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorLayer> layer = smartObjectSourcePNGExportLayer(viewModel);
    // The canExport tests do not look at the bitmap, so a command shown as enabled can still end
    // here, with the failure in the status line.
    if (!layer || !layer->image.hasBitmap()) {
        setStatus(viewModel, "imageEditor.status.smartObjectSourcePNGExportFailed");
        return std::nullopt;
    }
    return ImageEditorSmartObjectSourcePNG{layer->image, ImageEditorSmartObjectSourcePNGExportPolicy::suggestedFileName(
                                                             layer->smartObjectContent()->sourceName)};
}

// An empty function stands for the built-in writer; writeSmartObjectSourcePNG puts the real one in
// its place when the export starts.
ImageEditorSmartObjectSourcePNGWriter defaultSmartObjectSourcePNGWriter() { return {}; }

bool exportSmartObjectSourcePNG(ImageEditorViewModel& viewModel, const QUrl& url,
                                const ImageEditorSmartObjectSourcePNGWriter& writer,
                                ImageEditorSmartObjectSourcePNGCompletion completion, FileWriteLinks links)
{
    // When there is no source the status has been set by this call, so the refusal below only has
    // to tell the completion.
    const std::optional<ImageEditorSmartObjectSourcePNG> source = smartObjectSourcePNGForExport(viewModel);
    if (!source) {
        if (completion)
            completion(false);
        return false;
    }
    return writeSmartObjectSourcePNG(viewModel, source->image, url, writer, std::move(completion), links);
}

bool writeSmartObjectSourcePNG(ImageEditorViewModel& viewModel, const PlatformImage& image, const QUrl& url,
                               const ImageEditorSmartObjectSourcePNGWriter& writer,
                               ImageEditorSmartObjectSourcePNGCompletion completion, FileWriteLinks links)
{
    if (!ImageEditorSmartObjectSourcePNGExportPolicy::acceptsDestination(url)) {
        setStatus(viewModel, "imageEditor.status.smartObjectSourcePNGExportFailed");
        if (completion)
            completion(false);
        return false;
    }
    // A relative path is resolved now, against the current directory of the moment, so a later
    // change of directory cannot move the file while the work is under way.
    const QUrl destination = QUrl::fromLocalFile(QFileInfo(url.toLocalFile()).absoluteFilePath());
    const QString name = QFileInfo(destination.toLocalFile()).fileName();
    // Pairs the outcome with a closure that sets the status. The worker only builds the text; the
    // view model is touched when the closure is run with it.
    const auto report = [](bool succeeded, QString status) {
        return ImageEditorBackgroundWork::Report{
            succeeded, [status = std::move(status)](ImageEditorViewModel& target) { setStatusText(target, status); }};
    };
    // The image is shared, never drawn into, so the worker reads it while
    // the document moves on.
    return ImageEditorBackgroundWork::startReporting(
        viewModel, L10n::format(QStringLiteral("imageEditor.status.exporting"), name),
        [image, destination, name, report,
         writer = writer ? writer : fileWriterDecidedNow({destination}, FileWriteMode::replace, links)] {
            // The writer was chosen when the captures were built, on the calling thread; the
            // encoding and the writing are what happens here. A failed encoding has no reason to
            // give, so it takes the plain failure text.
            const std::optional<QByteArray> data = pngData(image);
            if (!data)
                return report(false,
                              L10n::string(QStringLiteral("imageEditor.status.smartObjectSourcePNGExportFailed")));
            // A writer reports failure through the expected's error, which becomes the reason
            // shown in the status.
            if (const std::expected<void, QString> written = writer(*data, destination); !written)
                return report(
                    false, L10n::format(QStringLiteral("imageEditor.status.smartObjectSourcePNGExportFailedWithReason"),
                                        written.error()));
            return report(true, L10n::format(QStringLiteral("imageEditor.status.smartObjectSourcePNGExported"), name));
        },
        std::move(completion));
}

} // namespace nilt
