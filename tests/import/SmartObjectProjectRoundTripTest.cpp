// Smart objects made by the editor survive a save and an open: the source
// image, its name and size, and which layers share it.
#include "import/SmartObjectSupport.h"

#include "formats/project/ImageEditorProjectDocument.h"
#include "formats/project/ImageEditorProjectDocumentReading.h"
#include "formats/project/ImageEditorProjectDocumentWriting.h"
#include "import/ImageEditorSmartObjectConversion.h"
#include "import/ImageEditorSmartObjectPlacement.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

// Runs the whole path in memory: document to project, project to bytes, bytes back to project,
// project back to document. Each stage stops the chain with its own error text, so a failing test
// tells which half broke.
std::expected<ImageEditorDocument, QString> savedAndOpened(const ImageEditorDocument& document)
{
    const auto project = makeProjectDocument(
        document, NiltComponentTheme::native, std::nullopt, {}, ImageEditorColorSamplerReadoutMode::rgb,
        ImageEditorColorSamplerSampleSize::threeByThree, ImageEditorColorSamplerSource::composite, false);
    if (!project)
        return std::unexpected(QStringLiteral("not written"));
    const auto bytes = project->encodedData();
    if (!bytes)
        return std::unexpected(bytes.error());
    const auto decoded = ImageEditorProjectDocument::decoded(*bytes);
    if (!decoded)
        return std::unexpected(decoded.error());
    auto opened = documentFromProject(*decoded);
    if (!opened)
        return std::unexpected(QStringLiteral("not read"));
    return *opened;
}

TEST(SmartObjectProjectRoundTrip, SourcesAndInstancesComeBack)
{
    test::SmartObjectDocument d;
    QImage pattern(12, 6, QImage::Format_ARGB32);
    // The factors keep every channel in range (11 * 20 = 220, 5 * 40 = 200) and give each pixel
    // its own colour. Alpha alternates between 128 and 255, so a shifted row, a swapped axis or
    // lost transparency breaks the bitmap comparison.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 12; ++x)
            pattern.setPixelColor(x, y, QColor(x * 20, y * 40, 90, x % 2 ? 255 : 128));
    ASSERT_TRUE(insertEmbeddedSmartObjectLayer(d.vm, PlatformImage(pattern), QStringLiteral("Badge.png"),
                                               QStringLiteral("Place")));
    ASSERT_TRUE(newSmartObjectViaCopy(d.vm));
    // A second instance of the copy's source, scaled.
    d.vm.document.modify([](ImageEditorDocument& document) {
        // Taken by value, because push_back may reallocate the vector that back() refers into. The
        // content, and with it the source ID, stays the same; the layer needs an ID of its own.
        ImageEditorLayer instance = document.layers.back();
        instance.id = QUuid::createUuid();
        instance.frame = QRectF(5, 5, 24, 12);
        document.layers.push_back(instance);
    });
    const ImageEditorDocument& before = d.document();

    const auto opened = savedAndOpened(before);
    ASSERT_TRUE(opened.has_value()) << opened.error().toStdString();
    // Asserted before the loop, which uses the same index in both lists.
    ASSERT_EQ(opened->layers.size(), before.layers.size());
    for (std::size_t i = 0; i < before.layers.size(); ++i) {
        const ImageEditorLayer& was = before.layers[i];
        const ImageEditorLayer& is = opened->layers[i];
        // Layers of other kinds are outside this test and are passed over.
        if (!was.isSmartObjectLayer())
            continue;
        ASSERT_TRUE(is.smartObjectContent()) << i;
        EXPECT_EQ(*is.smartObjectContent(), *was.smartObjectContent()) << i;
        EXPECT_EQ(is.frame, was.frame) << i;
        EXPECT_EQ(is.image.bitmap, was.image.bitmap) << i;
    }
    // The copy and its instance still share a source after opening:
    // replacing it changes both and leaves the original alone.
    auto reopened = test::makeViewModel(QSizeF(100, 80));
    reopened->document = *opened;
    // The last layer is the scaled instance, whose source is the copy's and not the original's.
    // The status below therefore has to count 2; 3 would mean that the original had shared it.
    const QUuid copySource = opened->layers.back().smartObjectContent()->sourceID;
    ASSERT_EQ(
        replaceSmartObjectContents(*reopened, test::solidImage(3, 3, Qt::red), QStringLiteral("Red.png"), {copySource}),
        ImageEditorSmartObjectReplacementResult::changed);
    EXPECT_EQ(reopened->workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.layerSmartObjectInstancesReplaced"), qint64(2),
                           QStringLiteral("Red")));
}

} // namespace
} // namespace nilt
