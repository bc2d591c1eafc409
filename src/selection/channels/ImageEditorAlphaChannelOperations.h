#pragma once

#include "document/ImageEditorSelectionMask.h"
#include "document/ImageEditorSelectionMode.h"
#include "editor/selection/ImageEditorChannelPreview.h"
#include "platform/PlatformImage.h"

#include <QString>
#include <QUuid>

#include <cstdint>
#include <functional>
#include <optional>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorLayer;

// The saved alpha channels of the document: making them from the
// selection, a layer or a colour channel, loading them back as the
// selection, turning them into a layer mask or a layer, rewriting their
// pixels and managing the list. Every change is one undo step with its
// history entry; a refusal only sets the status. By-id operations ignore an
// id that names no channel; the "selected" forms act on the selected
// channel and do nothing without one. Channel masks are canvas masks: the
// canvas size rounded, row 0 at the top, 255 fully selected.
namespace ImageEditorAlphaChannelOperations {

// --- creation and loading ---------------------------------------------------
void saveSelectionAsAlphaChannel(ImageEditorViewModel& viewModel);
void createBlankAlphaChannel(ImageEditorViewModel& viewModel);
void createAlphaChannelFromLayerMask(ImageEditorViewModel& viewModel);
void createAlphaChannelFromLayerTransparency(ImageEditorViewModel& viewModel);
void createAlphaChannelFromChannel(ImageEditorViewModel& viewModel, ImageEditorChannelPreview channel);
void saveCurrentChannelAsAlphaChannel(ImageEditorViewModel& viewModel);
void loadChannelSelection(ImageEditorViewModel& viewModel, ImageEditorChannelPreview channel);
void selectAlphaChannel(ImageEditorViewModel& viewModel, const QUuid& id);
void loadAlphaChannelSelection(ImageEditorViewModel& viewModel, const QUuid& id);
void loadSelectedAlphaChannelSelection(ImageEditorViewModel& viewModel);
void updateAlphaChannelFromSelection(ImageEditorViewModel& viewModel, const QUuid& id);
void updateSelectedAlphaChannelFromSelection(ImageEditorViewModel& viewModel);

[[nodiscard]] std::optional<ImageEditorSelectionMask> canvasMaskFromLayerMask(const ImageEditorViewModel& viewModel,
                                                                              const PlatformImage& mask,
                                                                              const ImageEditorLayer& layer);
[[nodiscard]] std::optional<ImageEditorSelectionMask>
canvasMaskFromLayerTransparency(const ImageEditorViewModel& viewModel, qsizetype index);
// The name as given when no channel has it, else with " 2", " 3", ...
[[nodiscard]] QString uniqueAlphaChannelName(const ImageEditorViewModel& viewModel, const QString& proposed);

// --- to a layer mask and to a layer -----------------------------------------
void applyAlphaChannelToLayerMask(ImageEditorViewModel& viewModel, const QUuid& id);
void applySelectedAlphaChannelToLayerMask(ImageEditorViewModel& viewModel);
// A new opaque gray layer above the active layer (inside it when it is a
// group); never inside a locked group, where it goes above the outermost
// locked group instead.
void createLayerFromAlphaChannel(ImageEditorViewModel& viewModel, const QUuid& id);
void createLayerFromSelectedAlphaChannel(ImageEditorViewModel& viewModel);

// --- pixel edits -------------------------------------------------------------
// A radius absent takes the selection modify amount; every radius is
// clamped to its operation's range.
void invertAlphaChannel(ImageEditorViewModel& viewModel, const QUuid& id);
void fillAlphaChannelWhite(ImageEditorViewModel& viewModel, const QUuid& id);
void clearAlphaChannel(ImageEditorViewModel& viewModel, const QUuid& id);
void thresholdAlphaChannel(ImageEditorViewModel& viewModel, const QUuid& id, uint8_t level = 127);
void featherAlphaChannel(ImageEditorViewModel& viewModel, const QUuid& id, std::optional<qint64> radius = {});
void expandAlphaChannel(ImageEditorViewModel& viewModel, const QUuid& id, std::optional<qint64> radius = {});
void contractAlphaChannel(ImageEditorViewModel& viewModel, const QUuid& id, std::optional<qint64> radius = {});
void smoothAlphaChannel(ImageEditorViewModel& viewModel, const QUuid& id, std::optional<qint64> radius = {});
void fillAlphaChannelHoles(ImageEditorViewModel& viewModel, const QUuid& id);
void removeAlphaChannelSpeckles(ImageEditorViewModel& viewModel, const QUuid& id, std::optional<qint64> size = {});
void flipAlphaChannel(ImageEditorViewModel& viewModel, const QUuid& id, bool horizontal);
void rotateAlphaChannel(ImageEditorViewModel& viewModel, const QUuid& id, int quarterTurns);
void scaleAlphaChannel(ImageEditorViewModel& viewModel, const QUuid& id, double factor);
void fitAlphaChannelToCanvas(ImageEditorViewModel& viewModel, const QUuid& id);
// (dx, dy) in canvas units, y down.
void moveAlphaChannel(ImageEditorViewModel& viewModel, const QUuid& id, double dx, double dy);
// The move step n from the selection modify amount; "up" moves the content
// up on the screen (towards row 0).
void moveAlphaChannelLeft(ImageEditorViewModel& viewModel, const QUuid& id);
void moveAlphaChannelRight(ImageEditorViewModel& viewModel, const QUuid& id);
void moveAlphaChannelUp(ImageEditorViewModel& viewModel, const QUuid& id);
void moveAlphaChannelDown(ImageEditorViewModel& viewModel, const QUuid& id);
void combineSelectionIntoAlphaChannel(ImageEditorViewModel& viewModel, const QUuid& id, ImageEditorSelectionMode mode);

// The pixel edit an automation request names by its action word ("invert",
// "fillWhite", ... "intersectSelection"), run on the channel `id` with the
// default radius and level. False, with nothing run, for a word that names
// no edit: the caller answers the request with its own error.
bool performAlphaChannelAction(ImageEditorViewModel& viewModel, const QUuid& id, QStringView action);

// --- the list ----------------------------------------------------------------
void duplicateAlphaChannel(ImageEditorViewModel& viewModel, const QUuid& id);
void deleteAlphaChannel(ImageEditorViewModel& viewModel, const QUuid& id);
// Trimmed; empty names are refused. Stored as given, never escaped here:
// writers escape for their own format.
void renameAlphaChannel(ImageEditorViewModel& viewModel, const QUuid& id, const QString& name);
void selectPreviousAlphaChannel(ImageEditorViewModel& viewModel);
void selectNextAlphaChannel(ImageEditorViewModel& viewModel);

// Runs a by-id operation on the selected channel, or nothing without one.
void performOnSelectedAlphaChannel(ImageEditorViewModel& viewModel,
                                   const std::function<void(ImageEditorViewModel&, const QUuid&)>& operation);

} // namespace ImageEditorAlphaChannelOperations

} // namespace nilt
