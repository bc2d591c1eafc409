/*
 * Checks that the project reader refuses layers nested too deeply or whose group links form no
 * tree, and that its message gives the reason. Documents are built in memory, turned into a
 * project by makeProjectDocument, encoded, and handed to ImageEditorProjectDocument::decoded. The
 * writing steps let the faulty layers through, so the refusal tested is the reader's. Two further
 * tests feed stored corpus files to the same reader.
 */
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
    // groups[0] is the outermost group and each later one sits in the one before it. Depth 3 gives
    // G0 at the top, G1 in G0 and G2 in G1; the layers then read pixel, G2, G1, G0.
    for (qsizetype i = 0; i < depth; ++i) {
        groups.push_back(ImageEditorLayer::group(QStringLiteral("G"), QSizeF(4, 4)));
        groups.back().blendMode = ImageEditorBlendMode::normal;
        if (i > 0)
            groups.back().groupID = groups[std::size_t(i) - 1].id;
    }
    // The pixel layer goes into the innermost group, the last one made. This needs a depth of at
    // least 1, since back() has no meaning on an empty vector.
    document.layers.editBack().groupID = groups.back().id;
    // Bottom first: the members, then their groups from the innermost out.
    document.layers.insert(document.layers.end(), groups.rbegin(), groups.rend());
    return document;
}

TEST(ProjectNesting, AProjectNestedPastTheLimitIsRefusedWithItsReason)
{
    // Both sides of the boundary: the deepest nesting that still opens and the first that does
    // not.
    for (const qsizetype depth : {ImageEditorLayerNesting::maximumDepth, ImageEditorLayerNesting::maximumDepth + 1}) {
        const auto project = makeProjectDocument(
            nested(depth), NiltComponentTheme{}, std::nullopt, {}, ImageEditorColorSamplerReadoutMode{},
            ImageEditorColorSamplerSampleSize{}, ImageEditorColorSamplerSource{}, false);
        ASSERT_TRUE(project) << project.error().errorDescription().toStdString();
        const auto bytes = project->encodedData();
        ASSERT_TRUE(bytes);
        const auto decoded = ImageEditorProjectDocument::decoded(*bytes);
        if (depth <= ImageEditorLayerNesting::maximumDepth) {
            ASSERT_TRUE(decoded) << decoded.error().toStdString();
            const auto opened = documentFromProject(*decoded);
            ASSERT_TRUE(opened) << opened.error().errorDescription().toStdString();
            // Reading back must keep every level, so the depth found equals the number of groups
            // built above the pixel layer.
            EXPECT_EQ(ImageEditorLayerNesting::deepest(opened->layers), depth);
            continue;
        }
        ASSERT_FALSE(decoded);
        // The message states the limit, not the depth found. Only maximumDepth + 1 gets this far,
        // so depth - 1 is the limit.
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
    // The limit is taken from the constant, so the message follows a change to it. Raising it to
    // the file's own depth or beyond would make the file open and fail the assertion above.
    EXPECT_EQ(decoded.error(), L10n::format(QStringLiteral("imageEditor.project.error.nestingTooDeep"),
                                            qint64(ImageEditorLayerNesting::maximumDepth)));
}

// Layers that are no tree, each refused with the layer it names and why.
TEST(ProjectNesting, AProjectWhoseLayersAreNoTreeIsRefusedWithWhatIsWrong)
{
    const QSizeF size(4, 4);
    struct Case {
        const char* reason; // the key of what is wrong
        QString named;
        // A plain function pointer, so the lambdas below cannot capture and must reach the layers
        // by index: 0 is P, 1 is A, 2 is B.
        void (*damage)(ImageEditorDocumentLayers&); // bottom first: pixel P, groups A and B
    };
    // Each damage starts from P inside B. In the last case B takes P's id, which also leaves P
    // pointing at an id no layer has any more; the repeated id is still the fault that must be
    // reported.
    const Case cases[] = {
        {"loop", QStringLiteral("B"),
         [](ImageEditorDocumentLayers& l) { l.edit(1).groupID = l[2].id, l.edit(2).groupID = l[1].id; }},
        {"insideItself", QStringLiteral("B"), [](ImageEditorDocumentLayers& l) { l.edit(2).groupID = l[2].id; }},
        {"notAGroup", QStringLiteral("A"), [](ImageEditorDocumentLayers& l) { l.edit(1).groupID = l[0].id; }},
        {"missingGroup", QStringLiteral("P"),
         [](ImageEditorDocumentLayers& l) { l.edit(0).groupID = QUuid::createUuid(); }},
        {"repeatedID", QStringLiteral("B"), [](ImageEditorDocumentLayers& l) { l.edit(2).id = l[0].id; }},
    };
    for (const Case& c : cases) {
        ImageEditorDocument document = ImageEditorDocument::make(QStringLiteral("tree"), makeClearImage(size));
        // Replaces the layers the new document came with, so the indexes used by the damage
        // functions hold.
        document.layers = {ImageEditorLayer::make(QStringLiteral("P"), size),
                           ImageEditorLayer::group(QStringLiteral("A"), size),
                           ImageEditorLayer::group(QStringLiteral("B"), size)};
        document.layers.edit(0).groupID = document.layers[2].id; // a sound start: P inside B
        c.damage(document.layers);
        const auto project =
            makeProjectDocument(document, NiltComponentTheme{}, std::nullopt, {}, ImageEditorColorSamplerReadoutMode{},
                                ImageEditorColorSamplerSampleSize{}, ImageEditorColorSamplerSource{}, false);
        ASSERT_TRUE(project) << c.reason;
        const auto decoded = ImageEditorProjectDocument::decoded(*project->encodedData());
        ASSERT_FALSE(decoded) << c.reason;
        // Two messages are nested: the inner one puts the layer's name into the reason, the outer
        // one puts that reason into the general layer tree error.
        EXPECT_EQ(decoded.error().toStdString(),
                  L10n::format(
                      QStringLiteral("imageEditor.project.error.layerTree"),
                      L10n::format(QStringLiteral("imageEditor.layerTree.error.") + QLatin1String(c.reason), c.named))
                      .toStdString())
            << c.reason;
    }
}

// The same faults as files, as a peer or a damaged save would hand them over.
TEST(ProjectNesting, TheCorpusFilesOfUnsoundTreesAreRefused)
{
    for (const char* name : {"layer-tree-loop", "layer-tree-group-inside-itself", "layer-tree-parent-is-a-pixel-layer",
                             "layer-tree-missing-group", "layer-tree-repeated-id"}) {
        QFile file(
            test::sourcePath(QStringLiteral("fuzz/corpus/project_file/%1.niltproject").arg(QLatin1String(name))));
        // Stops before an unopened file's empty bytes reach the reader, where a refusal would say
        // nothing about the tree.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        const auto decoded = ImageEditorProjectDocument::decoded(file.readAll());
        ASSERT_FALSE(decoded) << name;
        // Only the general part of the error is compared, so the exact reason and layer are left
        // to the test above. Filling in an empty reason gives a usable prefix as long as the
        // message has no text after it.
        EXPECT_TRUE(
            decoded.error().startsWith(L10n::format(QStringLiteral("imageEditor.project.error.layerTree"), QString())))
            << name << ": " << decoded.error().toStdString();
    }
}

} // namespace
} // namespace nilt
