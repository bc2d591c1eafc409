// The selection section of a whole editor window's Properties panel as a
// selection comes and goes: how often the panel is laid out for it.
#include "support/EditorViewFixture.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "selection/ImageEditorSelectionOperations.h"
#include "selection/ImageEditorWholeSelectionCommands.h"
#include "ui/inspector/ImageEditorPropertiesInspector.h"

#include <QEvent>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace nilt {
namespace {

// Counts the resizes a widget is sent.
class ResizeCounter : public QObject {
public:
    explicit ResizeCounter(QWidget& widget) { widget.installEventFilter(this); }
    int resizes = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) {
            ++resizes;
        }
        return QObject::eventFilter(watched, event);
    }
};

class SelectionSectionWindow : public ::testing::Test, public test::EditorViewFixture {
protected:
    SelectionSectionWindow()
    {
        ImageEditorLayer paint = ImageEditorLayer::make(QStringLiteral("Paint"), QSizeF(400, 300));
        paint.image = test::ViewModelFixture::image(400, 300, Qt::red);
        addLayer(paint);
        open();
        settle();
    }
    static void settle()
    {
        test::settlePublishedChanges();
        test::settlePublishedChanges();
    }
};

TEST_F(SelectionSectionWindow, ASelectionThatComesOrGoesLaysThePanelOutOnce)
{
    auto* section = find<QWidget>("image-editor-inspector-selection-and-fill");
    ASSERT_TRUE(section && section->isVisible());
    const auto settleHeight = [section] {
        int stableTurns = 0;
        int lastHeight = -1;
        return test::waitUntil([&] {
            settle();
            stableTurns = section->height() == std::exchange(lastHeight, section->height()) ? stableTurns + 1 : 0;
            return stableTurns >= 5;
        });
    };
    ASSERT_TRUE(settleHeight());
    const struct {
        const char* name;
        std::function<void()> action;
    } actions[] = {
        {"Select All", [&] { selectAll(*viewModel); }},
        {"Deselect", [&] { clearSelection(*viewModel); }},
        {"Select All again", [&] { selectAll(*viewModel); }},
    };
    for (const auto& a : actions) {
        const int heightBefore = section->height();
        ResizeCounter counter(*section);
        // Connected after the window's own refresh, so it runs after it.
        int inRefresh = -1;
        const QMetaObject::Connection seen = QObject::connect(viewModel.get(), &ObservableObject::groupsChanged, [&] {
            if (inRefresh < 0)
                inRefresh = counter.resizes;
        });
        a.action();
        settle();
        QObject::disconnect(seen);
        // A dozen buttons come or go with the selection: each shown laid the
        // panel out again in the turn of the refresh, resizing the section
        // as its rows grew.
        EXPECT_LE(inRefresh, 1) << a.name;
        // The dock's scroll area gives the panel its new height in the
        // turns after; the next action starts from the settled one.
        EXPECT_TRUE(settleHeight()) << a.name;
        EXPECT_NE(section->height(), heightBefore) << a.name;
    }
}

} // namespace
} // namespace nilt
