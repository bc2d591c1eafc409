#pragma once

namespace nilt {

// What a block of the inspector may implement besides QWidget. The
// inspector asks every block that implements it whether it shows, and
// refreshes it only while it shows, at most once per event-loop turn after
// published changes. A block that does not implement it is shown while it
// exists and refreshes itself.
class ImageEditorInspectorSectionBody {
public:
    virtual ~ImageEditorInspectorSectionBody() = default;
    // Whether the block has anything to show for the editor state now.
    [[nodiscard]] virtual bool isShownInInspector() const { return true; }
    // Reads the view model again. Widgets are kept, never rebuilt; values
    // are set under QSignalBlocker so that setting one never writes it.
    virtual void refreshFromViewModel() = 0;
};

} // namespace nilt
