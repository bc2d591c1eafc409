#include "app/ImageEditorProjectFileOperations.h"
#include "automation/NiltAutomationExportRenderTool.h"
#include "editor/ImageEditorEdit.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "platform/L10n.h"
#include "project/ImageEditorProjectUnsavedChanges.h"
#include "support/EditorWindowFixture.h"
#include "support/EventLoopSupport.h"
#include "support/PictureLayerWindow.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/controls/ImageEditorColorPanel.h"
#include "ui/styles/ImageEditorLayerStylePresetManager.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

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

// Real mouse events on the canvas surface with no turn of the event loop
// between them, so that work running at the press cannot have landed by the
// release. Answers the status as the press left it, before the button went
// up.
QString dragOnTheCanvas(test::EditorWindowFixture& w, QPointF from, QPointF to)
{
    const auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPointF at) {
        QMouseEvent event(type, at, w.surface()->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(w.surface(), &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
    const QString pressed = w.model().workspace.statusText.get();
    for (int i = 1; i <= 4; ++i)
        send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, from + (to - from) * (i / 4.0));
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, to);
    return pressed;
}

// Told as text, so that a failure shows it.
std::string busyWith(const QString& running)
{
    return L10n::format(QStringLiteral("imageEditor.status.workBusy"), running).toStdString();
}

// A script's render works from its own copy of the document: the user's
// gestures and commands made while it runs are neither refused nor held
// back, each lands as one entry of the history, and the render still
// answers.
TEST(BusyInputGuardWindow, WhatTheUserDoesWhileAScriptsRenderRunsLandsInTheHistory)
{
    struct Case {
        const char* name;
        ImageEditorTool tool;
        const char* menuItem = nullptr; // instead of a drag with the tool
    };
    const Case cases[] = {
        {"brush", ImageEditorTool::brush},
        {"eraser", ImageEditorTool::eraser},
        {"rectangle", ImageEditorTool::rectangle},
        {"move", ImageEditorTool::move},
        {"desaturate from the menu", ImageEditorTool::brush, "imageEditor.action.desaturate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::PictureLayerWindow w(Qt::red);
        w.model().tool.selectedTool = c.tool;
        settle();
        const std::size_t entries = w.model().document.get().history.size();

        std::optional<NiltAutomationResult<NiltJSONValue>> answer;
        exportRenderDeferredTool({{QStringLiteral("format"), QStringLiteral("png")}}, w.model(),
                                 [&answer](NiltAutomationResult<NiltJSONValue> result) { answer = std::move(result); });
        ASSERT_TRUE(ImageEditorBackgroundWork::isRunningWorkThatMustLand(w.model()));
        const QString rendering = w.model().workspace.statusText.get();

        if (c.menuItem) {
            w.menuItem(c.menuItem)->trigger();
            EXPECT_NE(w.model().workspace.statusText.get().toStdString(), busyWith(rendering));
        } else {
            EXPECT_NE(dragOnTheCanvas(w, w.at(120, 90), w.at(260, 180)).toStdString(), busyWith(rendering));
        }
        EXPECT_FALSE(answer) << "the render was still under way";

        ASSERT_TRUE(test::waitUntil([&] { return answer && !ImageEditorBackgroundWork::isRunning(w.model()); }));
        EXPECT_TRUE(answer->has_value());
        EXPECT_EQ(w.model().document.get().history.size(), entries + 1);
        EXPECT_NE(w.model().workspace.statusText.get().toStdString(), busyWith(rendering));
    }
}

// Work that will edit the document holds it still: a stroke begun while it
// runs is refused at its press, the status saying so before the button goes
// up, and leaves the history as it was; once the work has landed the same
// stroke lands.
TEST(BusyInputGuardWindow, AStrokeWhileWorkThatEditsRunsIsRefusedAtItsPressAndSaysSo)
{
    test::PictureLayerWindow w;
    w.model().tool.selectedTool = ImageEditorTool::brush;
    settle();
    auto gate = std::make_shared<QSemaphore>();
    const std::shared_ptr<void> release(nullptr, [gate](void*) { gate->release(); });
    const QString running = QStringLiteral("Working…");
    ASSERT_TRUE(ImageEditorBackgroundWork::start(w.model(), running, [gate] {
        gate->acquire();
        return ImageEditorBackgroundWork::Finish{};
    }));
    const ImageEditorDocument before = w.model().document.get();

    EXPECT_EQ(dragOnTheCanvas(w, w.at(120, 90), w.at(260, 180)).toStdString(), busyWith(running));
    settle();
    EXPECT_EQ(w.model().document.get(), before);

    gate->release();
    ASSERT_TRUE(test::waitUntil([&] { return !ImageEditorBackgroundWork::isRunning(w.model()); }));
    dragOnTheCanvas(w, w.at(120, 90), w.at(260, 180));
    ASSERT_TRUE(test::waitUntil([&] { return !ImageEditorBackgroundWork::isRunning(w.model()); }));
    EXPECT_EQ(w.model().document.get().history.size(), before.history.size() + 1);
}

// A stroke made while a save writes the file lands at once; the save's
// baseline is what it wrote, so once it lands the window counts as edited
// since the save, and taking the stroke back makes it the saved state again.
TEST(BusyInputGuardWindow, AStrokeMadeWhileASaveWritesLeavesTheDocumentEditedSinceTheSave)
{
    test::PictureLayerWindow w;
    w.model().tool.selectedTool = ImageEditorTool::brush;
    settle();
    QTemporaryDir folder;
    const QUrl url = QUrl::fromLocalFile(folder.filePath(QStringLiteral("held.niltproject")));
    auto gate = std::make_shared<QSemaphore>();
    const std::shared_ptr<void> release(nullptr, [gate](void*) { gate->release(); });
    const auto heldWriter = [gate](const QByteArray& data, const QUrl& to) -> std::expected<void, QString> {
        gate->acquire();
        QFile file(to.toLocalFile());
        if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
            return std::unexpected(file.errorString());
        return {};
    };
    std::optional<bool> saved;
    writeProject(
        w.model(), url, heldWriter, [](const QUrl&) {}, [&saved](bool succeeded) { saved = succeeded; });
    ASSERT_TRUE(ImageEditorBackgroundWork::isRunningWorkThatMustLand(w.model()));
    const std::size_t entries = w.model().document.get().history.size();

    dragOnTheCanvas(w, w.at(120, 90), w.at(260, 180));
    ASSERT_TRUE(test::waitUntil([&] { return w.model().document.get().history.size() == entries + 1; }))
        << "the stroke lands while the save still writes";
    EXPECT_FALSE(saved);

    gate->release();
    ASSERT_TRUE(test::waitUntil([&] { return saved.has_value(); }));
    EXPECT_TRUE(*saved);
    EXPECT_EQ(w.model().documentLevel.currentProjectURL.get(), std::optional<QUrl>(url));
    EXPECT_TRUE(hasUnsavedChanges(w.model()));
    w.model().undo();
    ASSERT_TRUE(test::waitUntil([&] { return !ImageEditorBackgroundWork::isRunning(w.model()); }));
    EXPECT_FALSE(hasUnsavedChanges(w.model()));
}

} // namespace
} // namespace nilt
