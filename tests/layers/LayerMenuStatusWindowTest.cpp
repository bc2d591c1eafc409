// Every Layer menu command through a real editor window: one that changes
// the document says what it did in the status line.
#include "support/EditorWindowFixture.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "platform/L10n.h"
#include "platform/WorkingFormat.h"
#include "ui/app/NiltEditorWindow.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>

namespace nilt {
namespace {

using test::settle;

ImageEditorLayer pictureLayer(const char* name, QSize size, QRect rect, QColor color)
{
    QImage bitmap(size, workingFormat);
    bitmap.fill(Qt::transparent);
    QPainter(&bitmap).fillRect(rect, color);
    ImageEditorLayer layer = ImageEditorLayer::make(QString::fromLatin1(name), QSizeF(size));
    layer.image = PlatformImage(bitmap);
    return layer;
}

void collect(QMenu* menu, QStringList& names, QStringList& seen)
{
    emit menu->aboutToShow();
    settle();
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        if (QMenu* sub = action->menu()) {
            if (!seen.contains(sub->objectName())) {
                seen << sub->objectName();
                collect(sub, names, seen);
            }
            continue;
        }
        if (!action->objectName().isEmpty() && !names.contains(action->objectName()))
            names << action->objectName();
    }
    emit menu->aboutToHide();
}

// Every command of the Layer menu and its Layer Style submenu, chosen on a
// document of two pictures with one and then both selected, and with the
// upper one masked, styled and clipped to the hidden lower: each one that
// changes the document says so in a text of its own, not the ready text of
// the history entry nor the text left from before; none ends in the
// generic failure.
TEST(LayerMenuStatusWindow, EveryCommandThatChangesALayerSaysWhatItDid)
{
    test::EditorWindowFixture w({.focus = test::EditorWindowFixture::Focus::nothing});
    ImageEditorDocument document = w.model().document.get();
    const QSize size = document.canvasSize.toSize();
    document.layers.resize(1);
    document.layers.push_back(pictureLayer("Red", size, QRect(10, 10, 200, 150), QColor(255, 0, 0)));
    document.layers.push_back(pictureLayer("Blue", size, QRect(100, 50, 300, 60), QColor(0, 0, 255, 140)));
    document.selectedLayerID = document.layers.back().id;
    ImageEditorDocument both = document;
    document.selectedLayerIDs = {document.layers.back().id};
    both.selectedLayerIDs = {both.layers[1].id, both.layers[2].id};
    // The mask, effect, clipping and visibility commands need their like.
    ImageEditorDocument dressed = document;
    {
        QImage white(size, workingFormat);
        white.fill(Qt::white);
        ImageEditorLayer& blue = dressed.layers.edit(2);
        blue.setMask(PlatformImage(white));
        blue.style.edit().shadowEnabled = true;
        blue.isClippingMask = true;
        dressed.layers.edit(1).isVisible = false;
    }
    // A command that opens a window gets it closed: what it changes is
    // not this test's business.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    closer.start(50);

    QMenu* layerMenu = w.window->findChild<QMenu*>(QStringLiteral("imageEditor.menu.layer"));
    ASSERT_TRUE(layerMenu);
    QStringList names, seen;
    collect(layerMenu, names, seen);
    ASSERT_GT(names.size(), 100);
    const QString ready = L10n::format(QStringLiteral("imageEditor.status.ready"), w.model().canvasSizeText(),
                                       w.model().zoomPercentText());
    const QString failed = L10n::string(QStringLiteral("imageEditor.status.operationFailed"));
    const QString stale = QStringLiteral("stale");
    int changing = 0;
    const std::pair<const ImageEditorDocument*, const char*> starts[] = {
        {&document, "one layer"}, {&both, "two layers"}, {&dressed, "a masked, styled, clipped layer"}};
    for (const auto& [start, what] : starts) {
        for (const QString& name : names) {
            SCOPED_TRACE(name.toStdString() + ", " + what);
            w.model().document = *start;
            w.model().undoStack.clear();
            w.model().workspace.statusText = stale;
            settle();
            // The menu bar's menu fills its submenus and their items' state
            // as it opens.
            emit layerMenu->aboutToShow();
            for (QMenu* sub : layerMenu->findChildren<QMenu*>())
                emit sub->aboutToShow();
            settle();
            QAction* action = w.window->findChild<QAction*>(name);
            const bool enabled = action && action->isEnabled();
            if (enabled)
                action->trigger();
            emit layerMenu->aboutToHide();
            settle();
            if (!enabled)
                continue;
            EXPECT_TRUE(test::waitUntil([&] { return !ImageEditorBackgroundWork::isRunning(w.model()); }));
            const QString status = w.model().workspace.statusText.get();
            EXPECT_NE(status.toStdString(), failed.toStdString());
            if (!w.model().undoStack.empty()) {
                ++changing;
                EXPECT_NE(status.toStdString(), stale.toStdString());
                EXPECT_NE(status.toStdString(), ready.toStdString());
                EXPECT_FALSE(status.isEmpty());
            }
            // Whatever a command opened in the window is closed again.
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w.window.get(),
                                Qt::Key_Escape);
            settle();
        }
    }
    EXPECT_GT(changing, 60);
}

} // namespace
} // namespace nilt
