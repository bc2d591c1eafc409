#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <array>
#include <vector>

namespace nilt {

class ImageEditorInspectorAdjustmentSection;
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
    // at a time whenever the event loop is idle. Made hidden, it would
    // otherwise build some 20 sections (about two thirds of mounting the
    // dock) in the turn that mounts it.
    // Shown first, it opens with the sections that fill what the dock shows
    // of it, each made if still unmade; the sections below follow one an
    // idle turn, top first, and at once when a scroll, a focus move or a
    // reveal reaches them. All at once, they were some 75 ms in the turn that
    // opens the panel just after a window comes up.
    explicit ImageEditorPropertiesInspector(ImageEditorView& view, QWidget* parent = nullptr);

    // One pass over the sections: each shown section reads the view model.
    void refresh();
    // Opens every section down to `section`, made and read, and those that
    // fill `heightBelow` points under it, for a scroll that brings it up.
    void openThrough(Section section, int heightBelow = 0);
    // The parts of the sections' contents still to make.
    [[nodiscard]] int partsToMake() const { return partCount - partsMade_; }
    // The sections, top first, that are not open yet.
    [[nodiscard]] int sectionsToOpen() const { return sectionCount - sectionsOpen_; }
    // The frame of a section (shown or hidden), and what it holds (nullptr
    // while the section has no content).
    [[nodiscard]] QWidget* sectionFrame(Section section) const { return entries_[std::size_t(section)].frame; }
    [[nodiscard]] QWidget* sectionContent(Section section) const { return entries_[std::size_t(section)].content; }
    [[nodiscard]] bool isSectionShown(Section section) const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool focusNextPrevChild(bool next) override;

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
    // Makes part `part` of the idle order, once, where there is room for
    // it; whether it made it.
    bool makePart(int part);
    // Makes the next unmade part in the idle order; whether any was left.
    bool makeNextPart();
    // Makes the next unmade part `section` needs; whether it made one.
    bool makePartFor(Section section);
    // The next section opened (or one part of it made), the next part made
    // or the layout of one made, in an idle turn of its own; whether any
    // step is left.
    bool takeNextStep();
    // Opens the next section: made, shown when it shows, read.
    void openNextSection();
    // Opens sections until those open reach `bottom` (inspector points)
    // and one of them shows.
    void openDownTo(int bottom);
    void openAll();
    // How far down the inspector the dock shows it as it opens.
    [[nodiscard]] int shownHeight() const;
    void followDockScrolls();
    [[nodiscard]] bool isOpening() const { return sectionsOpen_ > 0 && sectionsOpen_ < sectionCount; }
    [[nodiscard]] bool hasStepLeft() const;
    [[nodiscard]] ImageEditorInspectorAdjustmentSection* adjustmentSection() const;
    // Makes the next adjustment editor not made yet, ahead of its kind's
    // first showing.
    void makeNextAdjustmentEditor();

    ImageEditorView& view_;
    std::array<Entry, sectionCount> entries_;
    std::array<bool, partCount> isPartMade_{};
    int partsMade_ = 0;
    // The sections, top first, that a refresh reads and shows; the rest stay
    // hidden until they are opened. All, once the first opening is done.
    int sectionsOpen_ = 0;
    // How tall the open sections that show are, for the opening's height.
    int openHeight_ = 0;
    // Shown, the inspector opens in the refresh that follows.
    bool isOpeningPending_ = false;
    bool isStepAsked_ = false;
    QPointer<QWidget> scrolledDock_;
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
