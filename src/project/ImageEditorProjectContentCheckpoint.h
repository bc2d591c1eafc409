#pragma once

#include "document/ImageEditorAlphaChannel.h"
#include "document/ImageEditorSelection.h"

#include <QByteArray>
#include <QString>

#include <expected>
#include <optional>
#include <vector>

namespace nilt {

struct ImageEditorProjectDocument;

// A saved project's content, split so that the selections and channels are
// compared as values and only the rest as encoded bytes. Deliberately
// without equality: it is asked whether a record matches, not compared.
struct ImageEditorProjectContentCheckpoint {
    std::optional<ImageEditorSelection> selection;
    std::optional<ImageEditorSelection> savedSelection;
    std::vector<ImageEditorAlphaChannel> alphaChannels;
    QByteArray remainingData;

    // The checkpoint of a record: its selections and channels, and the
    // project encoding of the rest. Fails with the encoder's error.
    static std::expected<ImageEditorProjectContentCheckpoint, QString> make(const ImageEditorProjectDocument& project);

    // Whether a record has this content: true or false, or nothing
    // (undecided) when its selections or channels differ, in which case the
    // caller compares the full encoding with the saved bytes. Fails with the
    // encoder's error.
    [[nodiscard]] std::expected<std::optional<bool>, QString> matches(const ImageEditorProjectDocument& project) const;
};

} // namespace nilt
