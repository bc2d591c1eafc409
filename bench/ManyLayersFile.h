/*
 * Builds a flat document of many tiny layers in memory, encodes it as PSD or project bytes and
 * saves it in a temporary folder, handing back the path. Paths are remembered per kind and count,
 * so repeated calls skip the building and encoding. An empty path means failure, which callers
 * must check.
 */
#pragma once

// Files of many sibling one-pixel layers, made by our own writers, that the
// benchmarks of opening and starting with such a file share.
#include "document/ImageEditorDocument.h"
#include "formats/project/ImageEditorProjectDocument.h"
#include "formats/project/ImageEditorProjectDocumentWriting.h"
#include "formats/psd/ImageEditorPSDWriter.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <map>
#include <utility>

namespace nilt::bench {

inline constexpr int manyLayersCanvasSide = 256;

// `count` sibling layers of one pixel each, spread over the canvas.
inline ImageEditorDocument manyOnePixelLayers(int count)
{
    QImage background(manyLayersCanvasSide, manyLayersCanvasSide, workingFormat);
    background.fill(Qt::white);
    ImageEditorDocument document = ImageEditorDocument::make(QStringLiteral("Many"), PlatformImage(background));
    for (int i = 0; i < count; ++i) {
        QImage pixel(1, 1, workingFormat);
        pixel.fill(QColor::fromHsv((i * 37) % 360, 200, 220));
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Layer %1").arg(i), QSizeF(1, 1));
        layer.image = PlatformImage(pixel);
        // 7 and 13 share no factor with 256, so positions repeat only after 256 layers: layer 40
        // lands at (24, 8), layer 256 back on layer 0 at (0, 0).
        layer.frame = QRectF((i * 7) % manyLayersCanvasSide, (i * 13) % manyLayersCanvasSide, 1, 1);
        document.layers.push_back(std::move(layer));
    }
    return document;
}

enum class ManyLayersFile { psd, project };

// One file per kind and count for the whole run.
inline QString manyLayersFile(ManyLayersFile kind, int count)
{
    static QTemporaryDir folder;
    static std::map<std::pair<ManyLayersFile, int>, QString> made;
    // A new key starts as an empty string, and later assignments through this reference fill the
    // cache entry itself.
    QString& path = made[{kind, count}];
    if (!path.isEmpty())
        return path;
    const ImageEditorDocument document = manyOnePixelLayers(count);
    QByteArray bytes;
    if (kind == ManyLayersFile::psd) {
        bytes = ImageEditorPSDCodec::write(document).value_or(QByteArray());
        path = folder.filePath(QStringLiteral("many-%1.psd").arg(count));
    } else {
        const auto project =
            makeProjectDocument(document, NiltComponentTheme{}, std::nullopt, {}, ImageEditorColorSamplerReadoutMode{},
                                ImageEditorColorSamplerSampleSize{}, ImageEditorColorSamplerSource{}, false);
        if (project)
            bytes = project->encodedData().value_or(QByteArray());
        path = folder.filePath(QStringLiteral("many-%1.niltproject").arg(count));
    }
    QFile out(path);
    // Failed encoding leaves the bytes empty and is caught before the file is opened. Clearing the
    // path also empties the cache entry, so the next call tries again.
    if (bytes.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        path.clear();
    return path;
}

} // namespace nilt::bench
