#include "editor/paint/ImageEditorToolModeShortcuts.h"

namespace nilt {
namespace {

bool isOptionShift(Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers set =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return set == (Qt::AltModifier | Qt::ShiftModifier);
}

} // namespace

std::optional<ImageEditorToneRange> toneRangeShortcut(const QString& characters, Qt::KeyboardModifiers modifiers,
                                                      std::optional<ImageEditorTool> tool)
{
    if (tool != ImageEditorTool::dodge && tool != ImageEditorTool::burn)
        return std::nullopt;
    if (!isOptionShift(modifiers))
        return std::nullopt;
    const QString text = characters.toLower();
    if (text == u"s")
        return ImageEditorToneRange::shadows;
    if (text == u"m")
        return ImageEditorToneRange::midtones;
    if (text == u"h")
        return ImageEditorToneRange::highlights;
    return std::nullopt;
}

std::optional<ImageEditorSpongeMode> spongeModeShortcut(const QString& characters, Qt::KeyboardModifiers modifiers,
                                                        std::optional<ImageEditorTool> tool)
{
    if (tool != ImageEditorTool::sponge || !isOptionShift(modifiers))
        return std::nullopt;
    const QString text = characters.toLower();
    if (text == u"s")
        return ImageEditorSpongeMode::saturate;
    if (text == u"d")
        return ImageEditorSpongeMode::desaturate;
    return std::nullopt;
}

} // namespace nilt
