#pragma once

#include "document/ImageEditorAlphaChannel.h"
#include "document/ImageEditorSelection.h"

#include <QByteArray>

#include <optional>
#include <vector>

namespace nilt {

// A saved project's content, split so that the selections and channels are
// compared as values and only the rest as encoded bytes. Deliberately
// without equality: it is asked whether a record matches, not compared.
struct ImageEditorProjectContentCheckpoint {
    std::optional<ImageEditorSelection> selection;
    std::optional<ImageEditorSelection> savedSelection;
    std::vector<ImageEditorAlphaChannel> alphaChannels;
    QByteArray remainingData;
};

} // namespace nilt
