#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayerNesting.h"
#include "document/layers/LayerContentImages.h"
#include "formats/project/ImageEditorProjectDocumentReading.h"
#include "formats/project/ImageEditorProjectDocumentWriting.h"
#include "platform/L10n.h"
#include "support/SourcePaths.h"

#include <QFile>

#include <gtest/gtest.h>

namespace nilt {
namespace {

// A small document whose one pixel layer sits `depth` groups deep.
ImageEditorDocument nested(qsizetype depth)
{
    ImageEditorDocument document = ImageEditorDocument::make(QStringLiteral("deep"), makeClearImage(QSizeF(4, 4)));
    std::vector<ImageEditorLayer> groups;
    for (qsizetype i = 0; i < depth; ++i) {
        groups.push_back(ImageEditorLayer::group(QStringLiteral("G"), QSizeF(4, 4)));
        groups.back().blendMode = ImageEditorBlendMode::normal;
        if (i > 0)
            groups.back().groupID = groups[std::size_t(i) - 1].id;
    }
    document.layers.back().groupID = groups.back().id;
    // Bottom first: the members, then their groups from the innermost out.
    document.layers.insert(document.layers.end(), groups.rbegin(), groups.rend());
    return document;
}

TEST(ProjectNesting, AProjectNestedPastTheLimitIsRefusedWithItsReason)
{
    for (const qsizetype depth : {ImageEditorLayerNesting::maximumDepth, ImageEditorLayerNesting::maximumDepth + 1}) {
        const auto project = makeProjectDocument(nested(depth), NiltComponentTheme{}, std::nullopt, {},
                                                 ImageEditorColorSamplerReadoutMode{},
                                                 ImageEditorColorSamplerSampleSize{}, ImageEditorColorSamplerSource{},
                                                 false);
        ASSERT_TRUE(project) << project.error().errorDescription().toStdString();
        const auto bytes = project->encodedData();
        ASSERT_TRUE(bytes);
        const auto decoded = ImageEditorProjectDocument::decoded(*bytes);
        if (depth <= ImageEditorLayerNesting::maximumDepth) {
            ASSERT_TRUE(decoded) << decoded.error().toStdString();
            const auto opened = documentFromProject(*decoded);
            ASSERT_TRUE(opened) << opened.error().errorDescription().toStdString();
            EXPECT_EQ(ImageEditorLayerNesting::deepest(opened->layers), depth);
            continue;
        }
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error(),
                  L10n::format(QStringLiteral("imageEditor.project.error.nestingTooDeep"), qint64(depth - 1)));
    }
}

TEST(ProjectNesting, TheCorpusFileOfDeepGroupsIsRefusedForItsNesting)
{
    QFile file(test::sourcePath(QStringLiteral("fuzz/corpus/project_file/groups-nested-past-the-limit.niltproject")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto decoded = ImageEditorProjectDocument::decoded(file.readAll());
    ASSERT_FALSE(decoded);
    EXPECT_EQ(decoded.error(), L10n::format(QStringLiteral("imageEditor.project.error.nestingTooDeep"),
                                            qint64(ImageEditorLayerNesting::maximumDepth)));
}

} // namespace
} // namespace nilt
