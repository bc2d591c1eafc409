#pragma once

#include <QString>

#include <functional>

namespace nilt {

class ImageEditorViewModel;

// Long work on one document (a filter over a large layer) run off the main
// thread, so that its window keeps drawing and its menus open. While work
// that edits runs the document is held still: the status line says what
// runs, the window refuses input that would edit, and a second such run is
// refused. When it ends the status line moves on (to the edit's own status,
// or ready).
//
// The work is handed only copies of what it reads (images are shared, never
// drawn into), never the view model. What it returns is a finishing step
// that lands on the main thread as the edit, unless the document was written
// meanwhile: then the result is dropped and the status says so.
//
// Work whose effect lies outside the document (a file written, a script's
// render) reports its outcome instead: that lands whatever happened
// meanwhile, and the view model does not go before the work is done. It
// only reads the copies it took, so it holds nothing still: the user's
// edits, and work that edits, go on beside it; only a second such run is
// refused while one runs.
namespace ImageEditorBackgroundWork {

using Finish = std::function<void(ImageEditorViewModel&)>;
using Work = std::function<Finish()>;

enum class Landing {
    // The finishing step edits the document: dropped when it changed meanwhile.
    editsDocument,
    // The finishing step tells what the work did, and records what follows
    // from it outside the document (a saved baseline); it always lands.
    reportsOutcome,
    // The finishing step edits the document as editsDocument's does, for
    // work a user's next input follows (an undo's bitmaps made ahead, a
    // stroke worked on a worker): whatever would be refused while it runs
    // lands it at once instead, waiting for the work if need be, and goes
    // on.
    givesWay,
};

// Starts `work` with `status` in the status line: on a worker thread when
// the view model runs its work in the background, else at once, finishing
// before this returns. False, and the status "imageEditor.status.workBusy",
// when work of its kind (that edits, or that reports) is already running.
bool start(ImageEditorViewModel& viewModel, const QString& status, Work work, Landing landing = Landing::editsDocument);

// For a finishing step, before it lands what its work made: should the
// landing be refused memory (thrown, or caught where its pixels were made and
// said in the status line, with nothing recorded), `again`, the work that
// makes them, runs once more when the history has let its oldest steps go,
// as work refused memory on its worker does, and whoever waits for the run
// hears of the one that lands. Held only while the step lands. False, with
// nothing to run, outside a finishing step.
bool runAgainOnceRoomIsMade(ImageEditorViewModel& viewModel, Work again);

// Work that reports an outcome: whether it succeeded, and the step that
// tells it (and records what follows from it, such as a saved baseline).
struct Report {
    bool succeeded = false;
    Finish finish;
};
using ReportingWork = std::function<Report()>;
// Starts `work` as work that reports its outcome; `completion` hears whether
// it succeeded once it has landed (false at once when refused). The answer
// is the outcome when it is known on return, true for work under way, and
// false when refused because other work runs.
bool startReporting(ImageEditorViewModel& viewModel, const QString& status, ReportingWork work,
                    std::function<void(bool succeeded)> completion = {});

[[nodiscard]] bool isRunning(const ImageEditorViewModel& viewModel);
// Whether running work reports an outcome that must not be lost (a save):
// a window waits for it before it closes.
[[nodiscard]] bool isRunningWorkThatMustLand(const ImageEditorViewModel& viewModel);
// Whether running work will edit the document: then it is held still, and
// another run that edits is refused.
[[nodiscard]] bool isRunningWorkThatEdits(const ImageEditorViewModel& viewModel);

// Runs `then` once nothing runs: at once when idle, else right after the
// running work has landed (or on a later turn, when the view model goes
// before it could land).
void whenIdle(ImageEditorViewModel& viewModel, std::function<void()> then);
// What became of the work running when whenLanded was called (of two, the
// one started last).
enum class Outcome {
    // Its finishing step ran (or nothing was running).
    landed,
    // The document was written meanwhile, and its result was not applied.
    discarded,
    // It threw, and nothing of it was applied.
    failed,
    // It ran out of memory, on its worker or as it landed, and nothing of it
    // was applied.
    shortOfMemory,
    // The view model went before the work could land.
    gone,
};
// As whenIdle, with what became of the running work: for a caller that tells
// whoever started it (a tool's answer).
void whenLanded(ImageEditorViewModel& viewModel, std::function<void(Outcome)> then);
// Blocks until the running work (of either kind) is done and lands it now;
// for callers that cannot go on without its outcome. Nothing happens when
// idle.
void finishRunning(ImageEditorViewModel& viewModel);

// The editor window turns this on for its view model. Off by default, so
// that tests and automation see an operation's result when it returns.
void setRunsInBackground(ImageEditorViewModel& viewModel, bool inBackground);
[[nodiscard]] bool runsInBackground(const ImageEditorViewModel& viewModel);

// Within its lifetime work starts and lands at once, as without the
// window: for callers that answer with the result (automation).
class ForegroundScope {
public:
    explicit ForegroundScope(ImageEditorViewModel& viewModel);
    ~ForegroundScope();
    ForegroundScope(const ForegroundScope&) = delete;
    ForegroundScope& operator=(const ForegroundScope&) = delete;

private:
    ImageEditorViewModel& viewModel_;
    bool wasInBackground_;
};

// Sets the status that a refused edit shows while work that edits runs;
// false when none runs (work that only reports may), or when the work
// running gives way: it has landed then.
bool refuseWhileRunning(ImageEditorViewModel& viewModel);
// Lands running work that gives way at once, for whoever reads or edits
// the document it is about to change, and so too strokes waiting for a
// layer's turn (see afterLayerTurnLands); nothing happens otherwise.
void landWorkThatGivesWay(ImageEditorViewModel& viewModel);

} // namespace ImageEditorBackgroundWork

} // namespace nilt
