#pragma once

#include "document/ImageEditorPatchMode.h"
#include "document/ImageEditorSelectionMode.h"
#include "document/adjustments/ImageEditorPatternFillContent.h"
#include "document/styles/ImageEditorBlendMode.h"
#include "editor/ImageEditorStateGroup.h"
#include "editor/Published.h"
#include "editor/paint/ImageEditorCloneSampleSource.h"
#include "editor/selection/ImageEditorColorRangeSampleMode.h"
#include "editor/selection/ImageEditorQuickMaskOverlayTarget.h"
#include "editor/selection/ImageEditorQuickMaskPreviewMode.h"
#include "editor/selection/ImageEditorSelectionEdgeGeometry.h"
#include "editor/selection/ImageEditorSelectionFillContents.h"
#include "platform/PlatformImage.h"
#include "platform/RGBAColor.h"

#include <optional>
#include <vector>

namespace nilt {

namespace ImageEditorSelectionSettingsDefaults {
// The pattern the patch tool lays down: the default pattern at full opacity.
inline ImageEditorPatternFillContent patchPatternContent()
{
    ImageEditorPatternFillContent content;
    content.opacity = 1;
    return content;
}
} // namespace ImageEditorSelectionSettingsDefaults

// Patch, selection, quick mask, colour range and selection fill settings.
// No write is checked or clamped: the operations that use a value interpret
// it.
struct ImageEditorSelectionSettingsState {
    explicit ImageEditorSelectionSettingsState(ObservableObject* owner);
    ImageEditorSelectionSettingsState(const ImageEditorSelectionSettingsState&) = delete;
    ImageEditorSelectionSettingsState& operator=(const ImageEditorSelectionSettingsState&) = delete;

private:
    // Declared first: the published members below are built with it.
    ObservableObject* owner_;
    static constexpr int group = groupIndex(ImageEditorStateGroup::selectionSettings);

public:
    // --- patch tool ---
    Published<ImageEditorPatchMode> patchMode{owner_, group, ImageEditorPatchMode::source};
    Published<bool> patchTransparentEnabled{owner_, group, false};
    Published<ImageEditorCloneSampleSource> patchSampleSource{owner_, group,
                                                              ImageEditorCloneSampleSource::currentLayer};
    Published<bool> patchIgnoresAdjustmentLayers{owner_, group, false};
    Published<qint64> patchDiffusion{owner_, group, 1};
    Published<ImageEditorPatternFillContent> patchPatternContent{
        owner_, group, ImageEditorSelectionSettingsDefaults::patchPatternContent()};
    Published<ImageEditorBlendMode> patchPatternBlendMode{owner_, group, ImageEditorBlendMode::normal};
    Published<bool> patchPatternAlignsWithCanvas{owner_, group, true};
    Published<bool> patchPatternPreservesTransparency{owner_, group, false};
    Published<bool> patchPatternInvertsCoverage{owner_, group, false};

    // --- selection tools and paint bucket ---
    // Pixels of feather given to the selection where an operation turns it
    // into a mask.
    Published<double> feather{owner_, group, 0};
    Published<double> selectionModifyAmount{owner_, group, 4};
    // Colour distance, 0...1.
    Published<double> tolerance{owner_, group, 0.22};
    Published<bool> isPaintBucketContiguous{owner_, group, true};
    Published<bool> isMagicWandContiguous{owner_, group, true};
    Published<ImageEditorSelectionMode> selectionMode{owner_, group, ImageEditorSelectionMode::replace};

    // --- quick mask ---
    Published<bool> isQuickMaskMode{owner_, group, false};
    // None outside quick mask mode or without a selection.
    Published<std::optional<PlatformImage>> quickMaskOverlayImage{owner_, group};
    Published<ImageEditorQuickMaskPreviewMode> quickMaskPreviewMode{owner_, group,
                                                                    ImageEditorQuickMaskPreviewMode::overlay};
    // The undo-stack position whose step must lose the whole-canvas selection
    // that entering quick mask mode made; set only when entering made one.
    std::optional<qint64> quickMaskSelectionOriginUndoIndex;
    // The colours in force when quick mask mode was entered.
    std::optional<RGBAColor> quickMaskOriginalForegroundColor;
    std::optional<RGBAColor> quickMaskOriginalBackgroundColor;
    // The outline of the document's selection; none without a selection.
    Published<std::optional<ImageEditorSelectionEdgeGeometry>> selectionEdgeGeometry{owner_, group};
    // The three overlay options start from the stored quick mask preferences
    // (applyQuickMaskPreferences); these are the values with none stored.
    Published<ImageEditorQuickMaskOverlayTarget> quickMaskOverlayTarget{owner_, group,
                                                                        ImageEditorQuickMaskOverlayTarget::maskedAreas};
    Published<RGBAColor> quickMaskOverlayColor{owner_, group, RGBAColor{1, 0, 0, 1}};
    Published<double> quickMaskOverlayOpacity{owner_, group, 0.5};

    // --- Color Range sheet ---
    Published<bool> isColorRangeSheetPresented{owner_, group, false};
    Published<RGBAColor> colorRangeColor{owner_, group, RGBAColor::systemRed()};
    Published<std::vector<RGBAColor>> colorRangeIncludeColors{owner_, group, {RGBAColor::systemRed()}};
    Published<std::vector<RGBAColor>> colorRangeExcludeColors{owner_, group};
    Published<ImageEditorColorRangeSampleMode> colorRangeSampleMode{owner_, group,
                                                                    ImageEditorColorRangeSampleMode::replace};
    Published<double> colorRangeTolerance{owner_, group, 0.22};
    Published<bool> colorRangeInverted{owner_, group, false};

    // --- Fill sheet ---
    Published<bool> isSelectionFillSheetPresented{owner_, group, false};
    Published<ImageEditorSelectionFillContents> selectionFillContents{owner_, group,
                                                                      ImageEditorSelectionFillContents::foreground};
    Published<RGBAColor> selectionFillCustomColor{owner_, group, RGBAColor::black()};
    Published<ImageEditorBlendMode> selectionFillBlendMode{owner_, group, ImageEditorBlendMode::normal};
    Published<double> selectionFillOpacity{owner_, group, 1};
    Published<bool> selectionFillPreservesTransparency{owner_, group, false};
    Published<ImageEditorPatternFillContent> selectionFillPatternContent{owner_, group};
    Published<bool> selectionFillPatternAlignsWithCanvas{owner_, group, true};
    Published<bool> selectionFillContentAwareColorAdaptation{owner_, group, true};

    // The older automation form of patchSampleSource: true exactly for
    // `allVisible`. Writing stores `allVisible` or `currentLayer` through an
    // ordinary write (so false turns `currentAndBelow` into `currentLayer`).
    [[nodiscard]] bool patchSampleAllLayers() const
    {
        return patchSampleSource.get() == ImageEditorCloneSampleSource::allVisible;
    }
    void setPatchSampleAllLayers(bool sampleAll)
    {
        patchSampleSource =
            sampleAll ? ImageEditorCloneSampleSource::allVisible : ImageEditorCloneSampleSource::currentLayer;
    }
    template <typename Fn>
    void modifyPatchSampleAllLayers(Fn&& change)
    {
        bool value = patchSampleAllLayers();
        std::forward<Fn>(change)(value);
        setPatchSampleAllLayers(value);
    }
};

} // namespace nilt
