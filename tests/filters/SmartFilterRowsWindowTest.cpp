// The smart filter rows under a layer in the layers panel, through a real
// editor window: the eye, a drag to reorder, a double-click to edit, the
// blending menu and the mask thumbnail.
#include "support/EditorWindowFixture.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "document/filters/ImageEditorSmartFilter.h"
#include "editor/ImageEditorViewModel.h"
#include "input/ImageEditorSmartFilterRowDrag.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/filters/ImageEditorSmartFilterMaskThumbnail.h"
#include "ui/panels/layers/ImageEditorLayerList.h"
#include "ui/panels/layers/ImageEditorLayerRow.h"
#include "ui/panels/layers/ImageEditorLayerSmartFilterRows.h"
#include "ui/panels/layers/ImageEditorLayersPanel.h"
#include "ui/workspace/ImageEditorView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace nilt {
namespace {

using test::settle;

// Object names of the row widgets end in this form of the ID. QUuid writes its hex digits in lower
// case, so without toUpper() the lookups in part() would find nothing.
QString idText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

// The offset is the drag distance divided by the row pitch, rounded to whole rows, then limited so
// that position plus offset stays between 0 and count - 1. From position 2 of 3, a drag of -14
// with pitch 28 is -0.5 rows and gives -1.
TEST(SmartFilterRowDrag, MovesByWholeRowsInsideTheList)
{
    struct Case {
        qsizetype position, count;
        double dy, pitch;
        qint64 offset;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The result has to be limited before it becomes an integer: -1e300 / 28 lies far outside
    // qint64, and converting such a double is undefined in C++. A pitch of 0, a NaN distance or a
    // position equal to the count gives 0.
    const Case cases[] = {
        {0, 3, 13.9, 28, 0}, // under half a row
        {0, 3, 14, 28, 1}, // half a row rounds away from zero
        {0, 3, 56, 28, 2}, // two rows: to the bottom
        {0, 3, 500, 28, 2}, // past the bottom: stays in the list
        {2, 3, -14, 28, -1}, {2, 3, -1e300, 28, -2}, // huge drags never overflow
        {1, 3, 30, 0, 0}, // no pitch
        {1, 3, nan, 28, 0},  {3, 3, -28, 28, 0}, // not in the list
    };
    for (const Case& c : cases)
        EXPECT_EQ(smartFilterRowDragOffset(c.position, c.count, c.dy, c.pitch), c.offset)
            << c.position << ' ' << c.dy << ' ' << c.pitch;
}

// One shown window whose document holds a filled layer "Photo" with two
// smart filters (a blur, then a median) and a plain layer above it.
struct RowsFixture : test::EditorWindowFixture {
    // Tests find rows and widgets by these IDs, not by position, because dragging changes the
    // order.
    QUuid photoID, plainID, blurID, medianID;

    RowsFixture() : EditorWindowFixture({.size = QSize(1400, 1000), .waitForRightDock = true, .focus = Focus::nothing})
    {
        // The panel must exist before the document is replaced, since the tests look up everything
        // through it.
        EXPECT_TRUE(test::waitUntil([this] { return panel(); }));

        // The document is changed as a local copy and assigned back whole, so the window sees one
        // complete change instead of several half-built states.
        ImageEditorDocument document = model().document.get();
        ImageEditorLayer photo = ImageEditorLayer::make(QStringLiteral("Photo"), QSizeF(16, 16));
        photo.image = test::ViewModelFixture::image(16, 16, Qt::darkGreen);
        ImageEditorSmartFilter blur =
            ImageEditorSmartFilter::make(QUuid::createUuid(), ImageEditorFilter::gaussianBlur, 0.5, {});
        ImageEditorSmartFilter median =
            ImageEditorSmartFilter::make(QUuid::createUuid(), ImageEditorFilter::median, 0.5, {});
        // One byte per pixel: 16 × 16 needs exactly 256 values. The uniform 200 keeps the mask
        // neither empty nor full.
        median.mask = ImageEditorSelectionMask{16, 16, SharedBytes(std::vector<std::uint8_t>(256, 200))};
        blurID = blur.id;
        medianID = median.id;
        // Tests index this list directly, with the blur at 0 and the median at 1 until a drag
        // swaps them.
        photo.smartFilters = {blur, median};
        photoID = photo.id;
        ImageEditorLayer plain = ImageEditorLayer::make(QStringLiteral("Plain"), QSizeF(16, 16));
        plain.image = test::ViewModelFixture::image(16, 16, Qt::blue);
        plainID = plain.id;
        document.layers.push_back(photo);
        document.layers.push_back(plain);
        // The plain layer starts as the active one, so a test can tell whether using a filter row
        // also activates the layer the row belongs to.
        document.selectedLayerID = plainID;
        document.selectedLayerIDs = {plainID};
        model().document = std::move(document);
        settle();
    }
    ImageEditorLayersPanel* panel() const
    {
        return window->findChild<ImageEditorLayersPanel*>(QStringLiteral("image-editor-layers-panel"));
    }
    // Returns null for a layer without smart filters, which is what the tests check once the
    // filters are cleared.
    ImageEditorLayerSmartFilterRows* rows() const { return panel()->list()->smartFilterRows()->rows(photoID); }
    // Searches the current document on each call, so a test sees the state after the latest
    // operation. The layer must still be in the document, because the search result is
    // dereferenced unchecked.
    const ImageEditorLayer& photo() const
    {
        return *std::ranges::find(model().document.get().layers, photoID, &ImageEditorLayer::id);
    }
    // Finds a widget by name prefix plus filter ID. T must fit the widget's real class, or
    // findChild returns null. A miss records a failure without stopping the test, so callers
    // assert the pointer before using it. The list is scrolled to the widget first, so that a
    // simulated click goes to something in view.
    template <typename T = QWidget>
    T* part(const char* prefix, const QUuid& id) const
    {
        T* widget = window->findChild<T*>(QLatin1String(prefix) + idText(id));
        EXPECT_NE(widget, nullptr) << prefix;
        if (widget) {
            panel()->list()->ensureWidgetVisible(widget);
            settle();
        }
        return widget;
    }
    std::size_t undoDepth() const { return model().undoStack.size(); }
    // The history must hold at least one entry, since back() on an empty container is undefined.
    QString lastHistoryTitle() const { return model().document.get().history.back().title; }
};

TEST(SmartFilterRowsWindow, ListTheFiltersUnderTheirLayerOnly)
{
    RowsFixture f;
    ASSERT_NE(f.rows(), nullptr);
    EXPECT_TRUE(f.rows()->isVisible());
    EXPECT_EQ(f.rows()->shownFilterIDs(), (std::vector<QUuid>{f.blurID, f.medianID}));
    // A layer without filters gets no rows widget at all, as opposed to an empty one.
    EXPECT_EQ(f.panel()->list()->smartFilterRows()->rows(f.plainID), nullptr);
    auto* name = f.part<QLabel>("image-editor-layer-smart-filter-name-", f.blurID);
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), title(ImageEditorFilter::gaussianBlur));
    // Only the masked filter shows a mask thumbnail.
    EXPECT_FALSE(f.part("image-editor-layer-smart-filter-mask-", f.blurID)->isVisible());
    // The thumbnail of an unmasked filter exists but is hidden, which is why the lookup for the
    // blur succeeds too.
    EXPECT_TRUE(f.part("image-editor-layer-smart-filter-mask-", f.medianID)->isVisible());
    // The rows sit below their layer's row, and go once the layer has no
    // smart filters.
    const int photoTop = f.panel()->list()->row(f.photoID)->mapTo(f.window.get(), QPoint()).y();
    // Both tops are mapped into window coordinates, because positions relative to different
    // parents could not be compared.
    EXPECT_GT(f.rows()->mapTo(f.window.get(), QPoint()).y(), photoTop);

    ImageEditorDocument document = f.model().document.get();
    // The layer list hands out a writable element only through edit(), so the layer is located
    // first and its iterator passed in.
    document.layers.edit(std::ranges::find(document.layers, f.photoID, &ImageEditorLayer::id)).smartFilters.clear();
    f.model().document = std::move(document);
    settle();
    EXPECT_EQ(f.rows(), nullptr);
}

TEST(SmartFilterRowsWindow, TheEyeSwitchesOneFilterOffAndOnAsOneUndoStepEach)
{
    RowsFixture f;
    auto* eye = f.part<QAbstractButton>("image-editor-layer-smart-filter-visibility-", f.medianID);
    ASSERT_TRUE(eye);
    const std::size_t depth = f.undoDepth();
    QTest::mouseClick(eye, Qt::LeftButton);
    settle();
    // The row's layer became the active one, and only its median switched off.
    EXPECT_EQ(f.model().document.get().selectedLayerID, f.photoID);
    EXPECT_TRUE(f.photo().smartFilters[0].isEnabled);
    EXPECT_FALSE(f.photo().smartFilters[1].isEnabled);
    // Activating the layer and switching the filter happen in one click and must cost one undo
    // step together, not two.
    EXPECT_EQ(f.undoDepth(), depth + 1);
    EXPECT_EQ(f.lastHistoryTitle(), L10n::string(QStringLiteral("imageEditor.history.layerSmartFilterToggle")));

    // Look the button up again, since the rows may have been rebuilt after the document changed.
    eye = f.part<QAbstractButton>("image-editor-layer-smart-filter-visibility-", f.medianID);
    QTest::mouseClick(eye, Qt::LeftButton);
    settle();
    EXPECT_TRUE(f.photo().smartFilters[1].isEnabled);
    EXPECT_EQ(f.undoDepth(), depth + 2);
}

TEST(SmartFilterRowsWindow, DraggingARowAboveAnotherMovesItInTheStack)
{
    RowsFixture f;
    QWidget* median = f.part("image-editor-layer-smart-filter-", f.medianID);
    ASSERT_TRUE(median);
    const std::size_t depth = f.undoDepth();
    const QPoint start(median->width() / 2, median->height() / 2);
    // Press, move and release are sent as separate events so that the row sees a drag and not a
    // click. The median is at index 1, and one row up puts it at 0.
    QTest::mousePress(median, Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(median, start + QPoint(0, -20));
    QTest::mouseRelease(median, Qt::LeftButton, Qt::NoModifier, start + QPoint(0, -28));
    settle();
    // Stop here if a filter was lost, because the next lines index both entries.
    ASSERT_EQ(f.photo().smartFilters.size(), 2u);
    EXPECT_EQ(f.photo().smartFilters[0].id, f.medianID);
    EXPECT_EQ(f.photo().smartFilters[1].id, f.blurID);
    EXPECT_EQ(f.rows()->shownFilterIDs(), (std::vector<QUuid>{f.medianID, f.blurID}));
    EXPECT_EQ(f.undoDepth(), depth + 1);
    EXPECT_EQ(f.lastHistoryTitle(), L10n::string(QStringLiteral("imageEditor.history.layerSmartFilterMove")));

    // A nudge under half a row, or a drag past the list's end, moves nothing more.
    median = f.part("image-editor-layer-smart-filter-", f.medianID);
    // The median is already on top, so an upward drag has nowhere to go, and 10 pixels is too
    // short for a move anyway. Neither the order nor the undo depth may change.
    QTest::mousePress(median, Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(median, start + QPoint(0, -10));
    QTest::mouseRelease(median, Qt::LeftButton, Qt::NoModifier, start + QPoint(0, -10));
    settle();
    EXPECT_EQ(f.photo().smartFilters[0].id, f.medianID);
    EXPECT_EQ(f.undoDepth(), depth + 1);
}

TEST(SmartFilterRowsWindow, DoubleClickLoadsTheFilterIntoThePanel)
{
    RowsFixture f;
    QWidget* median = f.part("image-editor-layer-smart-filter-", f.medianID);
    ASSERT_TRUE(median);
    // The request is a number that grows, so the test compares it with its earlier value and does
    // not depend on where it started.
    const std::int64_t requests = f.model().filterControls.filterPanelPresentationRequest.get();
    QTest::mouseDClick(median, Qt::LeftButton, Qt::NoModifier, QPoint(median->width() / 2, median->height() / 2));
    settle();
    EXPECT_EQ(f.model().filterControls.loadedSmartFilterID.get(), std::optional<QUuid>(f.medianID));
    EXPECT_EQ(f.model().filterControls.selectedFilter.get(), ImageEditorFilter::median);
    EXPECT_GT(f.model().filterControls.filterPanelPresentationRequest.get(), requests);
}

TEST(SmartFilterRowsWindow, BlendingMenuAndMaskThumbnailActOnTheirFilter)
{
    RowsFixture f;
    auto* blend = f.part<QToolButton>("image-editor-layer-smart-filter-blend-", f.blurID);
    ASSERT_TRUE(blend);
    EXPECT_EQ(blend->text(), L10n::format(QStringLiteral("imageEditor.layer.smartFilterRowBlend"),
                                          title(ImageEditorBlendMode::normal), qint64(100)));
    QTest::mouseClick(blend, Qt::LeftButton);
    settle();
    // The row is fetched by its own class, not as a plain QWidget, to reach its menu.
    auto* row = f.part<ImageEditorLayerSmartFilterRow>("image-editor-layer-smart-filter-", f.blurID);
    QMenu* menu = row->blendMenu();
    ASSERT_TRUE(menu->isVisible());
    QAction* multiply = nullptr;
    // The entry is found by its visible title, so reordering the menu does not break the test.
    for (QAction* action : menu->actions()) {
        if (action->text() == title(ImageEditorBlendMode::multiply))
            multiply = action;
    }
    ASSERT_TRUE(multiply);
    // Triggering an action from code does not close its menu. The explicit close matters because
    // an open popup would take the mouse input meant for the thumbnail below.
    multiply->trigger();
    menu->close();
    settle();
    EXPECT_EQ(f.photo().smartFilters[0].blendMode, ImageEditorBlendMode::multiply);
    // Reads the button fetched before the change, so the row has to update that button in place
    // when the blend mode changes.
    EXPECT_EQ(blend->text(), L10n::format(QStringLiteral("imageEditor.layer.smartFilterRowBlend"),
                                          title(ImageEditorBlendMode::multiply), qint64(100)));

    // Shift-click on the thumbnail switches the mask off; the thumbnail dims.
    auto* thumbnail = f.part<ImageEditorSmartFilterMaskThumbnail>("image-editor-layer-smart-filter-mask-", f.medianID);
    ASSERT_TRUE(thumbnail);
    QTest::mouseClick(thumbnail, Qt::LeftButton, Qt::ShiftModifier);
    settle();
    EXPECT_FALSE(f.photo().smartFilters[1].isMaskEnabled);
    EXPECT_FALSE(thumbnail->isMaskEnabled());
    // A plain click paints into it.
    QTest::mouseClick(thumbnail, Qt::LeftButton);
    settle();
    // The mask is still switched off from the Shift-click, and painting into it starts all the
    // same.
    EXPECT_EQ(f.model().readouts.editingSmartFilterMaskID.get(), std::optional<QUuid>(f.medianID));
    EXPECT_TRUE(thumbnail->isEditing());
}

} // namespace
} // namespace nilt
