#pragma once

#include "LargeCanvasWindow.h"
#include "NamedActionTurns.h"

#include "editor/work/ImageEditorBackgroundWork.h"

#include <QAbstractEventDispatcher>
#include <QAction>

#include <cstdio>
#include <string>

namespace nilt::bench {

// Named actions in the large-canvas window, each timed with the turns after
// it until idle and until any work it left to a worker has landed. `Window`
// says how an action id is triggered (its `triggered(const char*)`).
template <typename Window>
struct LargeCanvasActions : LargeCanvasWindow, NamedActionTurns {
    using LargeCanvasWindow::LargeCanvasWindow;

    // Turns the event loop at least once and for `forMs`, and gives the
    // longest turn, each turn begun as the application's own loop begins
    // it: saying it is about to wait, whatever is queued. Work left for the
    // loop's idle moments (a panel's parts made one a turn) then runs and is
    // timed here, as it runs under a user.
    static EventLoopTurn longestTurnFor(int forMs)
    {
        EventLoopTurn longest;
        QElapsedTimer idle;
        idle.start();
        do {
            longest.take(tracedTurn([] {
                if (QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance())
                    emit loop->aboutToBlock();
                QApplication::processEvents(QEventLoop::AllEvents);
            }));
        } while (idle.elapsed() < forMs);
        return longest;
    }

    // The window's action of that object name, run as its shortcut runs it.
    void triggered(const char* id)
    {
        QAction* action = window.findChild<QAction*>(QString::fromLatin1(id));
        if (!action) {
            failure = std::string("no action ") + id;
            return;
        }
        action->trigger();
    }

    // Times `work` and the turns after it until idle under `name`; a step of
    // a drag is followed by one frame, as the next step comes soon. Traced,
    // the name comes before the turns it prints.
    template <typename Work>
    void act(const std::string& name, const Work& work, int idleMs = 400)
    {
        if (qEnvironmentVariableIsSet("NILT_BENCH_TRACE_TURNS_MS"))
            std::fprintf(stderr, "action %s\n", name.c_str());
        EventLoopTurn turn = tracedTurn(work);
        turn.take(longestTurnFor(idleMs));
        // Work left to a worker counts until it lands, its landing too.
        while (ImageEditorBackgroundWork::isRunning(model))
            turn.take(longestTurnFor(20));
        longest[name].take(turn);
    }
    template <typename Work>
    void actUndoRedo(const std::string& name, const Work& work)
    {
        Window& self = static_cast<Window&>(*this);
        act(name, work);
        act(name + "_undo", [&] { self.triggered("imageEditor.action.undo"); });
        act(name + "_redo", [&] { self.triggered("imageEditor.action.redo"); });
    }
    // A press at `from`, `steps` moves along to `to`, each a turn of its own
    // with a frame after it, and the release, all under `name`; the release
    // and what follows it until idle is the action `name` takes its undo and
    // redo from when `undoable`.
    void drag(const std::string& name, QPointF from, QPointF to, int steps, bool undoable)
    {
        act(
            name, [&] { send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from); }, 0);
        for (int i = 1; i <= steps; ++i)
            act(
                name,
                [&] {
                    send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, from + (to - from) * (double(i) / steps));
                },
                0);
        const auto release = [&] { send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, to); };
        if (undoable)
            actUndoRedo(name, release);
        else
            act(name, release);
    }
    void useTool(ImageEditorTool tool)
    {
        model.tool.selectedTool = tool;
        settle(100);
    }
    // The turns for `ms`, and until work left to a worker (an undo's
    // bitmaps) has landed.
    void settle(int ms = 200) const
    {
        longestTurnFor(ms);
        while (ImageEditorBackgroundWork::isRunning(model))
            longestTurnFor(20);
    }
    const ImageEditorDocument& document() const { return model.document.get(); }
    std::size_t undoSteps() const { return model.undoStack.size(); }
};

} // namespace nilt::bench
