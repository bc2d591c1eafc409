#include "editor/ImageEditorEdit.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "platform/L10n.h"
#include "support/EditorWindowFixture.h"
#include "support/EventLoopSupport.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/controls/ImageEditorColorPanel.h"
#include "ui/styles/ImageEditorLayerStylePresetManager.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSemaphore>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace nilt {
namespace {

using test::settle;

// The visible one: rebuilt rows linger until deleted.
QPushButton* shownBusyGuardButton(QWidget* root, const QString& name)
{
    for (QPushButton* button : root->findChildren<QPushButton*>(name))
        if (button->isVisible())
            return button;
    return nullptr;
}

// A sheet open on the editor window edits its document as the view does:
// while long work runs, its edit is refused with the status saying what
// runs, rather than landing beside the work and having its finished result
// thrown away. Once the work has landed, the same click lands.
TEST(BusyInputGuardWindow, ASheetsEditWaitsForTheRunningWorkAndSaysSo)
{
    test::EditorWindowFixture w;
    ASSERT_TRUE(ImageEditorBackgroundWork::runsInBackground(w.model()));
    w.menuItem("imageEditor.action.layerStylePresetManage")->trigger();
    QWidget* manager = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        manager = w.window->findChild<ImageEditorLayerStylePresetManager*>();
        return manager && manager->isVisible();
    }));
    ASSERT_NE(manager->window(), w.window.get()) << "a sheet of its own";
    // Found afresh for each click: the sheet rebuilds its rows as the
    // document changes.
    const auto apply = [manager] {
        QPushButton* button = nullptr;
        test::waitUntil([&] {
            return (button = shownBusyGuardButton(manager, QStringLiteral("image-editor-layer-style-preset-apply")));
        });
        return QPointer<QPushButton>(button);
    };
    ASSERT_TRUE(apply() && apply()->isEnabled());

    // Work the window left to a worker (a script's, say), held until the
    // test lets it go; its step renames the selected layer.
    auto gate = std::make_shared<QSemaphore>();
    const std::shared_ptr<void> release(nullptr, [gate](void*) { gate->release(); });
    const QString running = QStringLiteral("Working…");
    const QString worked = QStringLiteral("Worked");
    ASSERT_TRUE(ImageEditorBackgroundWork::start(w.model(), running, [gate, worked] {
        gate->acquire();
        return ImageEditorBackgroundWork::Finish([worked](ImageEditorViewModel& viewModel) {
            ImageEditorEdit edit(viewModel);
            edit.document().layers.editBack().name = worked;
            edit.commit(worked);
        });
    }));
    const ImageEditorDocument before = w.model().document.get();

    QTest::mouseClick(apply(), Qt::LeftButton);
    settle();
    EXPECT_EQ(w.model().workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.workBusy"), running));
    EXPECT_EQ(w.model().document.get(), before);

    gate->release();
    ASSERT_TRUE(test::waitUntil([&] { return !ImageEditorBackgroundWork::isRunning(w.model()); }));
    EXPECT_NE(w.model().workspace.statusText.get(), L10n::string(QStringLiteral("imageEditor.status.workDiscarded")));
    EXPECT_EQ(w.model().document.get().layers.back().name, worked);
    ASSERT_FALSE(w.model().document.get().history.empty());
    EXPECT_EQ(w.model().document.get().history.back().title, worked);

    const std::size_t steps = w.model().document.get().history.size();
    QTest::mouseClick(apply(), Qt::LeftButton);
    settle();
    EXPECT_EQ(w.model().document.get().history.size(), steps + 1) << "the preset, once nothing runs";
}

// The application's colour panel picks for the well that opened it: while
// that well's window runs long work, a colour typed into the panel is
// refused as a press on the well would be.
TEST(BusyInputGuardWindow, TheColourPanelOfTheViewsWellWaitsForTheRunningWork)
{
    test::EditorWindowFixture w;
    w.model().colors.foregroundColor = RGBAColor{1, 0, 0, 1};
    settle();
    auto* well = w.window->findChild<QWidget*>(QStringLiteral("image-editor-foreground-color-well"));
    ASSERT_NE(well, nullptr);
    QTest::mouseClick(well, Qt::LeftButton);
    settle();
    ImageEditorColorPanel& panel = ImageEditorColorPanel::shared();
    ASSERT_TRUE(panel.isDialogMade() && panel.dialog()->isVisible());
    QLineEdit* hex = nullptr;
    for (QLineEdit* field : panel.dialog()->findChildren<QLineEdit*>())
        if (field->isVisible() && field->text().startsWith(QLatin1Char('#')))
            hex = field;
    ASSERT_NE(hex, nullptr);

    auto gate = std::make_shared<QSemaphore>();
    const std::shared_ptr<void> release(nullptr, [gate](void*) { gate->release(); });
    const QString running = QStringLiteral("Working…");
    ASSERT_TRUE(ImageEditorBackgroundWork::start(w.model(), running, [gate] {
        gate->acquire();
        return ImageEditorBackgroundWork::Finish{};
    }));
    hex->selectAll();
    QTest::keyClicks(hex, QStringLiteral("#00ff00"));
    settle();
    EXPECT_EQ(w.model().workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.workBusy"), running));
    EXPECT_EQ(w.model().colors.foregroundColor.get(), (RGBAColor{1, 0, 0, 1}));

    gate->release();
    ASSERT_TRUE(test::waitUntil([&] { return !ImageEditorBackgroundWork::isRunning(w.model()); }));
    panel.close();
    settle();
}

} // namespace
} // namespace nilt
