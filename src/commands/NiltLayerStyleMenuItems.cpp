#include "commands/NiltLayerStyleMenuItems.h"

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/styles/ImageEditorLayerStyleBuiltInPresetCatalog.h"
#include "editor/styles/ImageEditorLayerStylePreset.h"

#include <optional>
#include <utility>

namespace nilt {
namespace {

using namespace menu_items;

// The preset whose style the active layer wears: custom presets first.
std::optional<ImageEditorLayerStylePreset> matchingPreset(const ImageEditorViewModel& model,
                                                          const std::vector<ImageEditorLayerStylePreset>& builtIn)
{
    const std::optional<ImageEditorLayer> active = model.document.get().selectedLayer();
    if (!active)
        return std::nullopt;
    for (const auto* list : {&model.brush.customLayerStylePresets.get(), &builtIn}) {
        for (const ImageEditorLayerStylePreset& preset : *list) {
            if (preset.matches(active->style))
                return preset;
        }
    }
    return std::nullopt;
}

NiltMenuItem presetItem(const ImageEditorLayerStylePreset& preset, const std::optional<ImageEditorLayerStylePreset>& match)
{
    // Applying a preset is a style operation of its own; the row shows
    // which preset the layer wears meanwhile.
    NiltMenuItem item = disabled("");
    item.id = QStringLiteral("imageEditor.layerStylePreset.") + preset.id;
    item.literalTitle = preset.name;
    if (match && match->id == preset.id)
        item.isChecked = true;
    return item;
}

std::vector<NiltMenuItem> presetItems(ImageEditorViewModel* model)
{
    const std::vector<ImageEditorLayerStylePreset> builtIn = ImageEditorLayerStyleBuiltInPresetCatalog::presets();
    const std::optional<ImageEditorLayerStylePreset> match = matchingPreset(*model, builtIn);
    std::vector<NiltMenuItem> items{sectionHeader("imageEditor.layerStylePreset.builtInSection")};
    for (const ImageEditorLayerStylePreset& preset : builtIn)
        items.push_back(presetItem(preset, match));
    items.push_back(sectionHeader("imageEditor.layerStylePreset.customSection"));
    const auto& custom = model->brush.customLayerStylePresets.get();
    if (custom.empty())
        items.push_back(disabled("imageEditor.layerStylePreset.empty"));
    for (const ImageEditorLayerStylePreset& preset : custom)
        items.push_back(presetItem(preset, match));
    items.push_back(divider());
    items.push_back(disabled("imageEditor.action.layerStylePresetCreate"));
    if (match && !match->isBuiltIn())
        items.push_back(disabled("imageEditor.action.layerStylePresetDelete"));
    items.push_back(divider());
    items.push_back(action("imageEditor.action.layerStylePresetManage",
                           [model] { model->documentLevel.isLayerStylePresetManagerPresented = true; }));
    return items;
}

} // namespace

std::vector<NiltMenuItem> layerStyleMenuItems(ImageEditorViewModel* model)
{
    // The style setters, clipboard and effect visibility belong to the layer
    // style operations; their rows stay listed and unavailable until those
    // are in the build.
    std::vector<NiltMenuItem> items{
        disabled("imageEditor.action.layerStyleBlendingOptions"),
        submenu("imageEditor.menu.layer.stylePresets", presetItems(model)),
        divider(),
    };
    for (const char* key : {"imageEditor.action.layerStyleCopy", "imageEditor.action.layerStylePaste",
                            "imageEditor.action.layerStyleClear"})
        items.push_back(disabled(key));
    items.push_back(divider());
    for (const char* key : {"imageEditor.action.layerEffectsHideSelected", "imageEditor.action.layerEffectsShowSelected",
                            "imageEditor.action.layerEffectsHideAll", "imageEditor.action.layerEffectsShowAll",
                            "imageEditor.action.layerEffectsScale"})
        items.push_back(disabled(key));
    items.push_back(divider());
    for (const char* key :
         {"imageEditor.action.layerStroke", "imageEditor.action.layerShadow", "imageEditor.action.layerInnerShadow",
          "imageEditor.action.layerOuterGlow", "imageEditor.action.layerInnerGlow", "imageEditor.action.layerColorOverlay",
          "imageEditor.action.layerGradientOverlay", "imageEditor.action.layerPatternOverlay",
          "imageEditor.action.layerSatin", "imageEditor.action.layerBevel"})
        items.push_back(disabled(key));
    return items;
}

} // namespace nilt
