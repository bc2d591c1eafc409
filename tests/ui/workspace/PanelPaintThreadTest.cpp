// The panels' own large fills and image draws stay on the window's thread:
// Qt's raster engine hands a call of more than 95 spans (a fill about a
// hundred rows tall, or a third of that with antialiased edges) to its
// global pool and waits for the pieces, and while our long work or another
// paint held that pool the window waited with it.
#include "support/EditorWindowFixture.h"
#include "support/EventLoopSupport.h"
#include "support/GlobalPoolTasks.h"
#include "support/HeldThreadPool.h"
#include "support/EditorAppearance.h"

#include "ui/adjustments/ImageEditorCurvesGraph.h"
#include "ui/app/NiltDocumentLoadingView.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/canvas/NiltNewCanvasSheet.h"
#include "ui/panels/layers/ImageEditorLayerAdvancedControls.h"
#include "ui/panels/layers/ImageEditorLayerRowWidgets.h"
#include "ui/panels/layers/ImageEditorLayerSearchRow.h"
#include "ui/panels/navigator/ImageEditorHistogramSection.h"
#include "ui/panels/navigator/ImageEditorNavigatorPreview.h"
#include "ui/panels/options-bar/ImageEditorStylusReadout.h"
#include "ui/panels/sidebar/ImageEditorToolRail.h"
#include "ui/workspace/EditorButtonSurface.h"
#include "ui/workspace/EditorDockDisclosure.h"
#include "ui/workspace/EditorRoundedFill.h"
#include "ui/controls/ImageEditorMarqueeShapeMenu.h"
#include "ui/controls/ImageEditorToolHintOverlay.h"
#include "workspace/state/ImageEditorViewState.h"
#include "ui/workspace/ImageEditorView.h"

#include <QApplication>
#include <QGraphicsEffect>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QStyle>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nilt {
namespace {

class PanelPaintThreadTest : public ::testing::Test, public test::EditorWindowFixture {
public:
    PanelPaintThreadTest() : EditorWindowFixture(docked())
    {
        view().updateState([](ImageEditorViewState& state) {
            state.isNavigatorDockExpanded = true;
            state.isLayersDockExpanded = true;
        });
        test::settle();
    }

    // The widget at `size` (a 4K screen's unless told), at whole and
    // fractional pixel ratios: its paint makes no task of Qt's global pool,
    // and ends with every thread of the pool held. A paint before each
    // fills the caches of glyphs a first paint makes at a ratio.
    static void expectPaintsWithoutQtsGlobalPool(QWidget& widget, const std::string& name,
                                                 QSize size = QSize(3840, 2160),
                                                 const std::vector<qreal>& ratios = {1.0, 1.25, 2.0})
    {
        widget.resize(size);
        for (const qreal ratio : ratios) {
            SCOPED_TRACE(name + " at " + std::to_string(ratio));
            QImage image((QSizeF(widget.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::black);
            widget.render(&image, QPoint(), QRegion(), {});
            test::HeldThreadPool held(*QThreadPool::globalInstance());
            ASSERT_TRUE(held.holdsEveryThread());
            const int before = test::globalPoolTasksFromMainThread();
            EXPECT_TRUE(held.endsHereWhileHeld([&] { widget.render(&image, QPoint(), QRegion(), {}); }, 5000))
                << "the paint waited for Qt's global pool";
            EXPECT_EQ(test::globalPoolTasksFromMainThread() - before, 0);
        }
    }

    template <typename T>
    T* find() const
    {
        T* found = window->findChild<T*>();
        EXPECT_NE(found, nullptr);
        return found;
    }
};

// Panels of the docks (those of a fixed height at its width).
TEST_F(PanelPaintThreadTest, LargePanelsPaintWithoutQtsGlobalPool)
{
    auto* hint = new ImageEditorToolHintOverlay(window.get());
    ImageEditorToolHintContent content;
    content.title = QStringLiteral("Brush");
    content.subtitle = QStringLiteral("Drag to paint; hold Shift for a straight line.");
    hint->setContent(content, 8);
    auto* searchRow = find<ImageEditorLayerSearchRow>();
    auto* advanced = find<ImageEditorLayerAdvancedControls>();
    ASSERT_TRUE(searchRow && advanced);
    struct Case {
        const char* name;
        QWidget* widget;
    };
    const std::vector<Case> cases = {
        {"dock disclosure", find<EditorDockDisclosure>()},
        {"tool hint", hint},
        {"navigator preview", find<ImageEditorNavigatorPreview>()},
        {"layers panel search chrome", searchRow->parentWidget()},
        {"layers panel controls chrome", advanced->parentWidget()},
        {"layer search row", searchRow},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.widget, nullptr) << c.name;
        expectPaintsWithoutQtsGlobalPool(*c.widget, c.name);
    }
}

// The whole window drawn at once, as on its first show: every widget over
// the region it shows, its opaque children cut out of its clip, and the
// scroll bars and frames the style draws.
TEST_F(PanelPaintThreadTest, TheWholeWindowPaintsWithoutQtsGlobalPool)
{
    const test::EditorAppearance appearance;
    window->resize(1800, 1100);
    test::settle();
    (void)window->grab();
    test::HeldThreadPool held(*QThreadPool::globalInstance());
    ASSERT_TRUE(held.holdsEveryThread());
    const int before = test::globalPoolTasksFromMainThread();
    EXPECT_TRUE(held.endsHereWhileHeld([&] { (void)window->grab(); }, 5000)) << "the paint waited for Qt's global pool";
    EXPECT_EQ(test::globalPoolTasksFromMainThread() - before, 0);
}

// The tool rail with its chosen tool's tile and a hovered one, repainted
// at each change of tool or hover.
TEST_F(PanelPaintThreadTest, TheToolRailPaintsWithoutQtsGlobalPool)
{
    auto* rail = find<ImageEditorToolRail>();
    ASSERT_NE(rail, nullptr);
    view().updateState([](ImageEditorViewState& state) { state.hoveredTool = ImageEditorTool::lasso; });
    test::settle();
    expectPaintsWithoutQtsGlobalPool(*rail, "tool rail", rail->size(), {1.0, 1.25, 2.0, 3.0});
}

// The options bar's stylus readout, its icon showing the pen's tilt, its
// near end or a dot, as a stylus hovers and strokes.
TEST_F(PanelPaintThreadTest, TheStylusReadoutPaintsWithoutQtsGlobalPool)
{
    ImageEditorStylusReadout readout(view());
    struct Case {
        const char* name;
        ImageEditorStylusProximity proximity;
        std::optional<ImageEditorStylusTilt> tilt;
    };
    for (const Case& c : {Case{"tilted pen", ImageEditorStylusProximity::pen, ImageEditorStylusTilt{0.4, -0.3}},
                          Case{"near eraser", ImageEditorStylusProximity::eraser, std::nullopt},
                          Case{"away", ImageEditorStylusProximity::none, std::nullopt}}) {
        view().updateState([&](ImageEditorViewState& state) {
            state.stylusProximity = c.proximity;
            state.activeBrushPressure = 0.6;
            state.activeBrushTilt = c.tilt;
        });
        test::settle();
        expectPaintsWithoutQtsGlobalPool(readout, c.name, QSize(48, 28), {1.0, 1.25, 2.0, 3.0});
    }
}

// A histogram of a few dozen bars of every height.
ImageEditorHistogramSummary rampedHistogram()
{
    ImageEditorHistogramSummary summary;
    for (int i = 0; i < 64; ++i) {
        ImageEditorHistogramBin bin;
        bin.index = i;
        bin.red = (i % 9) / 8.0;
        bin.green = (i % 5) / 4.0;
        bin.blue = (i % 7) / 6.0;
        bin.luminance = i / 63.0;
        summary.bins.push_back(bin);
    }
    summary.pixelCount = summary.sampledPixelCount = 4096;
    return summary;
}

// A picture of many colours and alphas, smoothly scaled where a view fits it.
QImage variedPicture(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qPremultiply(qRgba(x % 256, y % 256, (x * y) % 256, 90 + (x + y) % 160)));
    return image;
}

// Sheets, menus, charts and views that grow with the window or the screen.
TEST_F(PanelPaintThreadTest, LargeSheetsMenusAndChartsPaintWithoutQtsGlobalPool)
{
    std::vector<std::unique_ptr<QWidget>> owned;
    const auto own = [&](QWidget* widget) {
        owned.emplace_back(widget);
        return widget;
    };
    auto* chart = find<ImageEditorHistogramChart>();
    ASSERT_NE(chart, nullptr);
    chart->setSummary(rampedHistogram());
    NiltDocumentLoadingPresentation withPreview;
    withPreview.fileName = QStringLiteral("poster.psd");
    withPreview.preview = variedPicture(QSize(1700, 1300));
    NiltDocumentLoadingView::startupArtwork();
    struct Case {
        const char* name;
        QWidget* widget;
    };
    const std::vector<Case> cases = {
        {"histogram chart", chart},
        {"loading view over the artwork", own(new NiltDocumentLoadingView({QStringLiteral("poster.psd")}))},
        {"loading view over the file's preview", own(new NiltDocumentLoadingView(withPreview))},
    };
    for (const Case& c : cases)
        expectPaintsWithoutQtsGlobalPool(*c.widget, c.name);

    // The sheet's tiles, at their size, the hairline border of one not
    // chosen among them.
    NiltNewCanvasPresetTile chosen(NiltCanvasPreset::webDesktop);
    chosen.setSelectedTile(true);
    expectPaintsWithoutQtsGlobalPool(chosen, "chosen new canvas tile", chosen.sizeHint());
    NiltNewCanvasPresetTile tile(NiltCanvasPreset::phonePortrait);
    expectPaintsWithoutQtsGlobalPool(tile, "new canvas tile", tile.sizeHint());

    // The curves graph: its grid's hairlines, the histogram's bars and the
    // curve, at the size the adjustments panel gives it.
    ImageEditorCurvesGraph curves;
    curves.setHistogram(rampedHistogram(), ImageEditorHistogramChannel::luminance);
    expectPaintsWithoutQtsGlobalPool(curves, "curves graph", curves.sizeHint());

    // A button of the inspector and the panels, its rounded surface's
    // corners a span every few pixels of their rows.
    EditorButtonSurface button(EditorPrimaryButtonStyle{});
    button.setText(QStringLiteral("Convert to Smart Object"));
    expectPaintsWithoutQtsGlobalPool(button, "button", QSize(320, button.sizeHint().height()));

    // A layer row's thumbnail, its picture scaled into the frame.
    ImageEditorLayerThumbnailButton thumbnail(QSize(34, 26), nullptr);
    thumbnail.setPicture(variedPicture(QSize(88, 68)));
    thumbnail.setLook(QColor(255, 255, 255, 46), QColor(255, 255, 255, 230), true);
    expectPaintsWithoutQtsGlobalPool(thumbnail, "layer thumbnail", QSize(34, 26));

    // A menu of a few rows, as it opens; its drop shadow is Qt's effect,
    // drawn apart from the menu's own paint.
    ImageEditorMarqueeShapeMenu menu(view());
    menu.graphicsEffect()->setEnabled(false);
    expectPaintsWithoutQtsGlobalPool(menu, "marquee shape menu", menu.sizeHint());
}

} // namespace
} // namespace nilt

namespace nilt {
namespace {

// A tall rounded surface and its hairline, painted in bands with plain
// rectangles standing for the rows between the corners, land on the pixels
// one draw of the rounded shape and its outline gives them.
TEST(PaintRoundedRect, PaintsThePixelsOfOneDrawWithoutQtsGlobalPool)
{
    const QSize size(300, 1200);
    for (const qreal ratio : {1.0, 1.25, 1.5, 2.0}) {
        for (const double radius : {4.0, 12.0}) {
            for (const QRectF rect :
                 {QRectF(0, 0, 300, 1200), QRectF(0.5, 0.5, 299, 1199), QRectF(3.3, 7.6, 280.2, 1100.7)}) {
                SCOPED_TRACE(std::to_string(ratio) + " " + std::to_string(radius) + " " + std::to_string(rect.x()));
                const auto canvas = [&] {
                    QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
                    image.setDevicePixelRatio(ratio);
                    image.fill(QColor(30, 30, 30));
                    return image;
                };
                const QColor fill(255, 255, 255, 40);
                const QColor stroke(250, 200, 10, 200);
                QImage whole = canvas();
                {
                    QPainter painter(&whole);
                    painter.setRenderHint(QPainter::Antialiasing);
                    QPainterPath shape;
                    shape.addRoundedRect(rect, radius, radius);
                    QPainterPathStroker stroker;
                    stroker.setWidth(1);
                    stroker.setCapStyle(Qt::FlatCap);
                    stroker.setJoinStyle(Qt::MiterJoin);
                    painter.fillPath(shape, fill);
                    painter.fillPath(stroker.createStroke(shape), stroke);
                }
                QImage banded = canvas();
                const int before = test::globalPoolTasksFromMainThread();
                {
                    QPainter painter(&banded);
                    paintRoundedRect(painter, rect, radius, fill, stroke);
                }
                EXPECT_EQ(test::globalPoolTasksFromMainThread() - before, 0);
                EXPECT_TRUE(banded == whole);
            }
        }
    }
}

} // namespace
} // namespace nilt
