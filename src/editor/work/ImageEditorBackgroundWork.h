#pragma once

#include <QString>

#include <functional>

namespace nilt {

class ImageEditorViewModel;

// Long work on one document (a filter over a large layer) run off the main
// thread, so that its window keeps drawing and its menus open. While it runs
// the document is held still: the status line says what runs, the window
// refuses input that would edit, and a second run is refused. When it ends
// the status line moves on (to the edit's own status, or ready).
//
// The work is handed only copies of what it reads (images are shared, never
// drawn into), never the view model. What it returns is a finishing step
// that lands on the main thread as the edit, unless the document was written
// meanwhile: then the result is dropped and the status says so.
namespace ImageEditorBackgroundWork {

using Finish = std::function<void(ImageEditorViewModel&)>;
using Work = std::function<Finish()>;

// Starts `work` with `status` in the status line: on a worker thread when
// the view model runs its work in the background, else at once, finishing
// before this returns. False, and the status "imageEditor.status.workBusy",
// when work is already running.
bool start(ImageEditorViewModel& viewModel, const QString& status, Work work);

[[nodiscard]] bool isRunning(const ImageEditorViewModel& viewModel);

// The editor window turns this on for its view model. Off by default, so
// that tests and automation see an operation's result when it returns.
void setRunsInBackground(ImageEditorViewModel& viewModel, bool inBackground);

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

// Sets the status that a refused edit shows while work runs; false when
// nothing runs.
bool refuseWhileRunning(ImageEditorViewModel& viewModel);

} // namespace ImageEditorBackgroundWork

} // namespace nilt
