#pragma once

#include "document/ImageEditorTool.h"

#include <QChar>
#include <QStringView>

#include <optional>
#include <vector>

namespace nilt {

// One single-letter key and the tools it selects, in the order the key
// cycles through them.
struct ImageEditorToolShortcutGroup {
    QChar key;
    std::vector<ImageEditorTool> tools;

    // The fixed table of 20 groups; every tool is in exactly one.
    static const std::vector<ImageEditorToolShortcutGroup>& all();

    // The group of a key text after lower-casing; an empty text or one of
    // more than one character finds none.
    static std::optional<ImageEditorToolShortcutGroup> group(QStringView key);
    static std::optional<ImageEditorToolShortcutGroup> group(ImageEditorTool tool);
    // Whether the tool opens its group (false for a tool no group lists).
    static bool isFirstTool(ImageEditorTool tool);

    // What pressing the key again selects: the tool after `current` when it
    // belongs to the group (wrapping), else the group's first tool.
    [[nodiscard]] ImageEditorTool toolAfter(ImageEditorTool current) const;

    friend bool operator==(const ImageEditorToolShortcutGroup&, const ImageEditorToolShortcutGroup&) = default;
};

} // namespace nilt
