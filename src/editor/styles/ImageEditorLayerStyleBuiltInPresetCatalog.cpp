#include "editor/styles/ImageEditorLayerStyleBuiltInPresetCatalog.h"

#include "document/styles/ImageEditorLayerStyle.h"
#include "platform/L10n.h"

namespace nilt::ImageEditorLayerStyleBuiltInPresetCatalog {
namespace {

// Each built-in starts from the default style and changes only what is set
// here; every other field keeps the default.

ImageEditorLayerStyle softShadow()
{
    ImageEditorLayerStyle style;
    style.shadowEnabled = true;
    style.shadowColor = RGBAColor::black();
    style.shadowOpacity = 0.28;
    style.shadowBlur = 9;
    style.shadowDistance = 6;
    style.shadowAngle = -48;
    style.shadowUsesGlobalLight = false;
    return style;
}

ImageEditorLayerStyle cleanOutline()
{
    ImageEditorLayerStyle style;
    style.strokeEnabled = true;
    style.strokeColor = {0.08, 0.42, 0.92, 1};
    style.strokeWidth = 3;
    style.strokePosition = ImageEditorStrokePosition::inside;
    style.strokeOpacity = 1;
    return style;
}

ImageEditorLayerStyle glassButton()
{
    ImageEditorLayerStyle style;
    style.strokeEnabled = true;
    style.strokeColor = {0.72, 0.90, 1.00, 1};
    style.strokeWidth = 2;
    style.strokePosition = ImageEditorStrokePosition::inside;
    style.innerShadowEnabled = true;
    style.innerShadowColor = RGBAColor::white();
    style.innerShadowOpacity = 0.48;
    style.innerShadowBlur = 4;
    style.innerShadowDistance = 2;
    style.innerShadowAngle = 90;
    style.innerShadowUsesGlobalLight = false;
    style.gradientOverlayEnabled = true;
    style.gradientOverlayStartColor = {0.82, 0.96, 1.00, 1};
    style.gradientOverlayEndColor = {0.05, 0.42, 0.78, 1};
    style.gradientOverlayOpacity = 0.82;
    style.gradientOverlayAngle = -90;
    style.bevelEnabled = true;
    style.bevelOpacity = 0.32;
    style.bevelSize = 3;
    return style;
}

ImageEditorLayerStyle goldBevel()
{
    ImageEditorLayerStyle style;
    style.strokeEnabled = true;
    style.strokeColor = {0.38, 0.13, 0.01, 1};
    style.strokeWidth = 2;
    style.strokePosition = ImageEditorStrokePosition::inside;
    style.shadowEnabled = true;
    style.shadowOpacity = 0.28;
    style.shadowBlur = 5;
    style.shadowDistance = 3;
    style.gradientOverlayEnabled = true;
    style.gradientOverlayStartColor = {1.00, 0.91, 0.38, 1};
    style.gradientOverlayEndColor = {0.52, 0.20, 0.03, 1};
    style.gradientOverlayOpacity = 0.95;
    style.gradientOverlayAngle = -90;
    style.bevelEnabled = true;
    style.bevelHighlightColor = {1.00, 0.98, 0.72, 1};
    style.bevelShadowColor = {0.20, 0.06, 0.00, 1};
    style.bevelOpacity = 0.72;
    style.bevelSize = 5;
    style.bevelSoften = 1;
    return style;
}

ImageEditorLayerStyle neonGlow()
{
    ImageEditorLayerStyle style;
    style.strokeEnabled = true;
    style.strokeColor = {1.00, 0.08, 0.72, 1};
    style.strokeWidth = 2;
    style.strokePosition = ImageEditorStrokePosition::outside;
    style.outerGlowEnabled = true;
    style.outerGlowColor = {1.00, 0.08, 0.72, 1};
    style.outerGlowOpacity = 0.82;
    style.outerGlowBlur = 9;
    style.outerGlowSpread = 3;
    style.colorOverlayEnabled = true;
    style.colorOverlayColor = {0.26, 0.02, 0.24, 1};
    style.colorOverlayOpacity = 0.88;
    return style;
}

ImageEditorLayerStyle sticker()
{
    ImageEditorLayerStyle style;
    style.strokeEnabled = true;
    style.strokeColor = RGBAColor::white();
    style.strokeWidth = 6;
    style.strokePosition = ImageEditorStrokePosition::outside;
    style.shadowEnabled = true;
    style.shadowColor = RGBAColor::black();
    style.shadowOpacity = 0.32;
    style.shadowBlur = 5;
    style.shadowDistance = 5;
    style.shadowAngle = -55;
    style.shadowUsesGlobalLight = false;
    return style;
}

ImageEditorLayerStylePreset builtIn(const char* catalogueName, const ImageEditorLayerStyle& style)
{
    const QString name = QString::fromLatin1(catalogueName);
    const QString titleKey = QStringLiteral("imageEditor.layerStylePreset.builtIn.") + name;
    return {
        ImageEditorLayerStylePreset::builtInIDPrefix + name,
        L10n::string(titleKey),
        ImageEditorProjectLayerStyle::make(style),
    };
}

} // namespace

std::vector<ImageEditorLayerStylePreset> presets()
{
    return {
        builtIn("softShadow", softShadow()),   builtIn("cleanOutline", cleanOutline()),
        builtIn("glassButton", glassButton()), builtIn("goldBevel", goldBevel()),
        builtIn("neonGlow", neonGlow()),       builtIn("sticker", sticker()),
    };
}

} // namespace nilt::ImageEditorLayerStyleBuiltInPresetCatalog
