// The Comps tab keeps the selected comp in view: selecting one by any route
// scrolls its row to the middle of the list, unless the filter hides it.
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "editor/ImageEditorViewModel.h"
#include "layers/ImageEditorLayerCompOperations.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/panels/comps/ImageEditorLayerCompsPanel.h"
#include "ui/workspace/ImageEditorView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace nilt {
namespace {

using test::settle;

// Starts at the parent, so a widget that is itself a scroll area is not its own answer. A null
// widget gives null, which turns a failed panel lookup into a failed assertion in the test.
QScrollArea* scrollAreaOf(QWidget* widget)
{
    for (QWidget* up = widget ? widget->parentWidget() : nullptr; up; up = up->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(up))
            return area;
    }
    return nullptr;
}

TEST(CompsPanelScroll, SelectingACompCentresItsRowUnlessTheFilterHidesIt)
{
    NiltEditorWindow window(test::testDefaults());
    // The window lives on the stack, so Qt must not delete it when it closes.
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.resize(1200, 700);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(test::waitUntil([&] { return QApplication::activeWindow() == &window; }));
    ImageEditorViewModel& model = window.viewModel();
    for (int i = 0; i < 30; ++i)
        newLayerComp(model, QStringLiteral("Comp %1").arg(i), ImageEditorLayerCompCaptureOptions{true, true, true});
    // Starts the selection at the far end of the list, so that choosing index 20 later has to move
    // it.
    selectLayerComp(model, model.document.get().layerComps.front().id);
    settle();
    const QString tabName = QStringLiteral("image-editor-layer-panel-tab-comps");
    ASSERT_TRUE(test::waitUntil([&] { return window.findChild<QAbstractButton*>(tabName) != nullptr; }, 5000));
    QTest::mouseClick(window.findChild<QAbstractButton*>(tabName), Qt::LeftButton);
    settle();
    auto* panel = window.findChild<ImageEditorLayerCompsPanel*>(QStringLiteral("image-editor-layer-comps-panel"));
    QScrollArea* area = scrollAreaOf(panel);
    ASSERT_NE(area, nullptr);
    ASSERT_GT(area->verticalScrollBar()->maximum(), 0) << "the list must be taller than the tab for this test";

    // Index 20 lies well away from both ends, where the scroll bar's range would stop a row from
    // reaching the middle.
    const QUuid target = model.document.get().layerComps.at(20).id;
    selectLayerComp(model, target);
    const QString rowName =
        QStringLiteral("image-editor-layer-comp-row-") + target.toString(QUuid::WithoutBraces).toUpper();
    // Vertical distance in pixels between the middle of the row and the middle of the viewport.
    // The row is looked up on each call, and a row that does not exist yet counts as far away, so
    // the wait goes on.
    const auto rowCentreOffset = [&] {
        QWidget* unit = panel->findChild<QWidget*>(rowName);
        if (!unit)
            return 10000;
        const int centre = unit->mapTo(area->viewport(), QPoint(0, unit->height() / 2)).y();
        return std::abs(centre - area->viewport()->height() / 2);
    };
    EXPECT_TRUE(test::waitUntil([&] { return rowCentreOffset() <= 2; })) << "offset " << rowCentreOffset();

    // A comp hidden by the search: nothing to scroll to.
    ImageEditorView& view = *window.workspace().editorView();
    // The test relies on the comp at index 5 not matching this query.
    view.updateState([](ImageEditorViewState& s) { s.layerCompSearchQuery = QStringLiteral("Comp 2"); });
    settle();
    // Read after the filter has settled, so a shift caused by the shorter list is not taken for a
    // scroll.
    const int before = area->verticalScrollBar()->value();
    selectLayerComp(model, model.document.get().layerComps.at(5).id);
    // A scroll that must not happen cannot be waited for, so a late one gets two rounds to show
    // itself.
    settle();
    settle();
    EXPECT_EQ(area->verticalScrollBar()->value(), before);
}

} // namespace
} // namespace nilt
