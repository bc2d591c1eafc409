// The parts of the layers panel hidden at start (the Channels, Comps and
// Paths tabs, the Advanced controls) through a real editor window: none is
// made before it first shows, and each works once it does.
#include "support/EditorWindowFixture.h"
#include "support/EventLoopSupport.h"

#include "layers/LayerStack.h"

#include "editor/ImageEditorViewModel.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/controls/ImageEditorLayerPropertySlider.h"
#include "ui/panels/channels/ImageEditorChannelsPanel.h"
#include "ui/panels/layers/ImageEditorLayerAdvancedControls.h"
#include "ui/panels/layers/ImageEditorLayersPanel.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

namespace nilt {
namespace {

using test::settle;

// Opens a full editor window and counts the widgets inside the hidden parts before and after real
// mouse clicks show them. The order matters: the emptiness checks must come before the first
// click, since showing a part builds it for good. Each part is then hidden and shown again to
// check that the first build is reused.
TEST(LayersPanelHiddenPartsWindow, HiddenTabsAndTheAdvancedControlsAreMadeWhenFirstShown)
{
    test::EditorWindowFixture f({.size = QSize(1400, 1000), .waitForRightDock = true});
    ImageEditorLayersPanel* panel = nullptr;
    // The panel may not exist yet, so the search is repeated while events run, and the pointer is
    // kept from the successful try.
    ASSERT_TRUE(test::waitUntil([&] {
        panel = f.window->findChild<ImageEditorLayersPanel*>(QStringLiteral("image-editor-layers-panel"));
        return panel != nullptr;
    }));
    test::LayerStack stack;
    stack.add("Only");
    ImageEditorDocument document = f.model().document.get();
    document.layers = stack.layers;
    document.selectedLayerIDs = stack.ids({"Only"});
    document.selectedLayerID = stack.id("Only");
    f.model().document = std::move(document);
    settle();

    // Counts everything below a tab's page. The page widget itself must already exist, as the
    // result of the search is used without a null check; only its content is made late.
    const auto madeInPage = [&](const char* tab) {
        return f.window->findChild<QWidget*>(QStringLiteral("image-editor-layer-panel-content-") + QLatin1String(tab))
            ->findChildren<QWidget*>()
            .size();
    };
    auto* controls = panel->findChild<ImageEditorLayerAdvancedControls*>();
    ASSERT_NE(controls, nullptr);
    for (const char* tab : {"channels", "comps", "paths"})
        EXPECT_EQ(madeInPage(tab), 0) << tab;
    // The header is there from the start, but the scroll area below it holds no widget yet.
    EXPECT_EQ(controls->viewport()->widget(), nullptr);
    EXPECT_TRUE(controls->sliders().empty());

    // Shown, each works as it always has, and is made once.
    QTest::mouseClick(panel->tabButton(ImageEditorLayerPanelTab::channels), Qt::LeftButton);
    settle();
    auto* channels = f.window->findChild<ImageEditorChannelsPanel*>(QStringLiteral("image-editor-channels-panel"));
    ASSERT_NE(channels, nullptr);
    EXPECT_TRUE(channels->isVisible());
    EXPECT_TRUE(f.window->findChild<QWidget*>(QStringLiteral("image-editor-channels-row-composite"))->isVisible());
    // Opening Channels must not build the other hidden tabs along with it.
    EXPECT_EQ(madeInPage("comps"), 0);
    QTest::mouseClick(panel->tabButton(ImageEditorLayerPanelTab::layers), Qt::LeftButton);
    QTest::mouseClick(panel->tabButton(ImageEditorLayerPanelTab::channels), Qt::LeftButton);
    settle();
    // Leaving the tab and coming back finds the same panel; building on every visit would leave
    // two here.
    EXPECT_EQ(f.window->findChildren<ImageEditorChannelsPanel*>().size(), 1);
    // The Advanced header sits on the Layers tab, so that tab must be in front before the header
    // can be clicked.
    QTest::mouseClick(panel->tabButton(ImageEditorLayerPanelTab::layers), Qt::LeftButton);
    settle();

    QTest::mouseClick(controls->header(), Qt::LeftButton);
    settle();
    ASSERT_TRUE(controls->viewport()->isVisible());
    // Kept to compare with the widget found after closing and reopening.
    const QWidget* content = controls->viewport()->widget();
    ASSERT_NE(content, nullptr);
    EXPECT_TRUE(content->isVisible());
    EXPECT_EQ(controls->sliders().size(), 8u);
    EXPECT_EQ(controls->blendModePicker()->count(), 27);
    // The layer was selected long before this label was made, so the controls must read the
    // current state when built and not wait for the next change.
    EXPECT_EQ(controls->findChild<QLabel*>(QStringLiteral("image-editor-layer-opacity-value"))->text(),
              QStringLiteral("100%"));
    QTest::mouseClick(controls->header(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(controls->viewport()->isVisible());
    QTest::mouseClick(controls->header(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(controls->viewport()->isVisible());
    // The same pointer shows that closing only hides the content and reopening does not rebuild
    // it.
    EXPECT_EQ(controls->viewport()->widget(), content);
}

} // namespace
} // namespace nilt
