#pragma once

#include "document/ImageEditorColorSamplerOptions.h"
#include "document/ImageEditorDocument.h"
#include "document/components/NiltComponentTheme.h"
#include "document/components/NiltComponentThemeTokenSnapshot.h"
#include "formats/project/ImageEditorProjectColorSamplerPoint.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <expected>
#include <optional>
#include <vector>

namespace nilt {

// A project file read and decoded into what a window installs: the document
// and the editor settings its record carries beside it, each with its
// default applied. Holds nothing of the record itself, so that it moves
// cheaply from the worker that decodes it to the main thread.
struct ImageEditorDecodedProject {
    ImageEditorDocument document;
    NiltComponentTheme componentTheme = NiltComponentTheme::native;
    std::optional<NiltComponentThemeTokenSnapshot> localThemeTokenSnapshot;
    std::vector<ImageEditorProjectColorSamplerPoint> colorSamplerPoints;
    ImageEditorColorSamplerReadoutMode colorSamplerReadoutMode = ImageEditorColorSamplerReadoutMode::rgb;
    ImageEditorColorSamplerSampleSize colorSamplerSampleSize = ImageEditorColorSamplerSampleSize::threeByThree;
    ImageEditorColorSamplerSource colorSamplerSource = ImageEditorColorSamplerSource::composite;
    bool colorSamplerIgnoresAdjustmentLayers = false;
};

// Decodes project bytes; pure, so any thread may call it. Fails with the
// reading error's description.
std::expected<ImageEditorDecodedProject, QString> decodeProject(QByteArray data);

// The same for the project file at `url`, read and decoded a layer at a time
// (ImageEditorProjectDocument::decodedWhileRead), so that its whole text is
// never held: the outer error is the read's, as readProjectFile words it,
// the inner one the decoding's, as decodeProject words it.
std::expected<std::expected<ImageEditorDecodedProject, QString>, QString> readDecodedProject(const QUrl& url,
                                                                                             qint64 maximumSize);

} // namespace nilt
