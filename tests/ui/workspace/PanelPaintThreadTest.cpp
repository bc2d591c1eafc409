// The panels' own large fills and image draws stay on the window's thread:
// Qt's raster engine hands a call of more than 95 spans (a fill about a
// hundred rows tall, or a third of that with antialiased edges) to its
// global pool and waits for the pieces, and while our long work or another
// paint held that pool the window waited with it.
#include "support/EditorWindowFixture.h"
#include "support/EventLoopSupport.h"
#include "support/GlobalPoolTasks.h"
#include "support/HeldThreadPool.h"

#include "ui/app/NiltEditorWindow.h"
#include "ui/panels/layers/ImageEditorLayerAdvancedControls.h"
#include "ui/panels/layers/ImageEditorLayerSearchRow.h"
#include "ui/panels/navigator/ImageEditorNavigatorPreview.h"
#include "ui/workspace/EditorDockDisclosure.h"
#include "ui/workspace/EditorRoundedFill.h"
#include "ui/workspace/ImageEditorToolHintOverlay.h"
#include "workspace/state/ImageEditorViewState.h"
#include "ui/workspace/ImageEditorView.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <functional>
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

    template <typename T>
    T* find() const
    {
        T* found = window->findChild<T*>();
        EXPECT_NE(found, nullptr);
        return found;
    }
};

// Each widget at the size of a 4K screen (those of a fixed height at its
// width), at whole and fractional pixel ratios: its paint makes no task of
// Qt's global pool, and ends with every thread of the pool held.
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
        c.widget->resize(3840, 2160);
        for (const qreal ratio : {1.0, 1.25, 2.0}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(ratio));
            QImage image((QSizeF(c.widget->size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::black);
            test::HeldThreadPool held(*QThreadPool::globalInstance());
            ASSERT_TRUE(held.holdsEveryThread());
            const int before = test::globalPoolTasksFromMainThread();
            EXPECT_TRUE(held.endsHereWhileHeld([&] { c.widget->render(&image, QPoint(), QRegion(), {}); }, 5000))
                << "the paint waited for Qt's global pool";
            EXPECT_EQ(test::globalPoolTasksFromMainThread() - before, 0);
        }
    }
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
