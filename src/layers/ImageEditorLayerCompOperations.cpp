/*
 * Carries out the layer comp commands on the view model's current document: queries about the
 * comps, applying and restoring layer states, and edits to the comp list. A changing command
 * typically looks the comp up by id, checks that there is something to do, opens an
 * ImageEditorEdit, changes that edit's document and commits it with a history title and a status
 * text. The commit replaces the view model's document, so what is needed from the old one is taken
 * beforehand. Changes of the selection alone skip the edit and assign the document directly. An
 * unknown id ends a command without a change.
 */
#include "layers/ImageEditorLayerCompOperations.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayerCompApplication.h"
#include "document/ImageEditorRetainedDocument.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "layers/ImageEditorLayerCompSearch.h"
#include "platform/L10n.h"
#include "platform/TextRules.h"

#include <QDateTime>

#include <algorithm>

namespace nilt {
namespace {

using Direction = ImageEditorLayerCompNavigationDirection;
using Scope = ImageEditorLayerCompSearchScope;

// The reference points into the current document, so it must not be used after a commit or an
// assignment to viewModel.document has replaced that document.
const std::vector<ImageEditorLayerComp>& comps(const ImageEditorViewModel& viewModel)
{
    return viewModel.document.get().layerComps;
}

// A linear search by id. The index holds only for the list it was looked up in, so commands look
// it up anew instead of keeping it between calls.
std::optional<std::size_t> indexOf(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    const auto& all = comps(viewModel);
    const auto found = std::ranges::find(all, id, &ImageEditorLayerComp::id);
    if (found == all.end())
        return std::nullopt;
    return std::size_t(found - all.begin());
}

// The selected comp where it stands: the menus ask about it after every
// change, and a copy holds a state of every layer.
const ImageEditorLayerComp* selectedComp(const ImageEditorViewModel& viewModel)
{
    // A selected id that matches no comp in the list gives null, the same as no selection, so
    // callers need one check for both.
    const std::optional<QUuid>& id = viewModel.document.get().selectedLayerCompID;
    const std::optional<std::size_t> index = id ? indexOf(viewModel, *id) : std::nullopt;
    return index ? &comps(viewModel)[*index] : nullptr;
}

// Returns the id by value, so it stays usable while an operation replaces the document that held
// it. It is present only if the selected comp exists.
std::optional<QUuid> selectedID(const ImageEditorViewModel& viewModel)
{
    const ImageEditorLayerComp* comp = selectedComp(viewModel);
    return comp ? std::optional(comp->id) : std::nullopt;
}

// Takes a key for the history title but finished text for the status, because a status may need a
// comp's name filled in first.
void finish(ImageEditorEdit& edit, const char* historyKey, const QString& status)
{
    edit.commit(L10n::string(QString::fromLatin1(historyKey)), status);
}

QString status(const char* key, const QString& name) { return L10n::format(QString::fromLatin1(key), name); }

// Favorites-only counts as a filter whatever the search text is; without it, the text must contain
// at least one term.
bool isFilterActive(const QString& searchText, bool favoritesOnly)
{
    return favoritesOnly || ImageEditorLayerCompSearch::hasTerms(searchText);
}

// One field of one comp: nothing when it would not change.
bool editComp(ImageEditorViewModel& viewModel, const QUuid& id,
              const std::function<bool(ImageEditorLayerComp&)>& change, const char* historyKey,
              const std::function<QString(const ImageEditorLayerComp&)>& statusText)
{
    const std::optional<std::size_t> index = indexOf(viewModel, id);
    if (!index)
        return false;
    // The change is tried on a copy, and the edit is opened only once the callback reports a real
    // change. Setting a value that is already there therefore commits no history step and leaves
    // the status alone.
    ImageEditorLayerComp comp = comps(viewModel)[*index];
    if (!change(comp))
        return false;
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    document.layerComps.edit()[*index] = comp;
    // Editing a comp also selects it, whichever one was selected before. The status is built from
    // the changed copy, so a rename reports the new name.
    document.selectedLayerCompID = comp.id;
    finish(edit, historyKey, statusText(comp));
    return true;
}

// The member pointer says which bool to set, which lets the three capture setters share one body.
// If the flag already has the value, the callback returns false and editComp stops before it opens
// an edit.
bool setFlag(ImageEditorViewModel& viewModel, const QUuid& id, bool value, bool ImageEditorLayerComp::*flag,
             const char* historyKey, const char* enabledKey, const char* disabledKey)
{
    return editComp(
        viewModel, id,
        [&](ImageEditorLayerComp& comp) {
            if (comp.*flag == value)
                return false;
            comp.*flag = value;
            return true;
        },
        historyKey,
        [&](const ImageEditorLayerComp& comp) { return status(value ? enabledKey : disabledKey, comp.name); });
}

bool applyStep(ImageEditorViewModel& viewModel, Direction direction, const QString& searchText, Scope scope,
               bool favoritesOnly)
{
    // Stepping needs a starting point, so without a selected id nothing is applied, whatever the
    // search would find. A neighbour that is found can still be refused by applyLayerComp, and the
    // result is then false too.
    if (!viewModel.document.get().selectedLayerCompID)
        return false;
    const std::optional<QUuid> target = ImageEditorLayerCompSearch::adjacentLayerCompID(
        comps(viewModel), searchText, scope, favoritesOnly, viewModel.document.get().selectedLayerCompID, direction);
    return target && applyLayerComp(viewModel, *target);
}

} // namespace

// --- queries ---------------------------------------------------------------

std::optional<ImageEditorLayerComp> selectedLayerComp(const ImageEditorViewModel& viewModel)
{
    const std::optional<QUuid>& id = viewModel.document.get().selectedLayerCompID;
    if (!id)
        return std::nullopt;
    const std::optional<std::size_t> index = indexOf(viewModel, *id);
    // Unlike selectedComp, this hands out a full copy with all its layer states, which remains
    // valid after the document changes.
    return index ? std::optional(comps(viewModel)[*index]) : std::nullopt;
}

bool hasSelectedLayerComp(const ImageEditorViewModel& viewModel) { return selectedComp(viewModel) != nullptr; }

// True does not promise that applying works: applyLayerComp also refuses a comp that fails
// hasMatchingLayers, which is not tested here.
bool canApplySelectedLayerComp(const ImageEditorViewModel& viewModel)
{
    const ImageEditorLayerComp* comp = selectedComp(viewModel);
    return comp && !ImageEditorLayerCompApplication::isApplied(*comp, viewModel.document.get());
}

bool canRestoreLastDocumentLayerCompState(const ImageEditorViewModel& viewModel)
{
    return viewModel.documentLevel.lastDocumentLayerCompState.get() != nullptr;
}

bool isLayerCompApplied(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    // Only the selected comp can count as applied. Any other comp gives false even if its stored
    // state equals the document's, and this id comparison also spares the comparison of layer
    // states. An empty selection differs from every id.
    if (viewModel.document.get().selectedLayerCompID != id)
        return false;
    const std::optional<std::size_t> index = indexOf(viewModel, id);
    return index && ImageEditorLayerCompApplication::isApplied(comps(viewModel)[*index], viewModel.document.get());
}

QString applyLayerCompActionTitle(const ImageEditorViewModel& viewModel, const std::optional<QUuid>& id)
{
    // No id is treated as not applied and gives the title of the apply action.
    return applyLayerCompActionTitle(id && isLayerCompApplied(viewModel, *id));
}

QString applyLayerCompActionTitle(bool isApplied)
{
    return L10n::string(isApplied ? QStringLiteral("imageEditor.layerComp.currentlyApplied")
                                  : QStringLiteral("imageEditor.action.layerCompApply"));
}

std::set<QUuid> missingLayerIDs(const ImageEditorViewModel& viewModel, const ImageEditorLayerComp& comp)
{
    return comp.missingLayerIDs(viewModel.document.get());
}

bool layerCompHasMissingLayers(const ImageEditorViewModel& viewModel, const ImageEditorLayerComp& comp)
{
    return !missingLayerIDs(viewModel, comp).empty();
}

bool selectedLayerCompHasMissingLayers(const ImageEditorViewModel& viewModel)
{
    const ImageEditorLayerComp* comp = selectedComp(viewModel);
    return comp && layerCompHasMissingLayers(viewModel, *comp);
}

bool hasLayerCompsWithMissingLayers(const ImageEditorViewModel& viewModel)
{
    return std::ranges::any_of(
        comps(viewModel), [&](const ImageEditorLayerComp& comp) { return layerCompHasMissingLayers(viewModel, comp); });
}

std::optional<QUuid> adjacentLayerCompID(const ImageEditorViewModel& viewModel, Direction direction,
                                         const QString& searchText, Scope scope, bool favoritesOnly)
{
    return ImageEditorLayerCompSearch::adjacentLayerCompID(comps(viewModel), searchText, scope, favoritesOnly,
                                                           viewModel.document.get().selectedLayerCompID, direction);
}

// With an empty search text only favoritesOnly narrows the list, so this check and the one for the
// next comp ignore a search that the caller may have active.
bool canSelectPreviousLayerComp(const ImageEditorViewModel& viewModel, bool favoritesOnly)
{
    return adjacentLayerCompID(viewModel, Direction::previous, {}, Scope::all, favoritesOnly).has_value();
}

bool canSelectNextLayerComp(const ImageEditorViewModel& viewModel, bool favoritesOnly)
{
    return adjacentLayerCompID(viewModel, Direction::next, {}, Scope::all, favoritesOnly).has_value();
}

bool canMoveLayerCompUp(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    const std::optional<std::size_t> index = indexOf(viewModel, id);
    return index && *index > 0;
}

bool canMoveLayerCompDown(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    const std::optional<std::size_t> index = indexOf(viewModel, id);
    // Adding one to the index, rather than subtracting one from the unsigned size, avoids
    // wraparound. With 3 comps, indexes 0 and 1 can move down and 2 cannot.
    return index && *index + 1 < comps(viewModel).size();
}

bool canMoveSelectedLayerCompUp(const ImageEditorViewModel& viewModel)
{
    const std::optional<QUuid> id = selectedID(viewModel);
    return id && canMoveLayerCompUp(viewModel, *id);
}

bool canMoveSelectedLayerCompDown(const ImageEditorViewModel& viewModel)
{
    const std::optional<QUuid> id = selectedID(viewModel);
    return id && canMoveLayerCompDown(viewModel, *id);
}

bool isSelectedLayerCompFavorite(const ImageEditorViewModel& viewModel)
{
    const ImageEditorLayerComp* comp = selectedComp(viewModel);
    return comp && comp->isFavorite;
}

// Counts the layer states stored in the comp, which can differ from the number of layers the
// document has now.
QString layerCompSummary(const ImageEditorLayerComp& comp)
{
    return L10n::format(QStringLiteral("imageEditor.layerComp.summary"), qint64(comp.layerStates.size()));
}

// --- create, apply, restore, update ------------------------------------------

void newLayerComp(ImageEditorViewModel& viewModel, const std::optional<QString>& name,
                  ImageEditorLayerCompCaptureOptions options)
{
    // The number for a default name is the count plus one, read before the new comp is added: with
    // 3 comps in the list it is 4.
    const qint64 number = qint64(comps(viewModel).size()) + 1;
    // The second trim removes a blank that can be left at the end when limitedName shortens the
    // text. A missing or blank name ends up empty here and gets the default name below.
    QString trimmed = name ? TextRules::limitedName(name->trimmed()).trimmed() : QString();
    if (trimmed.isEmpty())
        trimmed = L10n::format(QStringLiteral("imageEditor.layerComp.defaultName"), number);

    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    // The comp is made from the edit's document, and its flags are then set from the options.
    // Selecting it and adding it to the list belong to the same edit, so one commit covers both.
    ImageEditorLayerComp comp = ImageEditorLayerComp::make(trimmed, document);
    comp.capturesVisibility = options.capturesVisibility;
    comp.capturesPosition = options.capturesPosition;
    comp.capturesAppearance = options.capturesAppearance;
    document.selectedLayerCompID = comp.id;
    document.layerComps.push_back(comp);
    finish(edit, "imageEditor.history.layerCompNew", status("imageEditor.status.layerCompSaved", comp.name));
}

bool applyLayerComp(ImageEditorViewModel& viewModel, const QUuid& id)
{
    const std::optional<std::size_t> index = indexOf(viewModel, id);
    if (!index)
        return false;
    // Read where it stands, not copied: a comp holds a state of every layer.
    const ImageEditorLayerComp& comp = comps(viewModel)[*index];
    // Both refusals come before the edit and before the last document state is stored. A refused
    // apply therefore leaves the history and the restore point as they were and only sets a
    // status.
    if (!ImageEditorLayerCompApplication::hasMatchingLayers(comp, viewModel.document.get())) {
        setStatus(viewModel, "imageEditor.status.layerCompNoMatchingLayers");
        return false;
    }
    if (ImageEditorLayerCompApplication::isApplied(comp, viewModel.document.get())) {
        setStatusText(viewModel, status("imageEditor.status.layerCompAlreadyApplied", comp.name));
        return false;
    }
    // Kept as the history keeps the document (the step below retains the
    // same one): a comp of every layer is made only if it is restored.
    if (!viewModel.documentLevel.lastDocumentLayerCompState.get()) {
        // Stored only when nothing is kept yet, so after applying A, then B, then C, the kept
        // state is still the one from before A. A restore clears it, and the next successful apply
        // stores a new one.
        viewModel.documentLevel.lastDocumentLayerCompState =
            std::make_shared<const ImageEditorRetainedDocument>(viewModel.document.get());
    }
    // Built before the commit, because comp refers into the document that the commit replaces.
    const QString applied = status("imageEditor.status.layerCompApplied", comp.name);
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    // The edit's own copy of the comp: the view model's document is replaced
    // by the commit. Applying changes no comp.
    const ImageEditorLayerComp& applying = document.layerComps[*index];
    std::optional<std::vector<std::size_t>> written =
        ImageEditorLayerCompApplication::apply(applying, document, applying.id);
    viewModel.readouts.isEditingLayerMask = false;
    // Handed over before the commit, since the commit is the document change that the written
    // layer indexes describe. Setting it afterwards would attach them to a later change.
    viewModel.nextDocumentMutationWritesLayersAt = std::move(written);
    finish(edit, "imageEditor.history.layerCompApply", applied);
    return true;
}

bool restoreLastDocumentLayerCompState(ImageEditorViewModel& viewModel)
{
    const std::shared_ptr<const ImageEditorRetainedDocument> before =
        viewModel.documentLevel.lastDocumentLayerCompState.get();
    if (!before)
        return false;
    // The kept document is rebuilt and captured into a temporary comp, so that restoring uses the
    // same matching and applying as a listed comp. This comp does not join the list, which is why
    // apply gets no id for it below.
    const ImageEditorLayerComp stored =
        ImageEditorLayerComp::make(L10n::string(QStringLiteral("imageEditor.layerComp.lastDocumentState")),
                                   before->document(viewModel.document.get()));
    if (!ImageEditorLayerCompApplication::hasMatchingLayers(stored, viewModel.document.get())) {
        setStatus(viewModel, "imageEditor.status.layerCompNoMatchingLayers");
        return false;
    }
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    std::optional<std::vector<std::size_t>> written =
        ImageEditorLayerCompApplication::apply(stored, document, std::nullopt);
    viewModel.readouts.isEditingLayerMask = false;
    viewModel.nextDocumentMutationWritesLayersAt = std::move(written);
    finish(edit, "imageEditor.history.layerCompRestoreLastDocumentState",
           L10n::string(QStringLiteral("imageEditor.status.layerCompRestoredLastDocumentState")));
    // Cleared only after the commit, so a restore refused above can be tried again. From here on
    // canRestoreLastDocumentLayerCompState gives false until an apply stores a new state.
    viewModel.documentLevel.lastDocumentLayerCompState = nullptr;
    return true;
}

void updateLayerComp(ImageEditorViewModel& viewModel, const QUuid& id)
{
    const std::optional<std::size_t> index = indexOf(viewModel, id);
    if (!index)
        return;
    const ImageEditorLayerComp old = comps(viewModel)[*index];
    // Captures the layers as they are now, while the lines below carry over what belongs to the
    // comp itself, so the update keeps its identity and settings. A field added to the comp that
    // is not captured from the document must be copied here too, or an update would reset it.
    ImageEditorLayerComp fresh = ImageEditorLayerComp::make(old.name, viewModel.document.get());
    fresh.id = old.id;
    fresh.comment = old.comment;
    fresh.isFavorite = old.isFavorite;
    fresh.capturesVisibility = old.capturesVisibility;
    fresh.capturesPosition = old.capturesPosition;
    fresh.capturesAppearance = old.capturesAppearance;
    fresh.createdAt = old.createdAt;
    fresh.acknowledgedMissingLayerIDs.clear();
    // The kept fields have to be copied before this comparison, so that they cannot count as a
    // change. Equal comps end with a status and no history step.
    if (fresh == old) {
        setStatusText(viewModel, status("imageEditor.status.layerCompUnchanged", old.name));
        return;
    }
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    document.layerComps.edit()[*index] = fresh;
    document.selectedLayerCompID = fresh.id;
    finish(edit, "imageEditor.history.layerCompUpdate", status("imageEditor.status.layerCompUpdated", fresh.name));
}

bool applySelectedLayerComp(ImageEditorViewModel& viewModel)
{
    const std::optional<QUuid> id = selectedID(viewModel);
    return id && applyLayerComp(viewModel, *id);
}

void updateSelectedLayerComp(ImageEditorViewModel& viewModel)
{
    performOnSelectedLayerComp(viewModel, [&](const QUuid& id) { updateLayerComp(viewModel, id); });
}

bool applyPreviousLayerComp(ImageEditorViewModel& viewModel, const QString& searchText, Scope scope, bool favoritesOnly)
{
    return applyStep(viewModel, Direction::previous, searchText, scope, favoritesOnly);
}

bool applyNextLayerComp(ImageEditorViewModel& viewModel, const QString& searchText, Scope scope, bool favoritesOnly)
{
    return applyStep(viewModel, Direction::next, searchText, scope, favoritesOnly);
}

bool applyPreviousFavoriteLayerComp(ImageEditorViewModel& viewModel)
{
    return applyPreviousLayerComp(viewModel, {}, Scope::all, true);
}

bool applyNextFavoriteLayerComp(ImageEditorViewModel& viewModel)
{
    return applyNextLayerComp(viewModel, {}, Scope::all, true);
}

bool applyFilteredLayerComp(ImageEditorViewModel& viewModel, const QString& searchText, Scope scope, bool favoritesOnly)
{
    // Without an active filter the command does nothing, so it cannot apply a comp picked from the
    // unfiltered list.
    if (!isFilterActive(searchText, favoritesOnly))
        return false;
    const std::optional<QUuid> target = ImageEditorLayerCompSearch::preferredResultID(
        comps(viewModel), searchText, scope, favoritesOnly, viewModel.document.get().selectedLayerCompID);
    return target && applyLayerComp(viewModel, *target);
}

// --- editing the list ----------------------------------------------------------

QString layerCompCopyName(const ImageEditorViewModel& viewModel, const QString& sourceName)
{
    std::set<QString> names;
    for (const ImageEditorLayerComp& comp : comps(viewModel))
        names.insert(comp.name);
    // The plain copy name is tried first, then numbered ones from 2 upward until one is free. If
    // the plain name and number 2 are taken, the result carries 3.
    QString candidate = L10n::format(QStringLiteral("imageEditor.layerComp.copyName"), sourceName);
    for (qint64 k = 2; names.contains(candidate); ++k)
        candidate = L10n::format(QStringLiteral("imageEditor.layerComp.copyNameIndexed"), sourceName, k);
    return candidate;
}

std::optional<ImageEditorLayerComp> duplicateLayerComp(ImageEditorViewModel& viewModel, const QUuid& id,
                                                       int insertionIndex)
{
    const std::optional<std::size_t> index = indexOf(viewModel, id);
    // An insertion index equal to the size appends, so with 3 comps the values 0 to 3 are
    // accepted. The negative check must come before the cast, which would turn -1 into a huge
    // number.
    if (!index || insertionIndex < 0 || std::size_t(insertionIndex) > comps(viewModel).size())
        return std::nullopt;
    // The copy keeps the source's layer states, capture flags, comment and favorite mark, and gets
    // its own id, name and creation time. The name is chosen while the list still lacks the copy,
    // so the copy cannot collide with itself.
    ImageEditorLayerComp copy = comps(viewModel)[*index];
    copy.id = QUuid::createUuid();
    copy.name = layerCompCopyName(viewModel, copy.name);
    copy.createdAt = QDateTime::currentDateTimeUtc();

    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    std::vector<ImageEditorLayerComp>& all = document.layerComps.edit();
    all.insert(all.begin() + insertionIndex, copy);
    document.selectedLayerCompID = copy.id;
    finish(edit, "imageEditor.history.layerCompDuplicate", status("imageEditor.status.layerCompDuplicated", copy.name));
    return copy;
}

std::optional<ImageEditorLayerComp> duplicateLayerCompAfterSource(ImageEditorViewModel& viewModel, const QUuid& id)
{
    const std::optional<std::size_t> index = indexOf(viewModel, id);
    if (!index)
        return std::nullopt;
    // One past the source puts the copy directly behind it. For the last comp this equals the
    // size, which duplicateLayerComp accepts as an append.
    return duplicateLayerComp(viewModel, id, int(*index) + 1);
}

void duplicateSelectedLayerComp(ImageEditorViewModel& viewModel)
{
    performOnSelectedLayerComp(viewModel, [&](const QUuid& id) { duplicateLayerCompAfterSource(viewModel, id); });
}

void renameLayerComp(ImageEditorViewModel& viewModel, const QUuid& id, const QString& name)
{
    if (!indexOf(viewModel, id))
        return;
    // Cleaned up in the same way as in newLayerComp, but a name that ends up empty is refused with
    // a status instead of being replaced by a default.
    const QString trimmed = TextRules::limitedName(name.trimmed()).trimmed();
    if (trimmed.isEmpty()) {
        setStatus(viewModel, "imageEditor.status.layerCompNameInvalid");
        return;
    }
    // std::exchange stores the new name and returns the old one, so the comparison tells editComp
    // whether anything changed.
    editComp(
        viewModel, id, [&](ImageEditorLayerComp& comp) { return std::exchange(comp.name, trimmed) != trimmed; },
        "imageEditor.history.layerCompRename",
        [](const ImageEditorLayerComp& comp) { return status("imageEditor.status.layerCompRenamed", comp.name); });
}

bool setLayerCompComment(ImageEditorViewModel& viewModel, const QUuid& id, const QString& comment)
{
    // A comment is trimmed but not passed through limitedName, and an empty one is allowed: it
    // clears the comment and selects its own status text.
    const QString trimmed = comment.trimmed();
    return editComp(
        viewModel, id, [&](ImageEditorLayerComp& comp) { return std::exchange(comp.comment, trimmed) != trimmed; },
        "imageEditor.history.layerCompComment",
        [&](const ImageEditorLayerComp& comp) {
            return status(trimmed.isEmpty() ? "imageEditor.status.layerCompCommentCleared"
                                            : "imageEditor.status.layerCompCommentUpdated",
                          comp.name);
        });
}

// Sets the mark to the given value and does not flip it, so repeating a call with the same value
// returns false. The flip is done by toggleSelectedLayerCompFavorite, which passes the opposite of
// the current mark.
bool toggleLayerCompFavorite(ImageEditorViewModel& viewModel, const QUuid& id, bool isFavorite)
{
    return editComp(
        viewModel, id,
        [&](ImageEditorLayerComp& comp) { return std::exchange(comp.isFavorite, isFavorite) != isFavorite; },
        isFavorite ? "imageEditor.history.layerCompFavoriteAdd" : "imageEditor.history.layerCompFavoriteRemove",
        [&](const ImageEditorLayerComp& comp) {
            return status(isFavorite ? "imageEditor.status.layerCompFavoriteAdded"
                                     : "imageEditor.status.layerCompFavoriteRemoved",
                          comp.name);
        });
}

bool toggleSelectedLayerCompFavorite(ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorLayerComp> comp = selectedLayerComp(viewModel);
    // The selected comp was copied, so the id passed by reference stays valid while the edit
    // replaces the document.
    return comp && toggleLayerCompFavorite(viewModel, comp->id, !comp->isFavorite);
}

bool setLayerCompCapturesVisibility(ImageEditorViewModel& viewModel, const QUuid& id, bool value)
{
    return setFlag(viewModel, id, value, &ImageEditorLayerComp::capturesVisibility,
                   "imageEditor.history.layerCompCaptureVisibility",
                   "imageEditor.status.layerCompCaptureVisibilityEnabled",
                   "imageEditor.status.layerCompCaptureVisibilityDisabled");
}

bool setLayerCompCapturesPosition(ImageEditorViewModel& viewModel, const QUuid& id, bool value)
{
    return setFlag(viewModel, id, value, &ImageEditorLayerComp::capturesPosition,
                   "imageEditor.history.layerCompCapturePosition", "imageEditor.status.layerCompCapturePositionEnabled",
                   "imageEditor.status.layerCompCapturePositionDisabled");
}

bool setLayerCompCapturesAppearance(ImageEditorViewModel& viewModel, const QUuid& id, bool value)
{
    return setFlag(viewModel, id, value, &ImageEditorLayerComp::capturesAppearance,
                   "imageEditor.history.layerCompCaptureAppearance",
                   "imageEditor.status.layerCompCaptureAppearanceEnabled",
                   "imageEditor.status.layerCompCaptureAppearanceDisabled");
}

void reportLayerCompMissingLayers(ImageEditorViewModel& viewModel, const QUuid& id)
{
    const std::optional<std::size_t> index = indexOf(viewModel, id);
    if (!index)
        return;
    const ImageEditorLayerComp comp = comps(viewModel)[*index];
    const std::set<QUuid> missing = missingLayerIDs(viewModel, comp);
    if (missing.empty())
        return;
    // The selection is written straight into the document without an ImageEditorEdit, so reporting
    // commits no history step. The comp was copied above because its name is still needed after
    // this assignment.
    ImageEditorDocument document = viewModel.document.get();
    document.selectedLayerCompID = comp.id;
    viewModel.document = std::move(document);
    setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.layerCompMissingLayers"), comp.name,
                                          qint64(missing.size())));
}

bool clearLayerCompWarning(ImageEditorViewModel& viewModel, const QUuid& id)
{
    // An unknown id gives an empty set, just like a comp with no missing layers, and both make the
    // function return false without an edit.
    const std::set<QUuid> missing = [&] {
        const std::optional<std::size_t> index = indexOf(viewModel, id);
        return index ? missingLayerIDs(viewModel, comps(viewModel)[*index]) : std::set<QUuid>{};
    }();
    return editComp(
        viewModel, id,
        [&](ImageEditorLayerComp& comp) {
            if (missing.empty())
                return false;
            // Adds to the ids acknowledged earlier instead of replacing them. The comp's stored
            // layer states are not touched.
            comp.acknowledgedMissingLayerIDs.insert(missing.begin(), missing.end());
            return true;
        },
        "imageEditor.history.layerCompClearWarning",
        [](const ImageEditorLayerComp& comp) {
            return status("imageEditor.status.layerCompWarningCleared", comp.name);
        });
}

bool clearSelectedLayerCompWarning(ImageEditorViewModel& viewModel)
{
    const std::optional<QUuid> id = selectedID(viewModel);
    return id && clearLayerCompWarning(viewModel, *id);
}

bool clearAllLayerCompWarnings(ImageEditorViewModel& viewModel)
{
    // The comps to change are collected first, so no edit is opened when there is nothing to
    // clear. The indexes stay valid because the list is neither reordered nor resized before they
    // are used.
    std::vector<std::pair<std::size_t, std::set<QUuid>>> noted;
    for (std::size_t i = 0; i < comps(viewModel).size(); ++i) {
        std::set<QUuid> missing = missingLayerIDs(viewModel, comps(viewModel)[i]);
        if (!missing.empty())
            noted.emplace_back(i, std::move(missing));
    }
    if (noted.empty())
        return false;
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    std::vector<ImageEditorLayerComp>& all = document.layerComps.edit();
    for (const auto& [index, missing] : noted)
        all[index].acknowledgedMissingLayerIDs.insert(missing.begin(), missing.end());
    // One commit covers all the comps. The number in the status counts comps, not layers: two
    // comps with three missing layers each report 2. Unlike editComp, this leaves the selection
    // alone.
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.layerCompClearAllWarnings")),
                L10n::format(QStringLiteral("imageEditor.status.layerCompAllWarningsCleared"), qint64(noted.size())));
    return true;
}

void deleteLayerComp(ImageEditorViewModel& viewModel, const QUuid& id)
{
    const std::optional<std::size_t> index = indexOf(viewModel, id);
    if (!index)
        return;
    // Copied before the erase, because the status names a comp that is gone by then.
    const QString name = comps(viewModel)[*index].name;
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    std::vector<ImageEditorLayerComp>& all = document.layerComps.edit();
    all.erase(all.begin() + std::ptrdiff_t(*index));
    // Deleting a comp that is not selected keeps the selection. Otherwise the last remaining comp
    // is selected, wherever the deleted one stood, or none if the list is now empty: deleting the
    // selected A from A, B, C selects C.
    if (document.selectedLayerCompID == id) {
        document.selectedLayerCompID =
            document.layerComps.empty() ? std::nullopt : std::optional(document.layerComps.back().id);
    }
    finish(edit, "imageEditor.history.layerCompDelete", status("imageEditor.status.layerCompDeleted", name));
}

void deleteSelectedLayerComp(ImageEditorViewModel& viewModel)
{
    performOnSelectedLayerComp(viewModel, [&](const QUuid& id) { deleteLayerComp(viewModel, id); });
}

bool reorderLayerComps(ImageEditorViewModel& viewModel, const QUuid& id, int targetIndex, const QString& statusKey)
{
    const std::optional<std::size_t> index = indexOf(viewModel, id);
    // Refusing out-of-range and unchanged positions here lets the move functions pass an index
    // just outside the list without checks of their own. The negative test precedes the casts to
    // an unsigned type.
    if (!index || targetIndex < 0 || std::size_t(targetIndex) == *index
        || std::size_t(targetIndex) >= comps(viewModel).size())
        return false;
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    std::vector<ImageEditorLayerComp>& all = document.layerComps.edit();
    ImageEditorLayerComp comp = std::move(all[*index]);
    all.erase(all.begin() + std::ptrdiff_t(*index));
    // Because the comp is erased first, targetIndex is the position it ends up at in both
    // directions. Moving A to 2 in A, B, C leaves B, C and inserts at the end, giving B, C, A.
    all.insert(all.begin() + targetIndex, std::move(comp));
    const ImageEditorLayerComp& moved = all[std::size_t(targetIndex)];
    document.selectedLayerCompID = moved.id;
    // The status text is formatted before the commit runs, while the moved comp's reference into
    // the edit's list is still good.
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.layerCompReorder")),
                L10n::format(statusKey, moved.name));
    return true;
}

bool moveLayerCompToTop(ImageEditorViewModel& viewModel, const QUuid& id)
{
    return reorderLayerComps(viewModel, id, 0, QStringLiteral("imageEditor.status.layerCompMovedToTop"));
}

bool moveLayerCompUp(ImageEditorViewModel& viewModel, const QUuid& id)
{
    const std::optional<std::size_t> index = indexOf(viewModel, id);
    // For the first comp this passes -1, which reorderLayerComps refuses, so the result is false.
    return index
           && reorderLayerComps(viewModel, id, int(*index) - 1, QStringLiteral("imageEditor.status.layerCompMovedUp"));
}

bool moveLayerCompDown(ImageEditorViewModel& viewModel, const QUuid& id)
{
    const std::optional<std::size_t> index = indexOf(viewModel, id);
    // For the last comp this passes the size of the list, which reorderLayerComps refuses in the
    // same way.
    return index
           && reorderLayerComps(viewModel, id, int(*index) + 1,
                                QStringLiteral("imageEditor.status.layerCompMovedDown"));
}

bool moveLayerCompToBottom(ImageEditorViewModel& viewModel, const QUuid& id)
{
    const int count = int(comps(viewModel).size());
    return count > 0
           && reorderLayerComps(viewModel, id, count - 1, QStringLiteral("imageEditor.status.layerCompMovedToBottom"));
}

// The target is the index after the move, the same meaning as the result of moveDestinationIndex,
// and not the gap between rows where a drop happened.
bool moveLayerComp(ImageEditorViewModel& viewModel, const QUuid& id, int targetIndex)
{
    return reorderLayerComps(viewModel, id, targetIndex, QStringLiteral("imageEditor.status.layerCompMoved"));
}

void selectLayerComp(ImageEditorViewModel& viewModel, const QUuid& id)
{
    const std::optional<std::size_t> index = indexOf(viewModel, id);
    if (!index)
        return;
    // Copied because the document may be replaced below. The document is assigned only when the
    // selection really changes, but the status is set in both cases.
    const QString name = comps(viewModel)[*index].name;
    if (viewModel.document.get().selectedLayerCompID != id) {
        ImageEditorDocument document = viewModel.document.get();
        document.selectedLayerCompID = id;
        viewModel.document = std::move(document);
    }
    setStatusText(viewModel, status("imageEditor.status.layerCompSelected", name));
}

bool selectAdjacentFilteredLayerComp(ImageEditorViewModel& viewModel, Direction direction, const QString& searchText,
                                     Scope scope, bool favoritesOnly)
{
    // Moves only the selection; the layers stay as they are, in contrast to applyStep, which
    // applies the comp it finds.
    const std::optional<QUuid> target = ImageEditorLayerCompSearch::filteredAdjacentLayerCompID(
        comps(viewModel), searchText, scope, favoritesOnly, viewModel.document.get().selectedLayerCompID, direction);
    if (!target)
        return false;
    selectLayerComp(viewModel, *target);
    return true;
}

void performOnSelectedLayerComp(ImageEditorViewModel& viewModel, const std::function<void(const QUuid&)>& operation)
{
    // The id is a local copy, so the operation may replace the document or delete the comp while
    // still using its reference. Without a selected comp the operation is not called.
    if (const std::optional<QUuid> id = selectedID(viewModel))
        operation(*id);
}

} // namespace nilt
