#pragma once

#include <QObject>

#include <cstdint>
#include <functional>

class QWidget;

namespace nilt {

class ImageEditorViewModel;

// Whether a section of the Properties panel has anything new to show: the
// inspector refreshes every shown section after each turn that wrote the
// view model, and a stroke, Select All or a tool change read every row of
// the shape, selection and text sections again. A section asks before its
// rows read the view model.
class ImageEditorInspectorReadGate : public QObject {
    Q_OBJECT
public:
    // `groupsRead`: the bits of the view model's groups (ImageEditorStateGroup)
    // besides the document that the section reads; any write to one of them
    // refreshes it. `section` is the section's widget: an edit made through
    // one of its controls refreshes it whatever changed, so a refused value
    // is put back.
    ImageEditorInspectorReadGate(ImageEditorViewModel& viewModel, std::uint64_t groupsRead, QWidget& section,
                                 std::function<void()> refresh);

    // Whether the rows must read again: at the first ask, after the
    // section's own edit, a write of a group it reads, a write of the
    // document for which `documentReadsChanged` (asked then, and remembering
    // what it saw) answers yes, or when `otherReadsChanged` (the section's
    // reads of groups written too often to follow whole).
    [[nodiscard]] bool shouldRefresh(const std::function<bool()>& documentReadsChanged, bool otherReadsChanged = false);
    // A `documentReadsChanged` for a section that reads the document
    // through the selected layers alone (ImageEditorInspectorLayerReads):
    // yes when those reads differ from the ones it last saw, or are too
    // many layers to compare.
    [[nodiscard]] static std::function<bool()> selectedLayerReadsChanged(const ImageEditorViewModel& viewModel);
    // Follows the section's controls made since, for their edits; those it
    // follows already are left as they are.
    void watchEditsIn(QWidget& widget);

    // How many refreshes of the rows of `section` its gate has let run so
    // far, for counting what an action costs the panel; 0 for a section
    // without one.
    [[nodiscard]] static std::uint64_t refreshesRunIn(const QWidget& section);

private:
    void noteOwnEdit();

    std::uint64_t groupsRead_;
    std::uint64_t written_ = 0;
    bool hasRead_ = false;
    bool isOwnEditPending_ = false;
    std::uint64_t refreshesRun_ = 0;
    std::function<void()> refresh_;
};

} // namespace nilt
