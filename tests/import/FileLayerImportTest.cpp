// Files brought into a document as layers: the batch row, single raster and
// SVG imports, and lists refused whole before anything changes.
#include "editor/ImageEditorViewModel.h"
#include "editor/import/ImageEditorLayerFileImportPolicy.h"
#include "import/ImageEditorFileLayerImport.h"
#include "platform/L10n.h"
#include "support/ViewModelTestSupport.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace nilt {
namespace {

// Looks the text up by key, so the checks don't depend on the wording or language of the strings.
QString fileLayerImportText(const char* key) { return L10n::string(QString::fromLatin1(key)); }

// The canvas is 1000 by 800, which puts its centre at (500, 400); the expected frames below are
// worked out from that. dir is declared before model, so the files outlast the model.
struct ImportFiles {
    QTemporaryDir dir;
    std::shared_ptr<ImageEditorViewModel> model = test::makeViewModel(QSizeF(1000, 800));

    QUrl png(const QString& name, QSize size)
    {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(QColor(20, 120, 220));
        const QString path = dir.filePath(name);
        EXPECT_TRUE(image.save(path, "PNG"));
        return QUrl::fromLocalFile(path);
    }
    // Writes the bytes as given, whatever the suffix promises, which lets a test make a broken
    // image. The QFile closes on return, so the content is on disk before the caller uses the URL.
    QUrl file(const QString& name, const QByteArray& bytes)
    {
        QFile out(dir.filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return QUrl::fromLocalFile(out.fileName());
    }
    // The stated width and height give the layer its natural size of 60 by 40.
    QUrl svg(const QString& name)
    {
        return file(name, R"(<svg xmlns="http://www.w3.org/2000/svg" width="60" height="40">)"
                          R"(<rect width="60" height="40" fill="#ff0000"/></svg>)");
    }
    // Refers to the live document, so a test that needs the earlier state must take a copy.
    const ImageEditorDocument& document() const { return model->document.get(); }
    // A group holding a selected layer: imports must not land inside it.
    void selectLayerInsideGroup()
    {
        model->document.modify([](ImageEditorDocument& d) {
            ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("Group"), d.canvasSize);
            ImageEditorLayer child = ImageEditorLayer::make(QStringLiteral("Child"), QSizeF(10, 10));
            // Membership comes from groupID, not from the order in the list. The two selection
            // fields are set together so that they agree.
            child.groupID = group.id;
            d.layers.push_back(group);
            d.layers.push_back(child);
            d.selectedLayerID = child.id;
            d.selectedLayerIDs = {child.id};
        });
    }
};

TEST(FileLayerImport, BatchLiesInOneRowOnTopOfTheStackInOneStep)
{
    ImportFiles f;
    // Comes before the counts below, so the group and its child are part of the baseline.
    f.selectLayerInsideGroup();
    // Mixes raster and SVG, and the names carry a leading space, an inner dot and upper-case
    // suffixes.
    const QList<QUrl> urls{f.png(QStringLiteral("a.png"), {100, 50}), f.svg(QStringLiteral("Logo.SVG")),
                           f.png(QStringLiteral(" holiday.final.PNG"), {20, 80})};
    const std::size_t layers = f.document().layers.size();
    const std::size_t undo = f.model->undoStack.size();
    const std::size_t history = f.document().history.size();

    ASSERT_TRUE(importFilesAsLayers(*f.model, urls));

    const ImageEditorDocument& d = f.document();
    ASSERT_EQ(d.layers.size(), layers + 3);
    // Three files make one undo step and one history entry, so a single undo takes the whole batch
    // back.
    EXPECT_EQ(f.model->undoStack.size(), undo + 1);
    ASSERT_EQ(d.history.size(), history + 1);
    EXPECT_EQ(d.history.back().title, fileLayerImportText("imageEditor.history.layerBatchImport"));
    EXPECT_EQ(f.model->workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.layersImported"), QStringLiteral("3")));
    const ImageEditorLayer& first = d.layers[layers];
    const ImageEditorLayer& logo = d.layers[layers + 1];
    const ImageEditorLayer& last = d.layers[layers + 2];
    // A row of 100 + 16 + 60 + 16 + 20 = 212 around the canvas centre (500, 400).
    EXPECT_EQ(first.frame, QRectF(394, 375, 100, 50));
    // Each layer starts 16 after the previous one ends: 394 + 100 + 16 = 510, then 510 + 60 + 16 =
    // 586. Each is centred vertically by itself, so a height of 40 gives y = 400 - 20 = 380.
    EXPECT_EQ(logo.frame, QRectF(510, 380, 60, 40));
    EXPECT_EQ(last.frame, QRectF(586, 360, 20, 80));
    EXPECT_TRUE(logo.isShapeLayer());
    // An SVG takes the bare file name, while a raster goes through the imported-name format. Only
    // the last suffix is cut and the outer space is trimmed, so " holiday.final.PNG" yields
    // "holiday.final".
    EXPECT_EQ(logo.name, QStringLiteral("Logo"));
    EXPECT_EQ(last.name,
              L10n::format(QStringLiteral("imageEditor.layer.importedName"), QStringLiteral("holiday.final")));
    for (const ImageEditorLayer* layer : {&first, &logo, &last})
        EXPECT_FALSE(layer->groupID) << "file imports go to the root, whatever is selected";
    // The whole batch replaces the earlier selection, with the last file as the primary layer.
    EXPECT_EQ(d.selectedLayerID, last.id);
    EXPECT_EQ(d.selectedLayerIDs, (std::set<QUuid>{first.id, logo.id, last.id}));
}

TEST(FileLayerImport, ListsAreRefusedWholeBeforeTheDocumentChanges)
{
    ImportFiles f;
    const QUrl good = f.png(QStringLiteral("good.png"), {10, 10});
    const QUrl gif = f.file(QStringLiteral("anim.gif"), "GIF89a");
    // A script makes the importer refuse the file outright, even though the rect beside it could
    // be drawn.
    const QUrl refusedSVG =
        f.file(QStringLiteral("script.svg"), "<svg><script>alert(1)</script><rect width='1' height='1'/></svg>");
    const QUrl broken = f.file(QStringLiteral("broken.png"), "not a png");
    // The folder's name passes as a PNG by its suffix, so the refusal has to come from its not
    // being a file.
    QDir(f.dir.path()).mkdir(QStringLiteral("Photos.png"));
    const QUrl folder = QUrl::fromLocalFile(f.dir.filePath(QStringLiteral("Photos.png")));
    // The mixed lists put the good file first, so an import that worked file by file would leave a
    // layer behind and fail the document check.
    const struct {
        const char* label;
        QList<QUrl> urls;
        const char* status;
    } cases[] = {
        {"empty list", {}, "imageEditor.status.layerImportFailed"},
        {"one unsupported kind refuses all", {good, gif}, "imageEditor.status.layerImportFailed"},
        {"a remote URL is never fetched",
         {good, QUrl(QStringLiteral("https://example.com/a.png"))},
         "imageEditor.status.layerImportFailed"},
        {"an SVG the importer refuses stops the batch",
         {good, refusedSVG},
         "imageEditor.status.editableSVGImportFailed"},
        {"undecodable raster", {good, broken}, "imageEditor.status.layerImportFailed"},
        {"a folder named like an image", {folder}, "imageEditor.status.layerImportFailed"},
    };
    const ImageEditorDocument before = f.document();
    const std::size_t undo = f.model->undoStack.size();
    for (const auto& c : cases) {
        // Cleared for each case, since neighbouring cases expect the same text and a leftover
        // message would pass for a new one.
        f.model->workspace.statusText = QString();
        EXPECT_FALSE(importFilesAsLayers(*f.model, c.urls, QPointF(5, 5))) << c.label;
        EXPECT_EQ(f.model->workspace.statusText.get(), fileLayerImportText(c.status)) << c.label;
        EXPECT_EQ(f.document(), before) << c.label;
        EXPECT_EQ(f.model->undoStack.size(), undo) << c.label;
    }
}

TEST(FileLayerImport, SingleFilesKeepTheirNaturalSizeAndTheirOwnHistoryTitles)
{
    ImportFiles f;
    const std::size_t layers = f.document().layers.size();
    ASSERT_TRUE(importFilesAsLayers(*f.model, {f.png(QStringLiteral("wide.png"), {2000, 1000})}));
    // Centring gives x = 500 - 1000 = -500 and y = 400 - 500 = -100.
    EXPECT_EQ(f.document().layers.back().frame, QRectF(-500, -100, 2000, 1000)) << "overhangs evenly, unscaled";
    EXPECT_EQ(f.document().history.back().title, fileLayerImportText("imageEditor.history.layerImport"));

    ASSERT_TRUE(importImageAsLayer(*f.model, f.svg(QStringLiteral("badge.svg")), QPointF(100, 100)));
    // This reference points into the live layer list, so it must not be read after the undo calls
    // below.
    const ImageEditorLayer& shape = f.document().layers.back();
    EXPECT_TRUE(shape.isShapeLayer());
    // The given point is the centre of the layer, not its corner: 100 - 30 = 70 and 100 - 20 = 80.
    EXPECT_EQ(shape.frame, QRectF(70, 80, 60, 40));
    EXPECT_EQ(f.document().history.back().title, fileLayerImportText("imageEditor.history.editableSVGImport"));
    EXPECT_EQ(f.model->workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.editableSVGImported"), QStringLiteral("badge")));
    EXPECT_EQ(f.document().selectedLayerIDs, std::set<QUuid>{shape.id});

    f.model->undo();
    f.model->undo();
    EXPECT_EQ(f.document().layers.size(), layers) << "one undo step each";
}

TEST(FileLayerImport, BatchFramesAndImportableLists)
{
    using namespace ImageEditorLayerFileImportPolicy;
    // The row is 100 + 16 + 20 = 136 wide, so it starts at 500 - 68 = 432 and the second frame at
    // 432 + 116 = 548.
    EXPECT_EQ(batchFrames({QSizeF(100, 50), QSizeF(20, 80)}, QPointF(500, 400)),
              (std::vector<QRectF>{QRectF(432, 375, 100, 50), QRectF(548, 360, 20, 80)}));
    // An empty size is raised to 1 by 1, so no layer gets an empty frame; half of that around 10
    // gives 9.5.
    EXPECT_EQ(batchFrames({QSizeF(0, 0)}, QPointF(10, 10)), std::vector<QRectF>{QRectF(9.5, 9.5, 1, 1)});
    EXPECT_TRUE(batchFrames({}, QPointF()).empty());

    const QUrl png = QUrl::fromLocalFile(QStringLiteral("/tmp/a.png"));
    const QUrl svg = QUrl::fromLocalFile(QStringLiteral("/tmp/b.SVG"));
    // The result keeps the order of the list, and the suffix is matched in any case.
    EXPECT_EQ(importableFileURLs({png, svg}), (QList<QUrl>{png, svg}));
    // One file of another kind voids the whole list; the good one is not returned by itself.
    EXPECT_FALSE(importableFileURLs({png, QUrl::fromLocalFile(QStringLiteral("/tmp/notes.txt"))}));
    EXPECT_FALSE(importableFileURLs({QUrl::fromLocalFile(QStringLiteral("/tmp/link.webloc"))}))
        << "a link file opens the Figma import, never a layer";
}

} // namespace
} // namespace nilt
