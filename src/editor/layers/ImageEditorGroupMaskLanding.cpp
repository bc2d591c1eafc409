/*
 * Lets a drag's group masks be mapped on a worker and hands them over at most once. The state sits
 * in a child object of the view model, made on first need and destroyed with it. Each run has a
 * ticket, and both the watcher's finished signal and a caller who cannot wait go through
 * landMappedGroups, where the first to arrive clears the ticket and the second finds nothing to
 * do. The same object also collects the mappings that drag steps leave for the release to take.
 */
#include "editor/layers/ImageEditorGroupMaskLanding.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/work/ImageEditorWorkerPools.h"
#include "platform/OutOfMemory.h"
#include "platform/WorkerPriority.h"

#include <QFutureWatcher>
#include <QObject>

#include <algorithm>
#include <atomic>
#include <memory>
#include <utility>

namespace nilt {
namespace {

// Per view model, alive as long as it is: the masks a released drag waits
// for and what lands them.
class GroupMaskLanding : public QObject {
public:
    explicit GroupMaskLanding(ImageEditorViewModel& viewModel) : QObject(&viewModel) { setObjectName(name()); }

    static QString name() { return QStringLiteral("nilt.groupMaskLanding"); }

    static GroupMaskLanding* find(const ImageEditorViewModel& viewModel)
    {
        // The class declares no Q_OBJECT, which findChild needs to look for a type, so the child
        // is found by name and cast. No other direct child of the view model may carry that name.
        return static_cast<GroupMaskLanding*>(viewModel.findChild<QObject*>(name(), Qt::FindDirectChildrenOnly));
    }

    static GroupMaskLanding& of(ImageEditorViewModel& viewModel)
    {
        if (GroupMaskLanding* landing = find(viewModel))
            return *landing;
        // Owned by the view model through the parent set in the constructor, so nothing here
        // deletes it.
        return *new GroupMaskLanding(viewModel);
    }

    // The last ticket given out. The first is 1, which leaves 0 free to mean none.
    quint64 tickets = 0;
    // The ticket of the masks being mapped, 0 when none are.
    quint64 beingMade = 0;
    // A child of the landing, null once landed or abandoned. It is let go with deleteLater because
    // landing can run inside its own finished signal.
    QFutureWatcher<ImageEditorMappedGroups>* watcher = nullptr;
    std::function<void(ImageEditorViewModel&, ImageEditorMappedGroups)> land;
    // Set when the masks being mapped are no longer wanted: a worker that
    // has not begun them yet skips them.
    std::shared_ptr<std::atomic<bool>> abandoned;
    // Has meaning only while beingMade is not 0: landing and abandoning leave it as it was.
    bool compositeWaits = false;
    bool atRelease = false;
    // Holds at most one mapping per group id.
    std::vector<ImageEditorGroupMaskMapping> left;
};

void landMappedGroups(ImageEditorViewModel& viewModel, quint64 ticket)
{
    GroupMaskLanding* landing = GroupMaskLanding::find(viewModel);
    // A signal from an earlier run carries an old ticket: with run 2 under way, ticket 1 does not
    // match and returns here.
    if (!landing || ticket == 0 || landing->beingMade != ticket || !landing->watcher)
        return;
    QFuture<ImageEditorMappedGroups> done = landing->watcher->future();
    // The run's state is cleared before land is called, so a call from land back into these
    // functions finds no run under way and may start a new one.
    landing->beingMade = 0;
    std::exchange(landing->watcher, nullptr)->deleteLater();
    landing->abandoned.reset();
    const auto land = std::exchange(landing->land, {});
    // Not begun yet, the masks are mapped here. Short of memory they land
    // unmapped, as abandoned ones do; what else it threw is thrown here.
    const bool shortOfMemory = OutOfMemory::endedIn(done);
    // A run can end without a result, which takeResult must not be asked for. Land then gets the
    // same nullopt as when the mapping failed.
    ImageEditorMappedGroups groups = !shortOfMemory && done.resultCount() > 0 ? done.takeResult() : std::nullopt;
    if (land)
        land(viewModel, std::move(groups));
}

} // namespace

void landMappedGroupsLater(ImageEditorViewModel& viewModel, bool compositeWaits,
                           std::function<ImageEditorMappedGroups()> map,
                           std::function<void(ImageEditorViewModel&, ImageEditorMappedGroups)> land)
{
    // One drag's masks at a time: an earlier one's land first.
    finishGroupMasksBeingMapped(viewModel);
    GroupMaskLanding& landing = GroupMaskLanding::of(viewModel);
    const quint64 ticket = ++landing.tickets;
    landing.beingMade = ticket;
    landing.land = std::move(land);
    landing.compositeWaits = compositeWaits;
    // Whoever needs the document first lands them, before finishing the
    // drag they end.
    viewModel.liveGestures.begin({.finish = finishGroupMasksBeingMapped, .landsFirst = true});
    // Shared with the worker's closure, so the flag stays alive for the worker after the landing
    // drops its own pointer.
    auto abandoned = std::make_shared<std::atomic<bool>>(false);
    landing.abandoned = abandoned;
    auto* const watcher = new QFutureWatcher<ImageEditorMappedGroups>(&landing);
    landing.watcher = watcher;
    // Connected before setFuture, so a run that ends at once is not missed. With the watcher as
    // context, deleting it also ends the connection and its hold on the view model reference.
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                     [&viewModel, ticket] { landMappedGroups(viewModel, ticket); });
    watcher->setFuture(OutOfMemory::run(
        ImageEditorWorkerPools::documentWork(),
        WorkerPriority::lowering([map = std::move(map), abandoned = std::move(abandoned)]() -> ImageEditorMappedGroups {
            // Relaxed order is enough: the flag only saves work and guards no other data.
            if (abandoned->load(std::memory_order_relaxed))
                return std::nullopt;
            return map();
        })));
}

void abandonGroupMasksBeingMapped(ImageEditorViewModel& viewModel)
{
    GroupMaskLanding* landing = GroupMaskLanding::find(viewModel);
    if (!landing || landing->beingMade == 0)
        return;
    // With the ticket cleared, a later finish or finished signal for this run returns without
    // landing anything.
    landing->beingMade = 0;
    landing->land = {};
    if (landing->abandoned)
        std::exchange(landing->abandoned, nullptr)->store(true, std::memory_order_relaxed);
    // A worker already mapping them finishes unwatched, its result let go.
    if (landing->watcher)
        std::exchange(landing->watcher, nullptr)->deleteLater();
}

bool areGroupMasksBeingMapped(const ImageEditorViewModel& viewModel)
{
    const GroupMaskLanding* landing = GroupMaskLanding::find(viewModel);
    return landing && landing->beingMade != 0;
}

void finishGroupMasksBeingMapped(ImageEditorViewModel& viewModel)
{
    if (const GroupMaskLanding* landing = GroupMaskLanding::find(viewModel); landing && landing->beingMade != 0)
        landMappedGroups(viewModel, landing->beingMade);
}

void finishGroupMasksTheCompositeWaitsFor(ImageEditorViewModel& viewModel)
{
    if (const GroupMaskLanding* landing = GroupMaskLanding::find(viewModel);
        landing && landing->beingMade != 0 && landing->compositeWaits)
        landMappedGroups(viewModel, landing->beingMade);
}

void setGroupMasksMappedAtRelease(ImageEditorViewModel& viewModel, bool atRelease)
{
    GroupMaskLanding& landing = GroupMaskLanding::of(viewModel);
    landing.atRelease = atRelease;
    // Cleared whichever way the mode is set, so mappings left by an earlier drag do not reach this
    // one's release.
    landing.left.clear();
}

bool areGroupMasksMappedAtRelease(const ImageEditorViewModel& viewModel)
{
    const GroupMaskLanding* landing = GroupMaskLanding::find(viewModel);
    return landing && landing->atRelease;
}

void leaveGroupMasksToRelease(ImageEditorViewModel& viewModel, std::vector<ImageEditorGroupMaskMapping> mappings)
{
    std::vector<ImageEditorGroupMaskMapping>& left = GroupMaskLanding::of(viewModel).left;
    for (ImageEditorGroupMaskMapping& mapping : mappings) {
        // If step 1 leaves groups A and B and step 2 only A, the list holds A from step 2 and B
        // from step 1, still in that order.
        const auto same = std::ranges::find_if(
            left, [&](const ImageEditorGroupMaskMapping& earlier) { return earlier.group.id == mapping.group.id; });
        if (same != left.end())
            *same = std::move(mapping);
        else
            left.push_back(std::move(mapping));
    }
}

std::vector<ImageEditorGroupMaskMapping> takeGroupMasksLeftToRelease(ImageEditorViewModel& viewModel)
{
    GroupMaskLanding* landing = GroupMaskLanding::find(viewModel);
    if (!landing)
        return {};
    // Taking also ends the mode: a second take gives an empty list.
    landing->atRelease = false;
    return std::exchange(landing->left, {});
}

} // namespace nilt
