/*
 * Works out the file names of exports and brings export settings into the ranges and scopes the
 * document can serve. A name is put together from the source or slice name, then a scope word or
 * suffix, a scale label and the extension. exportFilenames normalises the settings before naming,
 * so a scope that falls back to the whole image is also named that way. The view model is only
 * read.
 */
#include "export/ImageEditorExportNaming.h"

#include "editor/ImageEditorViewModel.h"
#include "export/ImageEditorDeliveryObjects.h"
#include "export/ImageEditorExportSource.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace nilt {
namespace {

// Decides both whether an export has several scales and whether its name may carry a scale label.
bool isRaster(ImageEditorExportFormat format)
{
    return format == ImageEditorExportFormat::png || format == ImageEditorExportFormat::jpeg
           || format == ImageEditorExportFormat::webp;
}

QString scopeWord(ImageEditorExportScope scope)
{
    switch (scope) {
    case ImageEditorExportScope::composited:
        return QStringLiteral("edited");
    case ImageEditorExportScope::selectedLayer:
        return QStringLiteral("layer");
    case ImageEditorExportScope::selectedLayers:
        return QStringLiteral("selected-layers");
    case ImageEditorExportScope::selection:
        return QStringLiteral("selection");
    case ImageEditorExportScope::slice:
        return QStringLiteral("slice");
    }
    return QStringLiteral("edited");
}

// The name less its last extension, by the path rules: a leading dot alone
// is no extension.
QString withoutLastExtension(const QString& name)
{
    // "photo.final.png" gives "photo.final", while ".profile" and "dir.v2/photo" stay whole: a dot
    // counts only after at least one character of the last path part.
    const qsizetype slash = name.lastIndexOf(u'/');
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= slash + 1)
        return name;
    return name.left(dot);
}

// The format must hold exactly one floating-point conversion. Output over 63 characters is cut,
// still terminated.
QString formatted(const char* format, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return QString::fromLatin1(buffer);
}

} // namespace

// Characters are dropped, not replaced: "a/b: c" gives "ab c". Trimming comes last, to catch
// spaces that the dropping has brought to the ends. The result can be empty, so callers that need
// a name put in a word of their own.
QString sanitizedExportNameComponent(const QString& text)
{
    QString cleaned;
    for (const QChar c : text) {
        if (c == u'/' || c == u'\\' || c == u':' || c.category() == QChar::Other_Control)
            continue;
        cleaned.append(c);
    }
    return cleaned.trimmed();
}

QString sanitizedExportSuffix(const QString& text) { return sanitizedExportNameComponent(text).left(40); }

QString exportScaleFilenameLabel(double scale)
{
    // Whole scales lose their decimals, 2 giving "2x" and 1.5 giving "1.50x". The finite test
    // keeps infinity, which equals its own rounding, out of the integer conversion.
    if (std::isfinite(scale) && scale == std::round(scale))
        return QString::number(qint64(scale)) + u'x';
    return formatted("%.2f", scale) + u'x';
}

QString exportScaleDisplayText(double scale)
{
    // Rounded to hundredths first, so that the choice of decimals is made on the value shown:
    // 1.999 gives "2", 1.5 gives "1.5" and 1.25 gives "1.25".
    const double r = std::round(scale * 100) / 100;
    if (r == std::round(r))
        return QString::number(qint64(r));
    const double t = r * 10;
    return formatted(t == std::round(t) ? "%.1f" : "%.2f", r);
}

// The main scale joins the batch once, and the result is ascending: scale 2 with batch scales 3, 2
// and 1 gives 1, 2, 3. Other formats get a single scale of 1 whatever the settings hold.
std::vector<double> exportScales(const ImageEditorExportSettings& settings)
{
    if (!isRaster(settings.format))
        return {1.0};
    std::vector<double> scales{settings.scale};
    for (const double scale : settings.batchScales) {
        if (std::ranges::find(scales, scale) == scales.end())
            scales.push_back(scale);
    }
    std::ranges::sort(scales);
    return scales;
}

// The set holds lower-case names, so that files differing only in case do not overwrite each other
// on a file system that ignores case: after "Hero.png", "hero.png" becomes "hero-2.png". The
// caller must pass the same set for all names of one batch, as each name returned is recorded in
// it.
QString uniqueExportFilename(const QString& name, std::set<QString>& used)
{
    if (used.insert(name.toLower()).second)
        return name;
    const qsizetype slash = name.lastIndexOf(u'/');
    const qsizetype dot = name.lastIndexOf(u'.');
    const bool hasExtension = dot > slash;
    const QString stem = hasExtension ? name.left(dot) : name;
    const QString extension = hasExtension ? name.mid(dot + 1) : QString();
    // Numbered names are tested against the set too, so with "a.png" and "a-2.png" taken the next
    // is "a-3.png".
    for (qint64 n = 2;; ++n) {
        QString candidate = stem + u'-' + QString::number(n);
        if (!extension.isEmpty())
            candidate += u'.' + extension;
        if (used.insert(candidate.toLower()).second)
            return candidate;
    }
}

QString exportSourceBaseName(const ImageEditorViewModel& viewModel)
{
    const QString base = withoutLastExtension(viewModel.document.get().sourceName).trimmed();
    return base.isEmpty() ? QStringLiteral("image") : base;
}

QString exportFilename(const ImageEditorViewModel& viewModel, const ImageEditorExportSettings& settings,
                       bool includeScale, double scale)
{
    const QString label =
        includeScale && isRaster(settings.format) ? u'@' + exportScaleFilenameLabel(scale) : QString();
    const QString extension = u'.' + fileExtension(settings.format);
    if (settings.scope == ImageEditorExportScope::slice && settings.sliceID) {
        if (const std::optional<ImageEditorSlice> slice = sliceWithID(viewModel, *settings.sliceID)) {
            QString base = sanitizedExportNameComponent(slice->name);
            if (base.isEmpty())
                base = QStringLiteral("slice");
            return base + sanitizedExportSuffix(settings.filenameSuffix) + label + extension;
        }
    }
    QString base = exportSourceBaseName(viewModel);
    if (settings.namingRule != ImageEditorExportNamingRule::sourceName)
        base += u'-' + scopeWord(settings.scope);
    return base + label + extension;
}

// The scale label appears only when there is more than one scale, where it keeps the names apart:
// a single export at 2 carries no "@2x".
std::vector<QString> exportFilenames(const ImageEditorViewModel& viewModel, const ImageEditorExportSettings& settings)
{
    const ImageEditorExportSettings normalized = normalizedExportSettings(viewModel, settings);
    const std::vector<double> scales = exportScales(normalized);
    std::vector<QString> names;
    for (const double scale : scales)
        names.push_back(exportFilename(viewModel, normalized, scales.size() > 1, scale));
    return names;
}

QString exportBatchFilename(const QString& chosenName, ImageEditorExportFormat format, double scale)
{
    return withoutLastExtension(chosenName) + u'@' + exportScaleFilenameLabel(scale) + u'.' + fileExtension(format);
}

std::vector<ImageEditorLayerCompExportVariant> layerCompExportVariants(const ImageEditorViewModel& viewModel,
                                                                       ImageEditorExportFormat format,
                                                                       ImageEditorLayerCompExportScope scope)
{
    // A format outside the list for layer comps gives no variants at all, not an error.
    if (std::ranges::find(layerCompExportFormats, format) == layerCompExportFormats.end())
        return {};
    QString base = sanitizedExportNameComponent(withoutLastExtension(viewModel.document.get().sourceName));
    if (base.isEmpty())
        base = QStringLiteral("image");
    std::set<QString> used;
    std::vector<ImageEditorLayerCompExportVariant> variants;
    int position = 0;
    for (const ImageEditorLayerComp& comp : layerCompsForExport(viewModel, scope)) {
        // Counts every comp, named or not, so an unnamed one in third place becomes "layer-comp-3"
        // even when the first two have names.
        ++position;
        QString part = sanitizedExportNameComponent(comp.name);
        if (part.isEmpty())
            part = QStringLiteral("layer-comp-") + QString::number(position);
        const QString name = base + u'-' + part + u'.' + fileExtension(format);
        variants.push_back({comp.id, uniqueExportFilename(name, used)});
    }
    return variants;
}

QString layerCompPDFFilename(const ImageEditorViewModel& viewModel, ImageEditorLayerCompExportScope scope)
{
    QString base = sanitizedExportNameComponent(withoutLastExtension(viewModel.document.get().sourceName));
    if (base.isEmpty())
        base = QStringLiteral("image");
    return base + u'-'
           + (scope == ImageEditorLayerCompExportScope::favorites ? QStringLiteral("favorite-layer-comps")
                                                                  : QStringLiteral("layer-comps"))
           + QStringLiteral(".pdf");
}

// Works on its own copy of the settings and returns it, so the caller's stay as they were. The
// format is dealt with first because it can override the scope, which the switch at the end then
// checks against the document.
ImageEditorExportSettings normalizedExportSettings(const ImageEditorViewModel& viewModel,
                                                   ImageEditorExportSettings settings)
{
    if (settings.format == ImageEditorExportFormat::svg || settings.format == ImageEditorExportFormat::psd) {
        settings.scope = ImageEditorExportScope::composited;
        settings.scale = 1;
    }
    if (settings.format == ImageEditorExportFormat::pdf)
        settings.scale = 1;
    // NaN compares false both ways; it takes the lower end.
    const auto range = ImageEditorExportSettings::scaleRange;
    settings.scale = settings.scale > range.upperBound    ? range.upperBound
                     : settings.scale >= range.lowerBound ? settings.scale
                                                          : range.lowerBound;
    // Batch scales that are not among the offered options are dropped, whereas the main scale is
    // clamped.
    std::erase_if(settings.batchScales, [](double scale) { return !isBatchScaleOption(scale); });
    // NaN fails both comparisons and ends at 0.1, as it does in clampedExportQuality.
    settings.quality = settings.quality > 1.0 ? 1.0 : settings.quality >= 0.1 ? settings.quality : 0.1;
    // A scope with nothing to export falls back to the composited image instead of failing.
    switch (settings.scope) {
    case ImageEditorExportScope::composited:
        break;
    case ImageEditorExportScope::selectedLayer:
        if (!canExportSelectedLayer(viewModel))
            settings.scope = ImageEditorExportScope::composited;
        break;
    case ImageEditorExportScope::selectedLayers:
        if (!canExportSelectedLayers(viewModel))
            settings.scope = ImageEditorExportScope::composited;
        break;
    case ImageEditorExportScope::selection:
        if (!selectionExportRect(viewModel))
            settings.scope = ImageEditorExportScope::composited;
        break;
    case ImageEditorExportScope::slice:
        // An id that is missing or no longer in the document is replaced by the first slice's;
        // only a document without slices gives up the scope.
        if (settings.sliceID && sliceWithID(viewModel, *settings.sliceID))
            break;
        if (const std::vector<ImageEditorSlice>& slices = documentSlices(viewModel); !slices.empty()) {
            settings.sliceID = slices.front().id;
        } else {
            settings.scope = ImageEditorExportScope::composited;
            // Cleared only on this path. Other scopes may still carry an old slice id, which is
            // why exportFilename checks the scope before using it.
            settings.sliceID.reset();
        }
        break;
    }
    return settings;
}

} // namespace nilt
