#include "ui/workspace/ImageEditorWindowMemoryShortage.h"

#include "platform/MemoryHeadroom.h"
#include "ui/workspace/ImageEditorView.h"

#include <QApplication>
#include <QObject>
#include <QWidget>

#include <new>

namespace nilt::ImageEditorWindowMemoryShortage {

namespace {

ImageEditorView* viewUnder(const QObject* root)
{
    if (!root)
        return nullptr;
    if (auto* view = qobject_cast<ImageEditorView*>(const_cast<QObject*>(root)))
        return view;
    return root->findChild<ImageEditorView*>();
}

} // namespace

ImageEditorViewModel* editorOf(const QObject* where)
{
    // Up to the outermost owner: a popup menu's parent is its menu bar, a
    // floating panel's the window it came from.
    const QObject* root = where;
    while (root && root->parent())
        root = root->parent();
    ImageEditorView* view = viewUnder(root);
    if (!view)
        view = viewUnder(QApplication::activeWindow());
    return view ? &view->viewModel() : nullptr;
}

void requireRoomForAWindow(std::size_t besideIt)
{
    if (!MemoryHeadroom::has(windowRoomBytes + besideIt))
        throw std::bad_alloc();
}

bool hasRoomForAnIdleStep() noexcept { return MemoryHeadroom::has(idleStepRoomBytes); }

} // namespace nilt::ImageEditorWindowMemoryShortage
