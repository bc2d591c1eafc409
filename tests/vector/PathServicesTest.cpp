// Path commands headless: availability, selection from path and back,
// stroke and fill into the pixel layer below, and the saved-path clipboard.
#include "support/ViewModelTestSupport.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "platform/L10n.h"
#include "vector/ImageEditorPathAvailability.h"
#include "vector/ImageEditorPathPainting.h"
#include "selection/ImageEditorPathSelectionBridge.h"
#include "vector/ImageEditorSavedPathClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>

#include <numeric>
#include <set>

namespace nilt {
namespace {

ImageEditorShapeContent squarePath(double size, bool closed = true)
{
    ImageEditorShapeContent content;
    content.kind = ImageEditorShapeKind::path;
    content.isPathClosed = closed;
    for (QPointF p : {QPointF(0, 0), QPointF(size, 0), QPointF(size, size), QPointF(0, size)})
        content.pathAnchors.push_back({p, std::nullopt, std::nullopt});
    return content;
}

// A path layer framed at `frame` on top of the stack, selected.
QUuid pathServicesAddPathLayer(ImageEditorViewModel& viewModel, const ImageEditorShapeContent& content, QRectF frame)
{
    ImageEditorDocument document = viewModel.document.get();
    ImageEditorLayer layer = ImageEditorLayer::shape(QStringLiteral("Path"), content, frame);
    const QUuid id = layer.id;
    document.layers.push_back(std::move(layer));
    document.selectedLayerID = id;
    document.selectedLayerIDs = {id};
    viewModel.document = std::move(document);
    return id;
}

QImage layerImage(const ImageEditorViewModel& viewModel, qsizetype index)
{
    return viewModel.document.get().layers[std::size_t(index)].image.bitmap.convertToFormat(
        QImage::Format_ARGB32_Premultiplied);
}

TEST(PathServices, AvailabilityFollowsClosingAnchorsAndTargets)
{
    auto viewModel = test::makeViewModel(QSizeF(40, 40));
    // The starter document: locked background, empty pixel layer above.
    EXPECT_FALSE(canMakeSelectionFromPath(*viewModel));
    ImageEditorShapeContent twoAnchors = squarePath(10);
    twoAnchors.pathAnchors.resize(2);
    pathServicesAddPathLayer(*viewModel, twoAnchors, QRectF(5, 5, 10, 10));
    EXPECT_TRUE(canStrokePath(*viewModel)); // a closed two-anchor path strokes
    EXPECT_FALSE(canFillPath(*viewModel));
    EXPECT_FALSE(canMakeSelectionFromPath(*viewModel));

    auto closed = test::makeViewModel(QSizeF(40, 40));
    pathServicesAddPathLayer(*closed, squarePath(10), QRectF(5, 5, 10, 10));
    EXPECT_TRUE(canFillPath(*closed));
    EXPECT_TRUE(canMakeSelectionFromPath(*closed));
    // With two layers selected nothing path-related is offered.
    ImageEditorDocument document = closed->document.get();
    document.selectedLayerIDs.insert(document.layers.front().id);
    closed->document = document;
    EXPECT_FALSE(canStrokePath(*closed));
    EXPECT_FALSE(canMakeSelectionFromPath(*closed));

    // At the bottom of the stack there is no paint target.
    ImageEditorDocument bottom = closed->document.get();
    std::vector<std::size_t> order(bottom.layers.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::rotate(order.rbegin(), order.rbegin() + 1, order.rend());
    bottom.layers.reorder(order);
    bottom.selectedLayerIDs = {bottom.layers.front().id};
    bottom.selectedLayerID = bottom.layers.front().id;
    closed->document = bottom;
    EXPECT_FALSE(canStrokePath(*closed));
}

TEST(PathServices, PaintTargetIsTheNearestPixelLayerOfTheSameGroup)
{
    auto viewModel = test::makeViewModel(QSizeF(20, 20));
    ImageEditorDocument document = viewModel->document.get();
    ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("Group"), QSizeF(20, 20));
    ImageEditorLayer grouped = ImageEditorLayer::make(QStringLiteral("In group"), QSizeF(20, 20));
    grouped.groupID = group.id;
    document.layers.push_back(grouped);
    document.layers.push_back(group);
    ImageEditorLayer path = ImageEditorLayer::shape(QStringLiteral("Path"), squarePath(4), QRectF(0, 0, 4, 4));
    document.layers.push_back(path);
    viewModel->document = document;
    // Layers: background 0, pixel 1, grouped pixel 2, group 3, path 4.
    EXPECT_EQ(pathPaintTargetIndex(viewModel->document.get(), 4), 1);
    EXPECT_EQ(pathPaintTargetIndex(viewModel->document.get(), 0), std::nullopt);
    EXPECT_EQ(vectorMaskFromPathTargetIndex(viewModel->document.get(), 4), 1);
}

TEST(PathServices, SelectionFromPathMasksTheClosedPathAndKeepsOverlapsOut)
{
    auto viewModel = test::makeViewModel(QSizeF(40, 40));
    ImageEditorShapeContent content = squarePath(20);
    // A second square inside the first: even-odd leaves it unselected.
    ImageEditorSubpath inner;
    for (QPointF p : {QPointF(5, 5), QPointF(15, 5), QPointF(15, 15), QPointF(5, 15)})
        inner.push_back({p, std::nullopt, std::nullopt});
    content.pathSubpaths.push_back(inner);
    pathServicesAddPathLayer(*viewModel, content, QRectF(10, 10, 20, 20));
    makeSelectionFromPath(*viewModel);
    const auto& selection = viewModel->document.get().selection;
    ASSERT_TRUE(selection && selection->rasterMask);
    const QSizeF canvas(40, 40);
    EXPECT_TRUE(selection->contains(QPointF(12.5, 12.5), canvas));
    EXPECT_FALSE(selection->contains(QPointF(20.5, 20.5), canvas));
    EXPECT_FALSE(selection->contains(QPointF(5.5, 5.5), canvas));
    EXPECT_EQ(viewModel->workspace.statusText.get(),
              L10n::string(QStringLiteral("imageEditor.status.selectionFromPath")));

    auto outside = test::makeViewModel(QSizeF(40, 40));
    pathServicesAddPathLayer(*outside, squarePath(10), QRectF(100, 100, 10, 10));
    const auto before = outside->document.get();
    makeSelectionFromPath(*outside);
    EXPECT_EQ(outside->document.get(), before);
    EXPECT_EQ(outside->workspace.statusText.get(),
              L10n::string(QStringLiteral("imageEditor.status.pathSelectionFailed")));
}

std::vector<std::uint8_t> maskOf(int width, int height, const std::set<std::pair<int, int>>& on,
                                 std::uint8_t value = 255)
{
    std::vector<std::uint8_t> alpha(std::size_t(width * height), 0);
    for (auto [x, y] : on)
        alpha[std::size_t(y * width + x)] = value;
    return alpha;
}

TEST(PathServices, ContourTracingKeepsOuterOutlinesLargestFirst)
{
    // One faint pixel: its square.
    const auto single = traceMaskContours(8, 8, maskOf(8, 8, {{3, 4}}, 1));
    ASSERT_TRUE(single);
    ASSERT_EQ(single->size(), 1u);
    const std::set<std::pair<int, int>> corners = [&] {
        std::set<std::pair<int, int>> s;
        for (QPoint p : single->front())
            s.insert({p.x(), p.y()});
        return s;
    }();
    EXPECT_EQ(corners, (std::set<std::pair<int, int>>{{3, 4}, {4, 4}, {4, 5}, {3, 5}}));

    // A ring: only the outer square, its four corners.
    std::set<std::pair<int, int>> ring;
    for (int y = 1; y < 6; ++y)
        for (int x = 1; x < 6; ++x)
            if (x != 3 || y != 3)
                ring.insert({x, y});
    const auto ringContours = traceMaskContours(8, 8, maskOf(8, 8, ring));
    ASSERT_TRUE(ringContours);
    ASSERT_EQ(ringContours->size(), 1u);
    EXPECT_EQ(ringContours->front().size(), 4u);

    // Two squares: the larger first.
    const auto two = traceMaskContours(8, 8, maskOf(8, 8, {{0, 0}, {4, 4}, {5, 4}, {4, 5}, {5, 5}}));
    ASSERT_TRUE(two);
    ASSERT_EQ(two->size(), 2u);
    EXPECT_EQ(two->front().size(), 4u);
    EXPECT_TRUE(std::ranges::any_of(two->front(), [](QPoint p) { return p == QPoint(6, 6); }));

    // Sizes that do not match the bytes, and an empty mask, give nothing.
    EXPECT_FALSE(traceMaskContours(8, 8, maskOf(8, 7, {{0, 0}})));
    EXPECT_FALSE(traceMaskContours(0, 8, {}));
    EXPECT_FALSE(traceMaskContours(8, 8, maskOf(8, 8, {})));
}

TEST(PathServices, PathFromSelectionAddsOneLayerAboveTheSelectedOne)
{
    auto viewModel = test::makeViewModel(QSizeF(40, 40));
    viewModel->brush.brushSize = 500;
    viewModel->brush.opacity = 0.1;
    ImageEditorDocument document = viewModel->document.get();
    const auto selectedIndex = *document.selectedLayerIndex();
    document.selection = ImageEditorSelection::fromRasterMask(
        ImageEditorSelectionMask{40, 40, SharedBytes(maskOf(40, 40, {{1, 1}, {30, 30}, {31, 30}}))},
        QRectF(1, 1, 31, 30));
    viewModel->document = document;
    const auto selectionBefore = viewModel->document.get().selection;
    makePathFromSelection(*viewModel);
    const ImageEditorDocument& after = viewModel->document.get();
    ASSERT_EQ(after.layers.size(), document.layers.size() + 1);
    const ImageEditorLayer& layer = after.layers[std::size_t(selectedIndex + 1)];
    EXPECT_EQ(after.selectedLayerID, layer.id);
    const auto content = layer.shapeContent();
    ASSERT_TRUE(content);
    EXPECT_TRUE(content->isPathClosed);
    EXPECT_EQ(content->allSubpaths().size(), 2u);
    EXPECT_EQ(content->strokeOpacity, 0.35);
    EXPECT_EQ(after.selection, selectionBefore);
    EXPECT_EQ(viewModel->workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.pathContoursFromSelection"), qint64(2)));

    // An inverted selection never yields a path.
    auto inverted = test::makeViewModel(QSizeF(40, 40));
    ImageEditorDocument invertedDocument = inverted->document.get();
    invertedDocument.selection = ImageEditorSelection::fromRect(QRectF(2, 2, 10, 10));
    invertedDocument.selection->isInverted = true;
    inverted->document = invertedDocument;
    makePathFromSelection(*inverted);
    EXPECT_EQ(inverted->document.get().layers.size(), invertedDocument.layers.size());
    EXPECT_EQ(inverted->workspace.statusText.get(),
              L10n::string(QStringLiteral("imageEditor.status.pathFromSelectionFailed")));
}

TEST(PathServices, StrokeAndFillPaintTheLayerBelowOnly)
{
    auto viewModel = test::makeViewModel(QSizeF(40, 40));
    viewModel->colors.foregroundColor = RGBAColor{1, 0, 0, 0.5};
    viewModel->brush.opacity = 1.5;
    viewModel->brush.brushSize = 2;
    ImageEditorShapeContent content = squarePath(20);
    ImageEditorSubpath inner;
    for (QPointF p : {QPointF(5, 5), QPointF(15, 5), QPointF(15, 15), QPointF(5, 15)})
        inner.push_back({p, std::nullopt, std::nullopt});
    content.pathSubpaths.push_back(inner);
    pathServicesAddPathLayer(*viewModel, content, QRectF(10, 10, 20, 20));
    const qsizetype target = viewModel->document.get().layers.size() - 2;
    const auto pathLayerBefore = viewModel->document.get().layers.back();

    fillPath(*viewModel);
    QImage filled = layerImage(*viewModel, target);
    EXPECT_EQ(qAlpha(filled.pixel(12, 12)), 255); // opacity capped at 1, the colour's own alpha ignored
    EXPECT_EQ(qRed(filled.pixel(12, 12)), 255);
    EXPECT_EQ(qAlpha(filled.pixel(20, 20)), 0); // inside the inner square: even-odd
    EXPECT_EQ(qAlpha(filled.pixel(35, 35)), 0);
    EXPECT_EQ(viewModel->document.get().layers.back(), pathLayerBefore);

    viewModel->undo();
    strokePath(*viewModel);
    QImage stroked = layerImage(*viewModel, target);
    EXPECT_GT(qAlpha(stroked.pixel(10, 20)), 0); // on the outline
    EXPECT_EQ(qAlpha(stroked.pixel(12, 12)), 0); // inside, not filled
    EXPECT_EQ(viewModel->workspace.statusText.get(), L10n::string(QStringLiteral("imageEditor.status.pathStroked")));

    // A transparency-locked target keeps its transparent pixels clear.
    auto locked = test::makeViewModel(QSizeF(40, 40));
    ImageEditorDocument document = locked->document.get();
    const qsizetype pixelIndex = *document.selectedLayerIndex();
    QImage half(40, 40, QImage::Format_ARGB32_Premultiplied);
    half.fill(Qt::transparent);
    QPainter(&half).fillRect(0, 0, 20, 40, Qt::blue);
    document.layers.edit(std::size_t(pixelIndex)).image = PlatformImage(QSizeF(40, 40), half);
    document.layers.edit(std::size_t(pixelIndex)).locksTransparentPixels = true;
    locked->document = document;
    pathServicesAddPathLayer(*locked, squarePath(40), QRectF(0, 0, 40, 40));
    fillPath(*locked);
    QImage kept = layerImage(*locked, pixelIndex);
    EXPECT_EQ(qAlpha(kept.pixel(30, 20)), 0);
    EXPECT_EQ(qAlpha(kept.pixel(10, 20)), 255);
    EXPECT_EQ(qBlue(kept.pixel(10, 20)), 0); // painted over with the (black) foreground
}

TEST(PathServices, OpenPathStrokesWithoutClosingSegmentAndRefusesFill)
{
    auto viewModel = test::makeViewModel(QSizeF(40, 40));
    viewModel->brush.brushSize = 2;
    pathServicesAddPathLayer(*viewModel, squarePath(20, false), QRectF(10, 10, 20, 20));
    const qsizetype target = viewModel->document.get().layers.size() - 2;
    const auto before = viewModel->document.get();
    fillPath(*viewModel);
    EXPECT_EQ(viewModel->document.get(), before);
    EXPECT_EQ(viewModel->workspace.statusText.get(), L10n::string(QStringLiteral("imageEditor.status.pathFillFailed")));
    strokePath(*viewModel);
    const QImage stroked = layerImage(*viewModel, target);
    EXPECT_GT(qAlpha(stroked.pixel(20, 10)), 0); // top edge
    EXPECT_EQ(qAlpha(stroked.pixel(10, 20)), 0); // the closing left edge is not drawn
}

ImageEditorSavedPath savedSquare(const QString& name)
{
    ImageEditorSavedPath path;
    path.id = QUuid::createUuid();
    path.name = name;
    path.isClosed = true;
    path.isVisible = true;
    path.subpaths = {{{QPointF(1, 1), std::nullopt, std::nullopt},
                      {QPointF(30, 1), QPointF(25, 0), std::nullopt},
                      {QPointF(30, 30), std::nullopt, std::nullopt}}};
    return path;
}

TEST(PathServices, SavedPathClipboardRoundTripsAndPastesAHiddenCopy)
{
    auto viewModel = test::makeViewModel(QSizeF(40, 40));
    const ImageEditorSavedPath path = savedSquare(QStringLiteral("Outline"));
    ImageEditorDocument document = viewModel->document.get();
    document.savedPaths.push_back(path);
    viewModel->document = document;
    QClipboard* clipboard = QGuiApplication::clipboard();
    ASSERT_TRUE(copySavedPath(*viewModel, path.id, clipboard));
    const auto payload = readSavedPathPasteboard(*viewModel, clipboard->mimeData());
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->path, path);

    const auto pasted = pasteSavedPath(*viewModel, clipboard);
    ASSERT_TRUE(pasted);
    EXPECT_NE(pasted->id, path.id);
    EXPECT_FALSE(pasted->isVisible);
    EXPECT_EQ(pasted->name,
              QStringLiteral("Outline") + L10n::string(QStringLiteral("imageEditor.savedPath.copySuffix")));
    EXPECT_EQ(viewModel->document.get().savedPaths.size(), 2u);
    EXPECT_EQ(viewModel->document.get().selectedSavedPathID, pasted->id);
    // A second paste takes the indexed suffix.
    const auto second = pasteSavedPath(*viewModel, clipboard);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->name, QStringLiteral("Outline")
                                + L10n::format(QStringLiteral("imageEditor.savedPath.copySuffixIndexed"), qint64(2)));

    // Into a smaller canvas the anchors land on its edges.
    auto small = test::makeViewModel(QSizeF(10, 10));
    const auto fitted = pasteSavedPath(*small, clipboard);
    ASSERT_TRUE(fitted);
    EXPECT_EQ(fitted->name, QStringLiteral("Outline"));
    EXPECT_EQ(fitted->subpaths.front()[2].point, QPointF(10, 10));
}

TEST(PathServices, SavedPathClipboardReaderRefusesBadPayloads)
{
    const QSizeF canvas(100, 100);
    const QByteArray good = savedPathClipboardBytes(savedSquare(QStringLiteral("P")));
    EXPECT_TRUE(parseSavedPathClipboardBytes(good, canvas));
    QByteArray version2 = good;
    version2.replace("\"formatVersion\":1", "\"formatVersion\":2");
    QByteArray huge = good;
    huge.replace("[1,1]", "[1e999,1]");
    QByteArray hugeAnchors =
        R"({"formatVersion":1,"path":{"id":"{00000000-0000-0000-0000-000000000001}","name":"x","isClosed":false,"subpaths":[[)";
    for (int i = 0; i < savedPathClipboardMaximumAnchors + 1; ++i)
        hugeAnchors += "{\"point\":[1,1]},";
    hugeAnchors.chop(1);
    hugeAnchors += "]]}}";
    const std::vector<std::pair<const char*, QByteArray>> bad = {
        {"version 2", version2},
        {"not JSON", QByteArray("{\"formatVersion\":1,")},
        {"no path", QByteArray("{\"formatVersion\":1}")},
        {"infinite coordinate", huge},
        {"too many anchors", hugeAnchors},
        {"subpaths not a list",
         QByteArray(
             R"({"formatVersion":1,"path":{"id":"{00000000-0000-0000-0000-000000000001}","name":"x","isClosed":false,"subpaths":3}})")},
        {"blank name", QByteArray(good).replace("\"name\":\"P\"", "\"name\":\"  \"")},
    };
    for (const auto& [what, bytes] : bad)
        EXPECT_FALSE(parseSavedPathClipboardBytes(bytes, canvas)) << what;
}

} // namespace
} // namespace nilt
