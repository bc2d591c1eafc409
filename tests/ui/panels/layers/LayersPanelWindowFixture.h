/*
 * Opens an editor window and gives layers panel tests a way to fill it, click in it and read back
 * the result. A test builds layers in the stack and calls install(), which copies them and a
 * selection into the document; until then the window does not show them. The click helpers find a
 * row's widgets by layer name and let events settle, after which the readers look at the live
 * document and the panel's list. Two free functions at the end prepare layers for the stack.
 */
#pragma once

#include "support/EditorWindowFixture.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "layers/LayerStack.h"

#include "editor/ImageEditorViewModel.h"
#include "input/ImageEditorLayerRowDropPolicy.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/panels/layers/ImageEditorLayerList.h"
#include "ui/panels/layers/ImageEditorLayersPanel.h"

#include <QTest>

namespace nilt::test {

// One shown editor window whose document holds a stack built by name.
struct LayersPanelWindowPanelFixture : EditorWindowFixture {
    LayerStack stack;

    LayersPanelWindowPanelFixture() : EditorWindowFixture({.size = QSize(1400, 1000), .waitForRightDock = true})
    {
        // list() uses the panel without a null check, so the constructor waits until it exists.
        // ASSERT cannot be used in a constructor, hence EXPECT.
        EXPECT_TRUE(waitUntil([this] { return panel(); }));
    }
    ImageEditorLayersPanel* panel() const
    {
        return window->findChild<ImageEditorLayersPanel*>(QStringLiteral("image-editor-layers-panel"));
    }
    ImageEditorLayerList& list() const { return *panel()->list(); }
    const ImageEditorDocumentLayers& layers() const { return model().document.get().layers; }
    const ImageEditorLayer& layer(const char* name) const
    {
        return LayerStack::find(layers(), QString::fromLatin1(name));
    }
    QStringList names() const { return LayerStack::names(layers()); }
    QStringList selectedNames() const { return LayerStack::names(layers(), model().document.get().selectedLayerIDs); }
    // The listed rows' names, top first.
    QStringList rowNames() const
    {
        QStringList result;
        // One id is looked up at a time, so the names keep the order of the rows.
        for (const QUuid& id : list().shownLayerIDs())
            result << LayerStack::names(layers(), {id});
        return result;
    }

    void install(const QStringList& selected = {})
    {
        ImageEditorDocument document = model().document.get();
        // Each call puts in the whole stack and so replaces edits that commands made in the
        // document. The last selected name becomes the primary layer.
        document.layers = stack.layers;
        document.selectedLayerIDs = stack.ids(selected);
        document.selectedLayerID = selected.isEmpty() ? std::nullopt : std::optional<QUuid>(stack.id(selected.back()));
        model().document = std::move(document);
        settle();
    }
    template <typename T = QWidget>
    T* part(const char* prefix, const char* name) const
    {
        const QString id =
            ImageEditorLayerRowDropPolicy::layerIDText(LayerStack::find(layers(), QString::fromLatin1(name)).id);
        // A row's widgets are named by a prefix and the layer's id, so the name is first turned
        // into an id through the live document.
        T* widget = window->findChild<T*>(QLatin1String(prefix) + id);
        EXPECT_NE(widget, nullptr) << prefix << name;
        return widget;
    }
    void click(QWidget* widget, Qt::KeyboardModifiers modifiers = Qt::NoModifier, QPoint at = QPoint()) const
    {
        ASSERT_NE(widget, nullptr);
        // A row scrolled out of view is brought in first, and the settle() lets the scrolling
        // finish before the click is sent.
        list().ensureWidgetVisible(widget);
        settle();
        // A null point means the centre. QPoint(0, 0) is null too, so the top left corner cannot
        // be asked for.
        QTest::mouseClick(widget, Qt::LeftButton, modifiers, at.isNull() ? widget->rect().center() : at);
        settle();
    }
    void clickRow(const char* name, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QWidget* content = part("image-editor-layer-content-", name);
        // The gap after the name: the body, not a control inside it.
        click(content, modifiers, QPoint(content->width() * 2 / 3, content->height() / 2));
    }
    size_t undoDepth() const { return model().undoStack.size(); }
    QString lastHistoryTitle() const { return model().document.get().history.back().title; }
};

inline ImageEditorLayer& filled(ImageEditorLayer& layer, QColor color)
{
    QImage bitmap(4, 4, QImage::Format_RGBA8888_Premultiplied);
    bitmap.fill(color);
    // The size given equals the bitmap's, 4 by 4. The layer passed in is returned, so the call can
    // wrap stack.add().
    layer.image = PlatformImage(QSizeF(4, 4), bitmap);
    return layer;
}

// Background, a group with a member, a hidden layer and a masked layer.
inline void buildMixedStack(LayerStack& stack)
{
    // Fills the stack alone; install() has to follow before the window shows these layers.
    stack.add("Background");
    stack.add("Member", "Folder");
    stack.group("Folder");
    stack.add("Hidden").isVisible = false;
    ImageEditorLayer& masked = stack.add("Masked");
    QImage mask(4, 4, QImage::Format_RGBA8888_Premultiplied);
    mask.fill(Qt::white);
    masked.setMask(PlatformImage(QSizeF(4, 4), mask));
}

} // namespace nilt::test
