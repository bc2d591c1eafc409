#pragma once

#include <QString>

namespace nilt {

class ImageEditorViewModel;

// The hint card at the foot of the editor: what a canvas click will do. On
// the tools tab it names the selected tool with its one-line help; on the
// components tab the component library with its fixed subtitle.
struct ImageEditorToolHintContent {
    QString identifier; // the card's object name
    QString title;
    QString subtitle;
    QString value; // the tool's or component kind's raw value
    // The title row's icon: a symbol name, or empty where the title row
    // draws the tool's own glyph (the paint bucket).
    QString symbol;
    friend bool operator==(const ImageEditorToolHintContent&, const ImageEditorToolHintContent&) = default;
};

[[nodiscard]] ImageEditorToolHintContent toolHintContent(const ImageEditorViewModel& viewModel);
// The card keeps a little more room below it while the status bar shows.
[[nodiscard]] int toolHintBottomPadding(bool isStatusBarVisible);

} // namespace nilt
