// The history list of committed edits with the document kept for each entry,
// and the user's named snapshots.

#include "editor/ImageEditorViewModel.h"

#include "document/ImageEditorHistoryLettingGo.h"
#include "document/ImageEditorRetainedLists.h"
#include "editor/ImageEditorArrivedDocumentRetaining.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorRestoreOnAWorker.h"
#include "editor/ImageEditorStatus.h"
#include "editor/adjustments/ImageEditorAdjustmentControlLoading.h"
#include "editor/export/ImageEditorSliceExportSync.h"
#include "editor/filters/ImageEditorFilterControlLoading.h"
#include "editor/panels/ImageEditorSampleCaches.h"
#include "editor/vector/ImageEditorSelectedLayerControlLoading.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "editor/work/ImageEditorWorkerPools.h"
#include "platform/L10n.h"
#include "platform/OutOfMemory.h"
#include "platform/TextRules.h"
#include "platform/WorkerPriority.h"
#include "render/ImageEditorDocumentCompositor.h"

#include <QFutureWatcher>

#include <algorithm>
#include <new>
#include <set>

namespace nilt {
namespace {

// After another document was installed: a valid layer selection, and the
// controls that mirror the selected layer.
void reloadAfterRestore(ImageEditorViewModel& viewModel)
{
    viewModel.reconcileSelectionAfterHistoryRestore();
    loadAdjustmentControlsFromSelectedLayer(viewModel);
    loadFilterControlsFromSelectedLayer(viewModel);
    loadTextControlsFromSelectedLayer(viewModel);
    loadShapeControlsFromSelectedLayer(viewModel);
}

std::optional<qsizetype> entryIndex(const ImageEditorDocument& document, const QUuid& id)
{
    const auto it = std::ranges::find(document.history, id, &ImageEditorHistoryEntry::id);
    if (it == document.history.end())
        return std::nullopt;
    return qsizetype(it - document.history.begin());
}

std::optional<qsizetype> snapshotIndex(const std::vector<ImageEditorHistorySnapshot>& snapshots, const QUuid& id)
{
    const auto it = std::ranges::find(snapshots, id, &ImageEditorHistorySnapshot::id);
    if (it == snapshots.end())
        return std::nullopt;
    return qsizetype(it - snapshots.begin());
}

std::optional<QUuid> lastEntryID(const ImageEditorDocument& document)
{
    if (document.history.empty())
        return std::nullopt;
    return document.history.back().id;
}

// Before a restore to an earlier state reads the document: a step under way
// lands first (this one follows it).
void landStepUnderWay(ImageEditorViewModel& viewModel) { ImageEditorBackgroundWork::landWorkThatGivesWay(viewModel); }

// `land` at once, or on a worker's bitmaps where they would hold the
// window's turn: the restore to an earlier state lands whole either way.
// The live edits end first, as the restore's edit would end them, so that
// none is left to write the document while the bitmaps are made.
void restoreNowOrOnAWorker(ImageEditorViewModel& viewModel, const ImageEditorRetainedDocument& target,
                           ImageEditorRestoreLanding land)
{
    viewModel.finishLiveTransactions();
    if (!restoreOnAWorker(viewModel, target, L10n::string(QStringLiteral("imageEditor.status.undoRunning")), land))
        land(viewModel, nullptr);
}

// The trimmed query, or nothing when it is blank.
std::optional<QString> historySearchText(const QString& query)
{
    QString trimmed = TextRules::trimmedWhitespaceAndNewlines(query);
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

} // namespace

// --- history entries -----------------------------------------------------------

namespace {

// What follows the write of a document whose history ends with `entryID`.
void noteHistoryEntryAppended(ImageEditorViewModel& viewModel, const QUuid& entryID)
{
    viewModel.historySnapshots.insert_or_assign(entryID, viewModel.document.get());
    viewModel.documentLevel.selectedHistoryEntryID = entryID;
    revalidateColorSamplerPoints(viewModel);
    viewModel.resetStatusToReady();
}

} // namespace

void ImageEditorViewModel::appendHistoryEntry(const QString& title)
{
    const ImageEditorHistoryEntry entry(title);
    // Only the history list changes: the composite and previews stay valid.
    preservesRenderedImageCachesForNextDocumentMutation = true;
    document.modify([&entry](ImageEditorDocument& next) { next.history.push_back(entry); });
    noteHistoryEntryAppended(*this, entry.id);
}

void ImageEditorViewModel::appendHistoryEntry(const QString& title, ImageEditorDocument&& edited)
{
    const ImageEditorHistoryEntry entry(title);
    edited.history.push_back(entry);
    ImageEditorHistoryLettingGo::laterWhenOfManyLayers(document.exchange(std::move(edited)));
    noteHistoryEntryAppended(*this, entry.id);
}

void ImageEditorViewModel::resetHistorySnapshots()
{
    const std::optional<QUuid> last = lastEntryID(document.get());
    if (!last)
        return;
    historySnapshots.insert_or_assign(*last, document.get());
    documentLevel.selectedHistoryEntryID = *last;
}

namespace {

// Takes out of `ids` every entry `history` names; true once none is left.
bool crossOff(std::set<QUuid>& ids, const std::vector<ImageEditorHistoryEntry>& history)
{
    for (const ImageEditorHistoryEntry& entry : history) {
        if (ids.empty())
            return true;
        ids.erase(entry.id);
    }
    return ids.empty();
}

} // namespace

void ImageEditorViewModel::letGoOfUnreachedVersions(std::vector<ImageEditorRetainedDocument> versions)
{
    if (versions.empty())
        return;
    std::map<QUuid, ImageEditorRetainedDocument> unreachedSnapshots;
    try {
        // Only the snapshots of entries the versions named may have lost
        // their last reader: those the document, the undo history or what
        // remains of the redo history names stay. Mostly the entries of the
        // document are crossed off first, and the few left are looked for
        // further down.
        std::set<QUuid> unreached;
        for (const ImageEditorRetainedDocument& version : versions)
            for (const ImageEditorHistoryEntry& entry : version.withoutLayers().history)
                if (historySnapshots.contains(entry.id))
                    unreached.insert(entry.id);
        bool allReached = crossOff(unreached, document.get().history);
        for (const auto* stack : {&undoStack, &redoStack})
            for (auto version = stack->rbegin(); !allReached && version != stack->rend(); ++version)
                allReached = crossOff(unreached, version->withoutLayers().history);
        for (const QUuid& id : unreached)
            if (auto stored = historySnapshots.extract(id))
                unreachedSnapshots.insert(std::move(stored));
    } catch (const std::bad_alloc&) {
        // With no memory to tell which, the snapshots stay until the next
        // redo history that goes: an edit refused nothing for them.
    }
    try {
        // The versions first: the snapshots share their bitmaps.
        ImageEditorHistoryLettingGo::later(std::move(versions));
        ImageEditorHistoryLettingGo::later(std::move(unreachedSnapshots));
    } catch (const std::bad_alloc&) {
        // What the letting-go thread could not be handed is freed here.
    }
}

QString ImageEditorViewModel::historySummaryText() const
{
    const qint64 letGo = documentLevel.historyStepsLetGoForMemory;
    if (letGo > 0)
        return L10n::format(QStringLiteral("imageEditor.history.summaryAfterLettingGo"),
                            qint64(document.get().history.size()), qint64(undoStack.size()), qint64(redoStack.size()),
                            letGo);
    return L10n::format(QStringLiteral("imageEditor.history.summary"), qint64(document.get().history.size()),
                        qint64(undoStack.size()), qint64(redoStack.size()));
}

std::vector<ImageEditorHistoryEntry> ImageEditorViewModel::filteredHistoryEntries() const
{
    const std::vector<ImageEditorHistoryEntry>& history = document.get().history;
    const std::optional<QString> query = historySearchText(workspace.historyQuery);
    if (!query)
        return history;
    std::vector<ImageEditorHistoryEntry> matches;
    std::ranges::copy_if(history, std::back_inserter(matches), [&](const ImageEditorHistoryEntry& entry) {
        return entry.title.contains(*query, Qt::CaseInsensitive);
    });
    return matches;
}

std::vector<ImageEditorHistorySnapshot> ImageEditorViewModel::filteredHistorySnapshots() const
{
    const std::vector<ImageEditorHistorySnapshot>& snapshots = documentLevel.namedHistorySnapshots;
    const std::optional<QString> query = historySearchText(workspace.historyQuery);
    if (!query)
        return snapshots;
    std::vector<ImageEditorHistorySnapshot> matches;
    std::ranges::copy_if(snapshots, std::back_inserter(matches), [&](const ImageEditorHistorySnapshot& snapshot) {
        return snapshot.name.contains(*query, Qt::CaseInsensitive);
    });
    return matches;
}

void ImageEditorViewModel::selectHistoryEntry(QUuid id)
{
    const std::optional<qsizetype> index = entryIndex(document.get(), id);
    if (!index)
        return;
    documentLevel.selectedHistoryEntryID = id;
    setStatusText(*this, L10n::format(QStringLiteral("imageEditor.status.historyEntrySelected"),
                                      document.get().history[std::size_t(*index)].title));
}

void ImageEditorViewModel::restoreHistoryEntry(QUuid id)
{
    landStepUnderWay(*this);
    const auto stored = historySnapshots.find(id);
    if (stored == historySnapshots.end() || lastEntryID(document.get()) == id)
        return;
    restoreNowOrOnAWorker(
        *this, stored->second,
        [target = stored->second](ImageEditorViewModel& viewModel, ImageEditorRetainedBitmapsAhead* madeAhead) {
            ImageEditorEdit edit(viewModel);
            const std::vector<ImageEditorSlice> previousSlices = viewModel.document.get().slices;
            viewModel.restoreOverLiveDocument(target, viewModel.undoStack.back(), madeAhead);
            syncExportSettingsAfterSlicesChange(viewModel, previousSlices);
            reloadAfterRestore(viewModel);
            edit.commit(L10n::string(QStringLiteral("imageEditor.history.revert")));
        });
}

void ImageEditorViewModel::truncateHistory(QUuid id)
{
    landStepUnderWay(*this);
    const std::optional<qsizetype> index = entryIndex(document.get(), id);
    if (!index || *index == 0)
        return;
    const auto stored = historySnapshots.find(document.get().history[std::size_t(*index - 1)].id);
    if (stored == historySnapshots.end())
        return;
    const auto entryCount = qsizetype(document.get().history.size());
    restoreNowOrOnAWorker(*this, stored->second,
                          [target = stored->second, removed = entryCount - *index](
                              ImageEditorViewModel& viewModel, ImageEditorRetainedBitmapsAhead* madeAhead) {
                              ImageEditorEdit edit(viewModel);
                              viewModel.restoreOverLiveDocument(target, viewModel.undoStack.back(), madeAhead);
                              viewModel.documentLevel.selectedHistoryEntryID = lastEntryID(viewModel.document.get());
                              reloadAfterRestore(viewModel);
                              revalidateColorSamplerPoints(viewModel);
                              // The removed entries come back by undo, not by an entry of their own.
                              edit.commitWithoutEntry(
                                  L10n::format(QStringLiteral("imageEditor.status.historyTruncated"), qint64(removed)));
                          });
}

void ImageEditorViewModel::truncateHistoryAtSelectedEntry()
{
    if (const std::optional<QUuid> selected = documentLevel.selectedHistoryEntryID.get())
        truncateHistory(*selected);
}

bool ImageEditorViewModel::canTruncateHistoryAtSelectedEntry() const
{
    const std::optional<QUuid> selected = documentLevel.selectedHistoryEntryID.get();
    if (!selected)
        return false;
    const std::optional<qsizetype> index = entryIndex(document.get(), *selected);
    return index && *index > 0 && historySnapshots.contains(document.get().history[std::size_t(*index - 1)].id);
}

void ImageEditorViewModel::clearHistory()
{
    letGoOfHistory();
    document.modify([](ImageEditorDocument& current) {
        current.history = {ImageEditorHistoryEntry(L10n::string(QStringLiteral("imageEditor.history.currentState")))};
    });
    resetHistorySnapshots();
    resetStatusToReady();
    setStatus(*this, "imageEditor.status.historyCleared");
}

// --- named snapshots -----------------------------------------------------------

void ImageEditorViewModel::createHistorySnapshot()
{
    const auto count = qint64(documentLevel.namedHistorySnapshots.get().size());
    const QString name =
        uniqueHistorySnapshotName(L10n::format(QStringLiteral("imageEditor.history.snapshotName"), count + 1));
    // NOTE: the composite is the snapshot's only whole bitmap and nothing
    // shows it: the history panel lists names, and a restore needs only a
    // composite of the restored document, which the editor renders again
    // from the document when it is first asked for. Kept, it would be a
    // whole canvas of pixels per snapshot once the live composite moves on;
    // the snapshot keeps its size.
    ImageEditorHistorySnapshot snapshot = ImageEditorHistorySnapshot::make(
        QUuid::createUuid(), name, document.get(), PlatformImage(document.get().canvasSize, QImage()));
    const QUuid id = snapshot.id;
    documentLevel.namedHistorySnapshots.modify(
        [&](std::vector<ImageEditorHistorySnapshot>& snapshots) { snapshots.push_back(std::move(snapshot)); });
    documentLevel.selectedHistorySnapshotID = id;
    setStatusText(*this, L10n::format(QStringLiteral("imageEditor.status.historySnapshotCreated"), name));
}

QString ImageEditorViewModel::uniqueHistorySnapshotName(const QString& baseName,
                                                        const std::optional<QUuid>& excludingID) const
{
    std::set<QString> taken;
    for (const ImageEditorHistorySnapshot& snapshot : documentLevel.namedHistorySnapshots.get()) {
        if (snapshot.id != excludingID)
            taken.insert(snapshot.name);
    }
    if (!taken.contains(baseName))
        return baseName;
    // Each taken name rules out at most one suffix, so this ends by
    // taken.size() + 2.
    for (qsizetype n = 2;; ++n) {
        QString candidate = baseName + QLatin1Char(' ') + QString::number(n);
        if (!taken.contains(candidate))
            return candidate;
    }
}

void ImageEditorViewModel::renameHistorySnapshot(QUuid id, const QString& newName)
{
    const std::optional<qsizetype> index = snapshotIndex(documentLevel.namedHistorySnapshots, id);
    if (!index)
        return;
    const QString trimmed = TextRules::trimmedWhitespaceAndNewlines(newName);
    if (trimmed.isEmpty()) {
        setStatus(*this, "imageEditor.status.historySnapshotNameInvalid");
        return;
    }
    if (trimmed == documentLevel.namedHistorySnapshots.get()[std::size_t(*index)].name)
        return;
    const QString name = uniqueHistorySnapshotName(trimmed, id);
    documentLevel.namedHistorySnapshots.modify(
        [&](std::vector<ImageEditorHistorySnapshot>& snapshots) { snapshots[std::size_t(*index)].name = name; });
    documentLevel.selectedHistorySnapshotID = id;
    setStatusText(*this, L10n::format(QStringLiteral("imageEditor.status.historySnapshotRenamed"), name));
}

void ImageEditorViewModel::restoreHistorySnapshot(QUuid id)
{
    landStepUnderWay(*this);
    const std::optional<qsizetype> index = snapshotIndex(documentLevel.namedHistorySnapshots, id);
    if (!index)
        return;
    const ImageEditorHistorySnapshot& snapshot = documentLevel.namedHistorySnapshots.get()[std::size_t(*index)];
    restoreNowOrOnAWorker(*this, snapshot.document,
                          [target = snapshot.document, name = snapshot.name,
                           id](ImageEditorViewModel& viewModel, ImageEditorRetainedBitmapsAhead* madeAhead) {
                              ImageEditorEdit edit(viewModel);
                              viewModel.restoreOverLiveDocument(target, viewModel.undoStack.back(), madeAhead);
                              reloadAfterRestore(viewModel);
                              viewModel.documentLevel.selectedHistorySnapshotID = id;
                              // The restored document's composite is rendered when first asked for
                              // (the snapshot keeps no pixels of it), with the window's colours of now
                              // for fill layers, as every other render of the document.
                              edit.commit(
                                  L10n::string(QStringLiteral("imageEditor.history.snapshotRestore")),
                                  L10n::format(QStringLiteral("imageEditor.status.historySnapshotRestored"), name));
                          });
}

void ImageEditorViewModel::restoreSelectedHistorySnapshot()
{
    withSelectedHistorySnapshot([this](const QUuid& id) { restoreHistorySnapshot(id); });
}

void ImageEditorViewModel::duplicateSelectedHistorySnapshot()
{
    const std::optional<ImageEditorHistorySnapshot> source = selectedHistorySnapshot();
    if (!source)
        return;
    ImageEditorHistorySnapshot copy = *source;
    copy.id = QUuid::createUuid();
    copy.name =
        uniqueHistorySnapshotName(L10n::format(QStringLiteral("imageEditor.history.snapshotCopyName"), source->name));
    const QUuid id = copy.id;
    const QString name = copy.name;
    const std::optional<qsizetype> index = selectedHistorySnapshotIndex();
    documentLevel.namedHistorySnapshots.modify([&](std::vector<ImageEditorHistorySnapshot>& snapshots) {
        if (index)
            snapshots.insert(snapshots.begin() + *index + 1, std::move(copy));
        else
            snapshots.push_back(std::move(copy));
    });
    documentLevel.selectedHistorySnapshotID = id;
    setStatusText(*this, L10n::format(QStringLiteral("imageEditor.status.historySnapshotDuplicated"), name));
}

void ImageEditorViewModel::deleteHistorySnapshot(QUuid id)
{
    const std::optional<qsizetype> index = snapshotIndex(documentLevel.namedHistorySnapshots, id);
    if (!index)
        return;
    const QString name = documentLevel.namedHistorySnapshots.get()[std::size_t(*index)].name;
    documentLevel.namedHistorySnapshots.modify(
        [&](std::vector<ImageEditorHistorySnapshot>& snapshots) { snapshots.erase(snapshots.begin() + *index); });
    if (documentLevel.selectedHistorySnapshotID.get() == id) {
        const std::vector<ImageEditorHistorySnapshot>& remaining = documentLevel.namedHistorySnapshots;
        if (remaining.empty())
            documentLevel.selectedHistorySnapshotID = std::nullopt;
        else
            documentLevel.selectedHistorySnapshotID =
                remaining[std::size_t(std::min(*index, qsizetype(remaining.size()) - 1))].id;
    }
    setStatusText(*this, L10n::format(QStringLiteral("imageEditor.status.historySnapshotDeleted"), name));
}

void ImageEditorViewModel::deleteSelectedHistorySnapshot()
{
    withSelectedHistorySnapshot([this](const QUuid& id) { deleteHistorySnapshot(id); });
}

void ImageEditorViewModel::withSelectedHistorySnapshot(const std::function<void(const QUuid&)>& operation)
{
    if (const std::optional<ImageEditorHistorySnapshot> selected = selectedHistorySnapshot())
        operation(selected->id);
}

void ImageEditorViewModel::selectHistorySnapshot(QUuid id)
{
    const std::optional<qsizetype> index = snapshotIndex(documentLevel.namedHistorySnapshots, id);
    if (!index)
        return;
    const QString name = documentLevel.namedHistorySnapshots.get()[std::size_t(*index)].name;
    documentLevel.selectedHistorySnapshotID = id;
    setStatusText(*this, L10n::format(QStringLiteral("imageEditor.status.historySnapshotSelected"), name));
}

void ImageEditorViewModel::selectPreviousHistorySnapshot()
{
    if (!canSelectPreviousHistorySnapshot())
        return;
    selectHistorySnapshot(
        documentLevel.namedHistorySnapshots.get()[std::size_t(*selectedHistorySnapshotIndex() - 1)].id);
}

void ImageEditorViewModel::selectNextHistorySnapshot()
{
    if (!canSelectNextHistorySnapshot())
        return;
    selectHistorySnapshot(
        documentLevel.namedHistorySnapshots.get()[std::size_t(*selectedHistorySnapshotIndex() + 1)].id);
}

std::optional<ImageEditorHistorySnapshot> ImageEditorViewModel::selectedHistorySnapshot() const
{
    const std::optional<qsizetype> index = selectedHistorySnapshotIndex();
    if (!index)
        return std::nullopt;
    return documentLevel.namedHistorySnapshots.get()[std::size_t(*index)];
}

std::optional<qsizetype> ImageEditorViewModel::selectedHistorySnapshotIndex() const
{
    const std::optional<QUuid> selected = documentLevel.selectedHistorySnapshotID.get();
    if (!selected)
        return std::nullopt;
    return snapshotIndex(documentLevel.namedHistorySnapshots, *selected);
}

bool ImageEditorViewModel::canRestoreSelectedHistorySnapshot() const
{
    return selectedHistorySnapshotIndex().has_value();
}

bool ImageEditorViewModel::canSelectPreviousHistorySnapshot() const
{
    const std::optional<qsizetype> index = selectedHistorySnapshotIndex();
    return index && *index > 0;
}

bool ImageEditorViewModel::canSelectNextHistorySnapshot() const
{
    const std::optional<qsizetype> index = selectedHistorySnapshotIndex();
    return index && *index < qsizetype(documentLevel.namedHistorySnapshots.get().size()) - 1;
}

void ImageEditorViewModel::applyRenderedImage(const std::function<void()>& completion)
{
    if (documentLevel.onApply)
        documentLevel.onApply(renderedImage(document.get()));
    if (completion)
        completion();
}

} // namespace nilt

namespace nilt {
namespace {

// Below this many layers to walk a first step copies them in well under a
// frame, and a copy on a worker would cost more than it saves.
constexpr std::size_t arrivedLayersRetainedAhead = 256;

// Per view model, alive as long as it is: the arrived document's copy
// being made, and the one made until the history has what it needs.
class ArrivedDocumentRetaining : public QObject {
public:
    explicit ArrivedDocumentRetaining(ImageEditorViewModel& viewModel) : QObject(&viewModel) { setObjectName(name()); }

    static QString name() { return QStringLiteral("nilt.arrivedDocumentRetaining"); }
    static ArrivedDocumentRetaining* find(const ImageEditorViewModel& viewModel)
    {
        return static_cast<ArrivedDocumentRetaining*>(
            viewModel.findChild<QObject*>(name(), Qt::FindDirectChildrenOnly));
    }
    static ArrivedDocumentRetaining& of(ImageEditorViewModel& viewModel)
    {
        if (ArrivedDocumentRetaining* found = find(viewModel))
            return *found;
        return *new ArrivedDocumentRetaining(viewModel);
    }

    // Let go of on the letting-go thread: it may be the last to hold the
    // layers' copies, thousands of them.
    void letGoOfHeld()
    {
        if (!held)
            return;
        std::vector<ImageEditorRetainedDocument> gone;
        gone.push_back(std::move(*held));
        held.reset();
        ImageEditorHistoryLettingGo::later(std::move(gone));
    }

    // Whether the look after a change is posted and not yet taken.
    bool isLookPending = false;
    QFutureWatcher<ImageEditorRetainedDocument>* watcher = nullptr;
    // The identity of the layer list being copied, while one is.
    std::uint64_t beingRetained = 0;
    std::optional<ImageEditorRetainedDocument> held;
    // The depths of the histories as the copy landed: a step recorded or
    // taken back since holds what it needs of the document.
    std::size_t heldAtUndoDepth = 0;
    std::size_t heldAtRedoDepth = 0;
};

} // namespace

namespace {

// In the turn after a document change, once an edit's history entry holds
// the document it wrote: a document of which the history still holds
// nothing arrived whole, and is copied for it on a worker.
void retainArrivedDocumentNow(ImageEditorViewModel& viewModel, ArrivedDocumentRetaining& retaining)
{
    retaining.isLookPending = false;
    const ImageEditorDocumentLayers& layers = viewModel.document.get().layers;
    if (layers.size() < arrivedLayersRetainedAhead)
        return;
    const std::uint64_t identity = layers.identity();
    if ((retaining.watcher && retaining.beingRetained == identity)
        || layersRetainingWalks(layers) < arrivedLayersRetainedAhead)
        return;
    // A copy of a document replaced since is not waited for: it ends
    // unwatched, and what it made goes with its worker's task.
    if (retaining.watcher)
        std::exchange(retaining.watcher, nullptr)->deleteLater();
    retaining.beingRetained = identity;
    auto* const watcher = new QFutureWatcher<ImageEditorRetainedDocument>(&retaining);
    retaining.watcher = watcher;
    QObject::connect(watcher, &QFutureWatcherBase::finished, &retaining, [&viewModel, &retaining, watcher] {
        if (retaining.watcher != watcher)
            return;
        retaining.watcher = nullptr;
        retaining.beingRetained = 0;
        watcher->deleteLater();
        retaining.letGoOfHeld();
        retaining.held = watcher->result();
        retaining.heldAtUndoDepth = viewModel.undoStack.size();
        retaining.heldAtRedoDepth = viewModel.redoStack.size();
    });
    // The copy of the document shares its layers' records: one the window
    // writes meanwhile is copied first, as for any other holder.
    watcher->setFuture(OutOfMemory::run(ImageEditorWorkerPools::historyCopies(),
                                        WorkerPriority::lowering([document = viewModel.document.get()] {
                                            return ImageEditorRetainedDocument(document);
                                        })));
}

} // namespace

void retainArrivedDocumentAhead(ImageEditorViewModel& viewModel)
{
    ArrivedDocumentRetaining* found = ArrivedDocumentRetaining::find(viewModel);
    if (found && found->held
        && (viewModel.undoStack.size() != found->heldAtUndoDepth
            || viewModel.redoStack.size() != found->heldAtRedoDepth))
        found->letGoOfHeld();
    if (viewModel.document.get().layers.size() < arrivedLayersRetainedAhead || (found && found->isLookPending))
        return;
    ArrivedDocumentRetaining& retaining = found ? *found : ArrivedDocumentRetaining::of(viewModel);
    // Marked once posted: marked and refused memory, no arrived document of
    // this window was retained ahead again.
    QMetaObject::invokeMethod(
        &retaining, [&viewModel, &retaining] { retainArrivedDocumentNow(viewModel, retaining); }, Qt::QueuedConnection);
    retaining.isLookPending = true;
}

bool isArrivedDocumentBeingRetained(const ImageEditorViewModel& viewModel)
{
    const ArrivedDocumentRetaining* found = ArrivedDocumentRetaining::find(viewModel);
    return found && (found->isLookPending || found->watcher);
}

} // namespace nilt
