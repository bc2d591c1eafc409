#pragma once

#include "document/ImageEditorColorSamplerPoint.h"
#include "document/ImageEditorSelection.h"
#include "editor/ImageEditorStateGroup.h"
#include "editor/Published.h"
#include "editor/paint/ImageEditorCloneSampleSource.h"
#include "editor/paint/ImageEditorCloneSourceSlotState.h"
#include "editor/paint/ImageEditorCloneStampOverlayBlendMode.h"
#include "editor/paint/ImageEditorHealingBrushMode.h"
#include "platform/RGBAColor.h"

#include <QObject>
#include <QPointF>
#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

namespace nilt {

// Colours, the clone source slots and clone stamp options, the healing
// source and options, the colour sampler points and the selection Reselect
// brings back.
struct ImageEditorColorState {
    explicit ImageEditorColorState(ObservableObject* owner);
    ImageEditorColorState(const ImageEditorColorState&) = delete;
    ImageEditorColorState& operator=(const ImageEditorColorState&) = delete;

private:
    // Declared first: the published members below are built with it.
    ObservableObject* owner_;
    static constexpr int group = groupIndex(ImageEditorStateGroup::colors);

public:
    Published<RGBAColor> foregroundColor{owner_, group, RGBAColor::black()};
    Published<RGBAColor> backgroundColor{owner_, group, RGBAColor::white()};
    Published<bool> eyedropperShowsSamplingRing{owner_, group, true};
    // The screen colour sampler while it is shown. It belongs to the view
    // that shows it, which clears this when the sampler reports back.
    QPointer<QObject> screenColorSampler;

    // Always slotCount slots, changed one slot at a time in place.
    Published<std::vector<ImageEditorCloneSourceSlotState>> cloneSourceSlots{
        owner_, group, std::vector<ImageEditorCloneSourceSlotState>(ImageEditorCloneSourceSlotState::slotCount)};
    Published<qint64> activeCloneSourceSlotIndex{owner_, group, 0};
    // Turning it on or off forgets every slot's aligned offset.
    Published<bool> isCloneStampAligned{owner_, group, true};
    Published<ImageEditorCloneSampleSource> cloneStampSampleSource{owner_, group,
                                                                   ImageEditorCloneSampleSource::currentLayer};
    Published<bool> cloneStampIgnoresAdjustmentLayers{owner_, group, false};
    Published<bool> cloneStampShowsOverlay{owner_, group, true};
    Published<bool> cloneStampOverlayClipsToBrush{owner_, group, false};
    Published<bool> cloneStampOverlayAutoHidesWhilePainting{owner_, group, false};
    Published<bool> cloneStampOverlayInvertsColors{owner_, group, false};
    Published<ImageEditorCloneStampOverlayBlendMode> cloneStampOverlayBlendMode{
        owner_, group, ImageEditorCloneStampOverlayBlendMode::normal};
    Published<double> cloneStampOverlayOpacityPercent{owner_, group, 50};
    Published<bool> isSettingCloneSource{owner_, group, false};

    Published<std::optional<QPointF>> healingSourcePoint{owner_, group};
    // A change ends a pending pick of the healing source and forgets the
    // healing aligned offset.
    Published<ImageEditorHealingBrushMode> healingBrushMode{owner_, group, ImageEditorHealingBrushMode::source};
    // A change forgets the healing aligned offset.
    Published<bool> isHealingBrushAligned{owner_, group, true};
    Published<ImageEditorCloneSampleSource> healingBrushSampleSource{owner_, group,
                                                                     ImageEditorCloneSampleSource::currentLayer};
    Published<bool> healingBrushIgnoresAdjustmentLayers{owner_, group, false};
    Published<qint64> healingBrushDiffusion{owner_, group, 1};
    Published<bool> isSettingHealingSource{owner_, group, false};

    Published<std::vector<ImageEditorColorSamplerPoint>> colorSamplerPoints{owner_, group};
    Published<std::optional<ImageEditorSelection>> reselectableSelection{owner_, group};

    // The healing aligned offset lives with the document-level state, so the
    // view model says how to forget it.
    void setHealingBrushAlignedCanvasOffsetReset(std::function<void()> reset)
    {
        resetHealingBrushAlignedCanvasOffset_ = std::move(reset);
    }

    // The active slot (at activeCloneSourceSlotIndex). An index outside the
    // list reads as a default slot.
    [[nodiscard]] std::optional<QPointF> cloneSourcePoint() const { return activeSlot().sourcePoint; }
    [[nodiscard]] bool cloneSourceFlipsHorizontally() const { return activeSlot().flipsHorizontally; }
    [[nodiscard]] bool cloneSourceFlipsVertically() const { return activeSlot().flipsVertically; }
    [[nodiscard]] double cloneSourceHorizontalScalePercent() const { return activeSlot().horizontalScalePercent; }
    [[nodiscard]] double cloneSourceVerticalScalePercent() const { return activeSlot().verticalScalePercent; }
    [[nodiscard]] bool cloneSourceScalesLinked() const { return activeSlot().scalesLinked; }
    [[nodiscard]] double cloneSourceRotationDegrees() const { return activeSlot().rotationDegrees; }
    [[nodiscard]] bool cloneSourceHasTransform() const { return !activeSlot().hasIdentityTransform(); }

private:
    [[nodiscard]] ImageEditorCloneSourceSlotState activeSlot() const;

    std::function<void()> resetHealingBrushAlignedCanvasOffset_;
};

} // namespace nilt
