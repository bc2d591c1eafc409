// Commands that hand the user on to the Properties panel open it there.
#include "support/EventLoopSupport.h"
#include "support/RightDockBuilt.h"
#include "support/ViewModelTestSupport.h"

#include "adjustments/ImageEditorAdjustmentSelection.h"
#include "editor/ImageEditorViewModel.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/assembly/ImageEditorRightDockColumn.h"
#include "ui/assembly/ImageEditorRootLayout.h"
#include "ui/inspector/ImageEditorPropertiesInspector.h"
#include "ui/workspace/ImageEditorView.h"

#include <QAction>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <memory>

namespace nilt {
namespace {

using Section = ImageEditorPropertiesInspector::Section;

TEST(PropertiesReveal, LevelsAndBlendingOptionsOpenThePanelAtTheirSection)
{
    // The unique_ptr owns the window, so deletion on close is turned off: a close that also
    // deleted it would end in a double delete.
    auto window = std::make_unique<NiltEditorWindow>(test::testDefaults());
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->resize(1280, 720);
    window->show();
    ImageEditorView& view = *window->workspace().editorView();
    // The dock, its column and the inspector are looked up once below and kept as pointers, so the
    // right dock has to be built first.
    ASSERT_TRUE(test::waitUntil([&] { return test::isRightDockBuilt(view); }));
    // Properties starts collapsed, so only the command can open it, and the two other panels start
    // expanded beside it.
    view.updateState([](ImageEditorViewState& state) {
        state.isPropertiesDockExpanded = false;
        state.isLayersDockExpanded = true;
        state.isHistoryDockExpanded = true;
    });
    test::settle();
    QScrollArea* dock = view.rootLayout()->rightDock();
    ImageEditorPropertiesInspector* inspector = view.rootLayout()->rightDockColumn()->propertiesInspector();
    ASSERT_TRUE(dock && inspector);
    // In sight: the part's top in the upper half of the dock's visible band
    // (the adjustment's part starts at its picker, under the transform).
    const auto inSight = [&](Section section) {
        QWidget* part = section == Section::adjustment
                            ? inspector->findChild<QWidget*>(QStringLiteral("image-editor-inspector-adjustment-picker"))
                            : inspector->sectionFrame(section);
        // A part not yet made or still hidden counts as out of sight, so the wait below keeps
        // polling.
        if (!part || !part->isVisible())
            return false;
        // Measured from the viewport's top edge, so the scroll position counts: in a viewport 600
        // high, tops from 0 to 299 pass, while -1 (scrolled past) and 300 fail.
        const int top = part->mapTo(dock->viewport(), QPoint()).y();
        return top >= 0 && top < dock->viewport()->height() / 2;
    };

    const struct {
        const char* action;
        Section section;
    } cases[] = {
        {nullptr, Section::adjustment}, // Ctrl+L's item
        {"imageEditor.action.layerStyleBlendingOptions", Section::layerStyle},
    };
    for (const auto& c : cases) {
        // The case before leaves the panel open and perhaps scrolled; without collapsing it and
        // going back to the top, the next could pass on that leftover state.
        view.updateState([](ImageEditorViewState& state) { state.isPropertiesDockExpanded = false; });
        dock->verticalScrollBar()->setValue(0);
        test::settle();
        const QString id = c.action ? QString::fromLatin1(c.action) : adjustmentTitleKey(ImageEditorAdjustment::levels);
        QAction* action = window->findChild<QAction*>(id);
        ASSERT_NE(action, nullptr) << id.toStdString();
        action->trigger();
        ASSERT_TRUE(test::waitUntil([&] { return view.state().isPropertiesDockExpanded && inSight(c.section); }))
            << id.toStdString();
    }
}

} // namespace
} // namespace nilt
