#pragma once

#include "app/NiltApplicationTerminationCoordinator.h"

#include <QList>
#include <QUrl>

#include <functional>

namespace nilt {

// Answers the three requests the system makes of the program: open these
// documents, may the application quit, the application is about to quit.
// Main thread only; one lives for the whole run.
class NiltApplicationDelegate {
public:
    NiltApplicationDelegate();
    explicit NiltApplicationDelegate(NiltApplicationTerminationCoordinator::CandidateProvider candidateProvider,
                                     NiltApplicationTerminationCoordinator::ConfirmationPresenter presenter);

    // Files from the command line or handed over by a second start, in the
    // order given: the external-open coordinator picks the one it opens and
    // opens a window for it when none can take it.
    void openURLs(const QList<QUrl>& urls);
    // terminateNow, or terminateLater with the outcome told through `reply`.
    NiltTerminateReply applicationShouldTerminate(std::function<void(bool terminate)> reply);
    void applicationWillTerminate();

    NiltApplicationTerminationCoordinator terminationCoordinator;
};

} // namespace nilt
