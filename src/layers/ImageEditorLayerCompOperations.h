/*
 * Declares the layer comp commands as free functions over a view model passed in by reference,
 * with no state of their own here. Queries take it const and answer what a menu or button needs to
 * know. Operations take it non-const and report through a bool, an optional comp or nothing. Most
 * operations name their comp by id, and the variants for the selected comp drop that argument.
 * Navigation comes in pairs: a query that finds or tests a neighbour and an operation that selects
 * or applies one.
 */
#pragma once

#include "document/ImageEditorLayerComp.h"
#include "layers/ImageEditorLayerCompDefaults.h"

#include <QString>
#include <QUuid>

#include <functional>
#include <optional>
#include <set>

namespace nilt {

// A forward declaration is enough because the view model appears here by reference alone. A source
// file that reaches into it needs its full header.
class ImageEditorViewModel;

// --- queries on the current document ----------------------------------------
std::optional<ImageEditorLayerComp> selectedLayerComp(const ImageEditorViewModel& viewModel);
bool hasSelectedLayerComp(const ImageEditorViewModel& viewModel);
// A selected comp the document does not show yet (matching layers or not).
bool canApplySelectedLayerComp(const ImageEditorViewModel& viewModel);
bool canRestoreLastDocumentLayerCompState(const ImageEditorViewModel& viewModel);
// Only the selected comp can count as applied.
bool isLayerCompApplied(const ImageEditorViewModel& viewModel, const QUuid& id);
QString applyLayerCompActionTitle(const ImageEditorViewModel& viewModel, const std::optional<QUuid>& id);
// The same title for a comp known to be applied or not.
QString applyLayerCompActionTitle(bool isApplied);
// Being a set, the result holds an id once and iterates in QUuid order, which says nothing about
// the order of layers in the comp or the document.
std::set<QUuid> missingLayerIDs(const ImageEditorViewModel& viewModel, const ImageEditorLayerComp& comp);
bool layerCompHasMissingLayers(const ImageEditorViewModel& viewModel, const ImageEditorLayerComp& comp);
bool selectedLayerCompHasMissingLayers(const ImageEditorViewModel& viewModel);
bool hasLayerCompsWithMissingLayers(const ImageEditorViewModel& viewModel);

// Differs from the function of the same name in ImageEditorLayerCompSearch by its first argument:
// that one is handed a comp list and a current id, this one a view model.
std::optional<QUuid> adjacentLayerCompID(const ImageEditorViewModel& viewModel,
                                         ImageEditorLayerCompNavigationDirection direction, const QString& searchText,
                                         ImageEditorLayerCompSearchScope scope, bool favoritesOnly);
// There is no parameter for search text here, so a caller that holds one asks adjacentLayerCompID
// and tests the optional it gets back.
bool canSelectPreviousLayerComp(const ImageEditorViewModel& viewModel, bool favoritesOnly = false);
bool canSelectNextLayerComp(const ImageEditorViewModel& viewModel, bool favoritesOnly = false);
bool canMoveLayerCompUp(const ImageEditorViewModel& viewModel, const QUuid& id);
bool canMoveLayerCompDown(const ImageEditorViewModel& viewModel, const QUuid& id);
bool canMoveSelectedLayerCompUp(const ImageEditorViewModel& viewModel);
bool canMoveSelectedLayerCompDown(const ImageEditorViewModel& viewModel);
bool isSelectedLayerCompFavorite(const ImageEditorViewModel& viewModel);
QString layerCompSummary(const ImageEditorLayerComp& comp);

// --- create, apply, restore, update ------------------------------------------
// Every change is one undo step and one history entry, its status set last.
void newLayerComp(ImageEditorViewModel& viewModel, const std::optional<QString>& name,
                  ImageEditorLayerCompCaptureOptions options);
// Keeps the document from before the first of a run of applications, for
// restoreLastDocumentLayerCompState.
bool applyLayerComp(ImageEditorViewModel& viewModel, const QUuid& id);
// Undoes a whole run: after applying comps A, B and C in a row, the document that comes back is
// the one from before A, not the one from before C. canRestoreLastDocumentLayerCompState is the
// query to enable it by.
bool restoreLastDocumentLayerCompState(ImageEditorViewModel& viewModel);
// Returns nothing, so a caller that must know whether the id led to a change has to compare the
// comp before and after.
void updateLayerComp(ImageEditorViewModel& viewModel, const QUuid& id);
bool applySelectedLayerComp(ImageEditorViewModel& viewModel);
void updateSelectedLayerComp(ImageEditorViewModel& viewModel);
bool applyPreviousLayerComp(ImageEditorViewModel& viewModel, const QString& searchText,
                            ImageEditorLayerCompSearchScope scope, bool favoritesOnly);
bool applyNextLayerComp(ImageEditorViewModel& viewModel, const QString& searchText,
                        ImageEditorLayerCompSearchScope scope, bool favoritesOnly);
// The favourite variants take neither search text nor scope. A caller that wants favourites within
// a search uses applyPreviousLayerComp or applyNextLayerComp with favoritesOnly set.
bool applyPreviousFavoriteLayerComp(ImageEditorViewModel& viewModel);
bool applyNextFavoriteLayerComp(ImageEditorViewModel& viewModel);
// Return in the search field: the selected comp when it matches, else the
// first match; nothing while no filter is active.
bool applyFilteredLayerComp(ImageEditorViewModel& viewModel, const QString& searchText,
                            ImageEditorLayerCompSearchScope scope, bool favoritesOnly);

// --- editing the list --------------------------------------------------------
std::optional<ImageEditorLayerComp> duplicateLayerComp(ImageEditorViewModel& viewModel, const QUuid& id,
                                                       int insertionIndex);
std::optional<ImageEditorLayerComp> duplicateLayerCompAfterSource(ImageEditorViewModel& viewModel, const QUuid& id);
void duplicateSelectedLayerComp(ImageEditorViewModel& viewModel);
QString layerCompCopyName(const ImageEditorViewModel& viewModel, const QString& sourceName);
void renameLayerComp(ImageEditorViewModel& viewModel, const QUuid& id, const QString& name);
bool setLayerCompComment(ImageEditorViewModel& viewModel, const QUuid& id, const QString& comment);
// Needs the flag from the caller besides the id, while toggleSelectedLayerCompFavorite takes
// neither.
bool toggleLayerCompFavorite(ImageEditorViewModel& viewModel, const QUuid& id, bool isFavorite);
bool toggleSelectedLayerCompFavorite(ImageEditorViewModel& viewModel);
// One setter for each captured aspect. As every change is its own undo step, switching two aspects
// through these takes two undos to reverse.
bool setLayerCompCapturesVisibility(ImageEditorViewModel& viewModel, const QUuid& id, bool value);
bool setLayerCompCapturesPosition(ImageEditorViewModel& viewModel, const QUuid& id, bool value);
bool setLayerCompCapturesAppearance(ImageEditorViewModel& viewModel, const QUuid& id, bool value);
void reportLayerCompMissingLayers(ImageEditorViewModel& viewModel, const QUuid& id);
bool clearLayerCompWarning(ImageEditorViewModel& viewModel, const QUuid& id);
bool clearSelectedLayerCompWarning(ImageEditorViewModel& viewModel);
bool clearAllLayerCompWarnings(ImageEditorViewModel& viewModel);
void deleteLayerComp(ImageEditorViewModel& viewModel, const QUuid& id);
void deleteSelectedLayerComp(ImageEditorViewModel& viewModel);
// The caller passes the status key, so different commands can share one reordering and still
// report themselves differently.
bool reorderLayerComps(ImageEditorViewModel& viewModel, const QUuid& id, int targetIndex, const QString& statusKey);
bool moveLayerCompToTop(ImageEditorViewModel& viewModel, const QUuid& id);
bool moveLayerCompUp(ImageEditorViewModel& viewModel, const QUuid& id);
bool moveLayerCompDown(ImageEditorViewModel& viewModel, const QUuid& id);
bool moveLayerCompToBottom(ImageEditorViewModel& viewModel, const QUuid& id);
bool moveLayerComp(ImageEditorViewModel& viewModel, const QUuid& id, int targetIndex);
// Selection alone: no undo step, no history entry.
void selectLayerComp(ImageEditorViewModel& viewModel, const QUuid& id);
bool selectAdjacentFilteredLayerComp(ImageEditorViewModel& viewModel, ImageEditorLayerCompNavigationDirection direction,
                                     const QString& searchText, ImageEditorLayerCompSearchScope scope,
                                     bool favoritesOnly);
// The operation receives the id and no view model, so a callback that changes something must
// capture the view model itself. The id arrives by reference: copy it to keep it beyond the call.
void performOnSelectedLayerComp(ImageEditorViewModel& viewModel, const std::function<void(const QUuid&)>& operation);

} // namespace nilt
