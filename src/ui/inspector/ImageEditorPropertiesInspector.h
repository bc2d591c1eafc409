#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <array>
#include <vector>

namespace nilt {

class ImageEditorInspectorSectionBody;
class ImageEditorView;

// The properties inspector: one column of 21 sections in a fixed order,
// each deciding for itself whether it shows. Every section keeps its
// widgets; a refresh reads the view model into them, and skips the sections
// that are hidden.
class ImageEditorPropertiesInspector : public QWidget {
    Q_OBJECT
public:
    enum class Section {
        layerHeader,
        figmaImageFill,
        figmaComponentProperties,
        shapeAndLayout,
        adjustment,
        selectionAndFill,
        filterParameters,
        distortionFilterParameters,
        smartFilters,
        text,
        pathProperties,
        penAndLayerCommands,
        layerValueSummary,
        layerStyle,
        dropShadow,
        innerShadow,
        glow,
        overlay,
        satin,
        bevel,
        documentTransform,
    };
    static constexpr int sectionCount = 21;

    // Made with its sections' frames alone: their contents follow a section
    // at a time whenever the event loop is idle, and all at once when the
    // inspector shows or refreshes first.
    // Made hidden, it would otherwise build some 20 sections (about two
    // thirds of mounting the dock) in the turn that mounts it.
    explicit ImageEditorPropertiesInspector(ImageEditorView& view, QWidget* parent = nullptr);

    // One pass over the sections: each shown section reads the view model.
    void refresh();
    // The parts of the sections' contents still to make.
    [[nodiscard]] int partsToMake() const { return partCount - partsMade_; }
    // The frame of a section (shown or hidden), and what it holds (nullptr
    // while the section has no content).
    [[nodiscard]] QWidget* sectionFrame(Section section) const { return entries_[std::size_t(section)].frame; }
    [[nodiscard]] QWidget* sectionContent(Section section) const { return entries_[std::size_t(section)].content; }
    [[nodiscard]] bool isSectionShown(Section section) const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Entry {
        QWidget* frame = nullptr;
        QWidget* content = nullptr;
        ImageEditorInspectorSectionBody* body = nullptr;
    };
    // A part for each section, and one more for the shape section's style
    // block.
    static constexpr int partCount = sectionCount + 1;
    void place(Section section, QWidget* content);
    void adjustPickers(QWidget& within);
    void makePartsLater();
    // Makes the next section's contents; whether any is still to make.
    bool makeNextPart();
    // The next part made, or the layout of one made, in an idle turn of its
    // own; whether any step is left.
    bool takeNextStep();
    void makeRemainingParts();

    ImageEditorView& view_;
    std::array<Entry, sectionCount> entries_;
    int partsMade_ = 0;
    // Parts made whose hidden widgets are still owed their move and resize
    // events, sent a part an idle turn: left to the first grab of the
    // window, which sends every widget beneath it what it is owed, some 500
    // of them were laid out at once in the turn the editor's picture was
    // first taken after a large open.
    std::vector<QPointer<QWidget>> owedParts_;
    // The window watched for its paints while parts are left, and whether it
    // painted in the turn of the part asked for.
    QPointer<QWidget> paintWatchedWindow_;
    bool windowPaintedThisTurn_ = false;
    // Started as the part is asked for, at the start of the turn: how long
    // the work queued before it took.
    QElapsedTimer partAskedFor_;
};

} // namespace nilt
