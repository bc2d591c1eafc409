#include "ui/app/NiltApplication.h"

#include "platform/MemoryHeadroom.h"
#include "ui/workspace/ImageEditorWindowMemoryShortage.h"

#include <QThread>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <array>

namespace nilt {

NiltApplication::NiltApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    heldBack_.reserve(windowsHeldBackAtOnce);
    retry_.setSingleShot(true);
    retry_.setInterval(paintRetryMs);
    connect(&retry_, &QTimer::timeout, this, [this] { askForHeldBackPaints(); });
}

bool NiltApplication::holdsBackPaint(QObject* receiver, QEvent* event)
{
    if (event->type() != QEvent::UpdateRequest || !(receiver->isWidgetType() || receiver->isWindowType())
        || MemoryHeadroom::has(paintRoomBytes))
        return false;
    const bool held = std::ranges::any_of(heldBack_, [receiver](const QPointer<QObject>& r) { return r == receiver; });
    if (!held) {
        // Past the room made ahead the paint goes on: a push that grew the
        // list would allocate with nothing to allocate from.
        if (heldBack_.size() >= windowsHeldBackAtOnce)
            return false;
        heldBack_.emplace_back(receiver);
    }
    if (!retry_.isActive())
        retry_.start();
    return true;
}

void NiltApplication::askForHeldBackPaints()
{
    // Asked again while there is still no room, they would only be held
    // back again; the asking itself allocates.
    if (!MemoryHeadroom::has(paintRoomBytes)) {
        retry_.start();
        return;
    }
    std::array<QPointer<QObject>, windowsHeldBackAtOnce> asking;
    std::copy(heldBack_.begin(), heldBack_.end(), asking.begin());
    heldBack_.clear();
    for (const QPointer<QObject>& receiver : asking) {
        if (!receiver)
            continue;
        // The window's repaint manager counts the request it sent as still
        // on its way, and sends no other: this one stands for it.
        if (auto* window = qobject_cast<QWindow*>(receiver.data()))
            window->requestUpdate();
        else
            QCoreApplication::postEvent(receiver, new QEvent(QEvent::UpdateRequest));
    }
}

bool NiltApplication::notify(QObject* receiver, QEvent* event)
{
    // Events of other threads' objects are their threads' own: no window
    // to tell there, and their work reports its own shortage.
    if (QThread::currentThread() != thread())
        return QApplication::notify(receiver, event);
    // A paint that could not even be held back (its guard refused memory)
    // goes on: dropped, the window would wait for it for good.
    try {
        if (holdsBackPaint(receiver, event))
            return true;
    } catch (...) {
        if (!OutOfMemory::is(std::current_exception()))
            throw;
    }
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
