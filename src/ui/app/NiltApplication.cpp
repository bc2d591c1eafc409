#include "ui/app/NiltApplication.h"

#include "ui/workspace/ImageEditorWindowMemoryShortage.h"

#include <QThread>

namespace nilt {

NiltApplication::NiltApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool NiltApplication::notify(QObject* receiver, QEvent* event)
{
    // Events of other threads' objects are their threads' own: no window
    // to tell there, and their work reports its own shortage.
    if (QThread::currentThread() != thread())
        return QApplication::notify(receiver, event);
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        if (!OutOfMemory::is(std::current_exception()))
            throw;
    }
    // Refused at once, the history whole: an event is not delivered again
    // (a button's click comes in its release, which ends its press; what
    // can be run again is caught nearer, as the menus', keys' and canvas's
    // commands are). Told in the active window, where the user acted: the
    // receiver may have gone while its event was handled (a window closed),
    // and holding a guard on every receiver of every event costs on each.
    ImageEditorMemoryShortage::report(ImageEditorWindowMemoryShortage::editorOf(nullptr));
    return true;
}

} // namespace nilt
