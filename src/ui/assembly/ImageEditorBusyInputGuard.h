#pragma once

#include <QObject>

class QWidget;

namespace nilt {

class ImageEditorView;

// While long work that edits runs off the main thread the document is held
// still: a press, key, wheel turn or drop aimed anywhere inside the editor
// view, or at a sheet or alert on its window or a menu it popped up, is
// refused as it is made, before a drag begins, with the status saying what
// runs. Hovering, repainting and the window's menus go on. Work that only
// reads (an export, a save, a script's render) refuses nothing: it works
// from its own copy of the document.
class ImageEditorBusyInputGuard : public QObject {
public:
    explicit ImageEditorBusyInputGuard(ImageEditorView& view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] bool belongsToView(const QWidget* widget) const;

    ImageEditorView& view_;
};

} // namespace nilt
