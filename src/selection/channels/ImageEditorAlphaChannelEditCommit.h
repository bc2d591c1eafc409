#pragma once

#include "document/ImageEditorSelectionMask.h"

#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

namespace nilt {

class ImageEditorViewModel;

// How the alpha channel operations find a channel and store a rewritten
// mask: one undo step with its history entry, or only a status when the
// edit failed or changed nothing.
namespace ImageEditorAlphaChannelEditCommit {

inline QString text(const char* key) { return QString::fromLatin1(key); }

[[nodiscard]] std::optional<qsizetype> channelIndex(const ImageEditorViewModel& viewModel, const QUuid& id);

[[nodiscard]] bool hasContent(const ImageEditorSelectionMask& mask, QSizeF canvasSize);

// The selection rasterized at the canvas size, when it selects something;
// otherwise the status says there is no selection.
[[nodiscard]] std::optional<ImageEditorSelectionMask> guardedSelectionMask(ImageEditorViewModel& viewModel);

// The edit commit of a channel's pixels: failed, unchanged or stored.
struct PixelEditKeys {
    const char* history;
    const char* status;
};

// `status` writes the stored edit's status from the channel name; without
// it the status key is formatted with the name.
void commitChannelMask(ImageEditorViewModel& viewModel, qsizetype index,
                       const std::optional<ImageEditorSelectionMask>& result, PixelEditKeys keys,
                       const std::function<QString(const QString&)>& status);

using MaskTransform = std::function<std::optional<ImageEditorSelectionMask>(const ImageEditorSelectionMask&)>;

// Commits `transform` of the channel's mask; an unknown id does nothing.
void editChannel(ImageEditorViewModel& viewModel, const QUuid& id, const MaskTransform& transform, PixelEditKeys keys,
                 const std::function<QString(const QString&)>& status = {});

} // namespace ImageEditorAlphaChannelEditCommit

} // namespace nilt
