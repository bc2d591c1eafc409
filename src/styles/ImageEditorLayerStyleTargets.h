#pragma once

#include "document/ImageEditorLayer.h"
#include "document/styles/ImageEditorLayerStyle.h"
#include "document/styles/ImageEditorLayerStyleEffect.h"
#include "editor/styles/ImageEditorLayerStylePreset.h"
#include "platform/EnumNames.h"

#include <QMetaObject>
#include <QStringList>
#include <QUuid>

#include <optional>
#include <set>
#include <variant>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// "imageEditor.history.layerStroke" ... "imageEditor.history.layerBevel".
QString historyTitleKey(ImageEditorLayerStyleEffect effect);
// "imageEditor.action.layerStroke" ...: the effect's name as its menu item
// shows it.
QString actionTitleKey(ImageEditorLayerStyleEffect effect);
// The titles of the effects switched on, in their list order.
QStringList enabledEffectTitles(const ImageEditorLayerStyle& style);

// A flag reduced over the style targets.
enum class ImageEditorLayerStyleSelectionState { off, on, mixed };

template <>
struct EnumNames<ImageEditorLayerStyleSelectionState> {
    static constexpr std::array<std::string_view, 3> names{"off", "on", "mixed"};
    static constexpr std::string_view titlePrefix = "imageEditor.layer.effectState.";
};

// A style field reduced over the style targets: one value, mixed, or
// unavailable (no target).
template <typename T>
struct ImageEditorLayerStyleValueState {
    struct Unavailable {
        friend bool operator==(const Unavailable&, const Unavailable&) = default;
    };
    struct Mixed {
        friend bool operator==(const Mixed&, const Mixed&) = default;
    };
    std::variant<Unavailable, Mixed, T> state;

    static ImageEditorLayerStyleValueState value(T v) { return {std::move(v)}; }
    static ImageEditorLayerStyleValueState unavailable() { return {Unavailable{}}; }
    static ImageEditorLayerStyleValueState mixed() { return {Mixed{}}; }

    [[nodiscard]] std::optional<T> currentValue() const
    {
        if (const T* v = std::get_if<T>(&state))
            return *v;
        return std::nullopt;
    }
    [[nodiscard]] bool isMixed() const { return std::holds_alternative<Mixed>(state); }
    [[nodiscard]] bool isUnavailable() const { return std::holds_alternative<Unavailable>(state); }

    friend bool operator==(const ImageEditorLayerStyleValueState&, const ImageEditorLayerStyleValueState&) = default;
};

// What changing the document's global light angle did.
struct ImageEditorGlobalLightUpdateResult {
    bool didUpdate = false;
    qint64 affectedLayerCount = 0;
    qint64 affectedEffectCount = 0;
    qint64 shadowLayerCount = 0;
    qint64 innerShadowLayerCount = 0;
    qint64 bevelLayerCount = 0;

    friend bool operator==(const ImageEditorGlobalLightUpdateResult&,
                           const ImageEditorGlobalLightUpdateResult&) = default;
};

// Two styles are the same when their stored forms are.
bool sameLayerStyle(const ImageEditorLayerStyle& a, const ImageEditorLayerStyle& b);

// The layer can carry a style: not a group, adjustment or filter layer.
bool canCarryLayerStyle(const ImageEditorLayer& layer);

// Target lists, indices into the document's layers, bottom first.
// The layers among `layerIDs` that can carry a style and are not locked in
// the hierarchy (finer locks do not count).
[[nodiscard]] std::vector<qsizetype> layerStyleTargetIndices(const ImageEditorViewModel& viewModel,
                                                             const std::set<QUuid>& layerIDs);
// The style targets of the selection. Inside a targets scope of the same
// view model they are worked out once and reused.
[[nodiscard]] std::vector<qsizetype> layerStyleTargetIndices(const ImageEditorViewModel& viewModel);

// The layers whose style the style rows read: the style targets, or, when
// locks leave none, the selected layers that can carry a style. A locked
// layer's rows then show its values, dimmed, rather than nothing.
[[nodiscard]] std::vector<qsizetype> layerStyleShownIndices(const ImageEditorViewModel& viewModel);

// Opened around one refresh of the style rows, so the eighty-odd rows that
// each ask for the selection's style targets (a walk up every target's group
// chain for locks) share one answer. Any write to the view model's published
// state drops the answer, so a scope never answers from a stale document.
// Main thread only; scopes nest, the outermost one holding the answer.
class ImageEditorLayerStyleTargetsScope {
public:
    explicit ImageEditorLayerStyleTargetsScope(const ImageEditorViewModel& viewModel);
    ~ImageEditorLayerStyleTargetsScope();
    ImageEditorLayerStyleTargetsScope(const ImageEditorLayerStyleTargetsScope&) = delete;
    ImageEditorLayerStyleTargetsScope& operator=(const ImageEditorLayerStyleTargetsScope&) = delete;

    // The open scope of `viewModel`, if any.
    [[nodiscard]] static ImageEditorLayerStyleTargetsScope* open(const ImageEditorViewModel& viewModel);
    [[nodiscard]] const std::vector<qsizetype>& targets();

private:
    ImageEditorLayerStyleTargetsScope* outer_;
    const ImageEditorViewModel& viewModel_;
    QMetaObject::Connection invalidation_;
    std::optional<std::vector<qsizetype>> answer_;
};
// The style targets of the selection whose style has an enabled effect.
[[nodiscard]] std::vector<qsizetype> styledLayerStyleTargetIndices(const ImageEditorViewModel& viewModel);
// Every selected layer with an enabled effect, whatever its kind and locks.
[[nodiscard]] std::vector<qsizetype> selectedStyledLayerIndices(const ImageEditorViewModel& viewModel);
// The style targets of the ids that a paste of `style` would change: neither
// the layer the clipboard came from nor one that already has the style.
[[nodiscard]] std::vector<qsizetype> layerStylePasteTargetIndices(const ImageEditorViewModel& viewModel,
                                                                  const ImageEditorLayerStyle& style,
                                                                  const std::set<QUuid>& layerIDs);

// Why the selection has no style targets, as the key of the status text
// that tells the user: no layer, only kinds that carry no style, or the
// lock. Nothing when there are targets.
[[nodiscard]] const char* layerStyleRefusalKey(const ImageEditorViewModel& viewModel);
// The same for a command on the targets' effects: also when the targets
// have no enabled effect.
[[nodiscard]] const char* layerEffectsRefusalKey(const ImageEditorViewModel& viewModel);
// Sets the status of a style command that found no target: the reason
// above, or when the selection does have targets (a scope's narrower list
// left them out) that they are locked.
void reportLayerStyleRefusal(ImageEditorViewModel& viewModel, bool needsEffects = false);

// Availability.
[[nodiscard]] bool hasLayerStyleTargets(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool hasStyledTargetLayers(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool activeLayerSupportsLayerStyle(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canPasteLayerStyle(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canClearLayerStyle(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool hasSelectedStyledLayers(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool areSelectedLayerEffectsVisible(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canHideSelectedLayerEffects(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canShowSelectedLayerEffects(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canHideAllLayerEffects(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canShowAllLayerEffects(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canCreateLayerStylePreset(const ImageEditorViewModel& viewModel);

// The first custom, then built-in, preset whose style equals the active
// layer's; nothing without an active layer or a match.
[[nodiscard]] std::optional<ImageEditorLayerStylePreset>
matchingLayerStylePreset(const ImageEditorViewModel& viewModel);
// The style's effect scale in percent, as the inspector, the preset manager
// and the automation show it.
[[nodiscard]] double effectScalePercent(const ImageEditorLayerStyle& style);
// The first styled selected layer's effect scale in percent, 100 without one.
[[nodiscard]] double layerEffectsScalePercent(const ImageEditorViewModel& viewModel);
[[nodiscard]] double globalLightAngle(const ImageEditorViewModel& viewModel);

// Flags reduced over the shown layers (see layerStyleShownIndices).
[[nodiscard]] ImageEditorLayerStyleSelectionState layerStyleGlobalLightState(const ImageEditorViewModel& viewModel,
                                                                             ImageEditorLayerLightEffect effect);
[[nodiscard]] ImageEditorLayerStyleSelectionState layerStyleFlagState(const ImageEditorViewModel& viewModel,
                                                                      bool ImageEditorLayerStyle::*flag);

} // namespace nilt
