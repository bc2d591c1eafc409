// Commands that open a part of the right dock bring it into view: its first
// control and its Apply row inside the dock's visible band, once the dock's
// layouts have settled.
#include "support/EditorWindowFixture.h"
#include "support/EventLoopSupport.h"
#include "support/IdleLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "adjustments/ImageEditorAdjustmentSelection.h"
#include "document/ImageEditorLayer.h"
#include "editor/ImageEditorViewModel.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/inspector/ImageEditorPropertiesInspector.h"
#include "ui/assembly/ImageEditorRightDockColumn.h"
#include "ui/assembly/ImageEditorRootLayout.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QAction>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <functional>

namespace nilt {
namespace {

using RevealedInspectorSection = ImageEditorPropertiesInspector::Section;

// A photo-sized picture selected, the layers section open above the others.
struct DockRevealWindow : test::EditorWindowFixture {
    DockRevealWindow() : EditorWindowFixture(docked())
    {
        QImage bitmap(4000, 2667, workingFormat);
        bitmap.fill(QColor(40, 60, 120));
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Photo"), QSizeF(4000, 2667));
        layer.image = PlatformImage(QSizeF(4000, 2667), bitmap);
        model().document.modify([&](ImageEditorDocument& document) {
            document.layers.push_back(layer);
            document.selectedLayerID = layer.id;
            document.selectedLayerIDs = {layer.id};
        });
        model().undoStack.clear();
        test::settle();
    }
    QScrollArea* dock() const { return view().rootLayout()->rightDock(); }
    ImageEditorRightDockColumn* column() const { return view().rootLayout()->rightDockColumn(); }
    QWidget* named(const QString& name) const { return column()->findChild<QWidget*>(name); }
    // The widget's rows from `first`'s top to `last`'s bottom lie inside the
    // dock's visible band.
    bool inView(QWidget* first, QWidget* last) const
    {
        if (!first || !last || !first->isVisible() || !last->isVisible())
            return false;
        QWidget* viewport = dock()->viewport();
        const int top = first->mapTo(viewport, QPoint()).y();
        const int bottom = last->mapTo(viewport, QPoint(0, last->height())).y();
        return top >= 0 && bottom <= viewport->height();
    }
};

TEST(ImageEditorRightDockColumnWindow, CommandsBringTheirSectionIntoViewDownToItsApplyRow)
{
    DockRevealWindow f;
    const auto adjustmentPicker = [&] { return f.named(QStringLiteral("image-editor-inspector-adjustment-picker")); };
    const auto adjustmentApply = [&] {
        return f.named(QStringLiteral("image-editor-inspector-command-imageEditor.action.applyAdjustment"));
    };
    const auto filterPicker = [&] { return f.named(QStringLiteral("image-editor-filter-picker")); };
    const auto filterApply = [&] { return f.named(QStringLiteral("image-editor-filter-apply")); };
    const auto styleFrame = [&] {
        return f.column()->propertiesInspector()->sectionFrame(RevealedInspectorSection::layerStyle);
    };
    const struct {
        QString action;
        std::function<QWidget*()> first;
        std::function<QWidget*()> last;
    } cases[] = {
        {adjustmentTitleKey(ImageEditorAdjustment::levels), adjustmentPicker, adjustmentApply}, // Ctrl+L's item
        {QStringLiteral("imageEditor.filter.gaussianBlur"), filterPicker, filterApply},
        // The style section is taller than the dock: its head shows.
        {QStringLiteral("imageEditor.action.layerStyleBlendingOptions"), styleFrame, nullptr},
        // An effect added from the menu opens its own part.
        {QStringLiteral("imageEditor.action.layerShadow"),
         [&] { return f.column()->propertiesInspector()->sectionFrame(RevealedInspectorSection::dropShadow); },
         nullptr},
    };
    for (const QSize size : {QSize(1280, 800), QSize(1160, 739)}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.action.toStdString() + " at " + std::to_string(size.width()));
            f.view().updateState([](ImageEditorViewState& state) {
                state.isLayersDockExpanded = true;
                state.isPropertiesDockExpanded = false;
                state.isFiltersDockExpanded = false;
            });
            // Without effects, so that each command adds its own.
            f.model().document.modify(
                [](ImageEditorDocument& document) { document.layers.editBack().style = ImageEditorLayerStyle(); });
            f.window->resize(size);
            test::settle();
            f.dock()->verticalScrollBar()->setValue(0);
            test::settle();
            QAction* action = f.window->findChild<QAction*>(c.action);
            ASSERT_NE(action, nullptr);
            action->trigger();
            // Once every lazily made part of the dock is in and laid out (the
            // inspector's, while it shows).
            ASSERT_TRUE(test::waitIdleUntil([&] {
                ImageEditorPropertiesInspector* inspector = f.column()->propertiesInspector();
                return (!inspector->isVisible() || inspector->sectionsToOpen() == 0) && c.first()
                       && c.first()->isVisible();
            }));
            test::settle();
            QWidget* first = c.first();
            QWidget* last = c.last ? c.last() : nullptr;
            const int top = first->mapTo(f.dock()->viewport(), QPoint()).y();
            if (!last) {
                // A part taller than the dock: its head in the upper half.
                EXPECT_TRUE(top >= 0 && top < f.dock()->viewport()->height() / 2) << "top at " << top;
                continue;
            }
            EXPECT_TRUE(f.inView(first, last))
                << "first at " << top << ", last at " << last->mapTo(f.dock()->viewport(), QPoint()).y() << " of "
                << f.dock()->viewport()->height() << " scroll " << f.dock()->verticalScrollBar()->value() << "/"
                << f.dock()->verticalScrollBar()->maximum();
        }
    }
}

} // namespace
} // namespace nilt
