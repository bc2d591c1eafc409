#include "document/project/ImageEditorProjectEncoding.h"
#include "editor/project/ImageEditorProjectBaselineRecording.h"
#include "editor/project/ImageEditorProjectSaveState.h"
#include "formats/project/ImageEditorProjectDocument.h"

#include <QImage>

#include <gtest/gtest.h>

namespace nilt {
namespace {

// A document of `count` one-pixel layers above its background.
ImageEditorProjectSource manyLayerSource(int count)
{
    QImage background(16, 16, workingFormat);
    background.fill(Qt::white);
    ImageEditorProjectSource source;
    source.document = ImageEditorDocument::make(QStringLiteral("Many"), PlatformImage(background));
    for (int i = 0; i < count; ++i) {
        QImage pixel(1, 1, workingFormat);
        pixel.fill(QColor::fromHsv((i * 37) % 360, 200, 220));
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Layer %1").arg(i), QSizeF(1, 1));
        layer.image = PlatformImage(pixel);
        layer.frame = QRectF(i % 16, (i / 16) % 16, 1, 1);
        source.document.layers.push_back(std::move(layer));
    }
    return source;
}

// A baseline, and the cheap checks made against it, keep and compare only
// digests: no whole text of the record is made (the file's, tens of
// kilobytes a layer with the value tree it is written from, or the light
// ones the checks compare), and the digests are those of the whole texts.
TEST(ImageEditorProjectBaselineRecording, makesNoWholeEncodingOfTheRecord)
{
    const ImageEditorProjectSource source = manyLayerSource(300);
    const auto project = makeProjectDocument(source);
    ASSERT_TRUE(project.has_value());
    const QByteArray digest = projectEncodingDigest(project->encodedData().value());
    const auto metadata = ImageEditorProjectSaveMetadata::make(*project);
    ASSERT_TRUE(metadata.has_value());

    const std::int64_t before = ImageEditorProjectEncoding::encodedBytesMade();
    ImageEditorProjectSaveState state;
    recordProjectBaseline(state, source, defaultProjectImageEncoder(), [] { return std::nullopt; });
    EXPECT_FALSE(state.metadataDiffers(*metadata));
    EXPECT_EQ(state.checkpointComparison(*project), ImageEditorProjectCheckpointComparison::match);
    EXPECT_EQ(state.recordMatchesData(*project), true);
    ImageEditorProjectSaveState withoutCheckpoint;
    withoutCheckpoint.record(state.dataDigest, std::nullopt, std::nullopt);
    EXPECT_EQ(withoutCheckpoint.recordMatchesData(*project), true);
    EXPECT_EQ(ImageEditorProjectEncoding::encodedBytesMade() - before, 0);

    EXPECT_EQ(state.dataDigest, digest);
}

} // namespace
} // namespace nilt
