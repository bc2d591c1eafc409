/*
 * Maps a typed letter with Option and Shift to a tone range or a sponge mode, and builds the
 * labels and help texts that show those keys. Both lookups check the tool and the modifiers before
 * the letter, and give nothing as soon as one does not fit. The help texts take their key names
 * from the label functions, so the two agree.
 */
#include "editor/paint/ImageEditorToolModeShortcuts.h"

#include "platform/L10n.h"

namespace nilt {
namespace {

bool isOptionShift(Qt::KeyboardModifiers modifiers)
{
    // Only these four modifiers count. Another flag, such as the keypad one, is masked out and
    // does not spoil the match, while Control or Meta held as well does.
    const Qt::KeyboardModifiers set =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return set == ImageEditorToneRangeShortcut::requiredModifiers;
}

// The Shift and Option glyphs before the capital letter.
QString optionShiftLabel(char16_t letter) { return QStringLiteral("\u21E7\u2325") + QChar(letter); }

} // namespace

std::optional<ImageEditorToneRange> toneRangeShortcut(const QString& characters, Qt::KeyboardModifiers modifiers,
                                                      std::optional<ImageEditorTool> tool)
{
    // An empty tool differs from both values, so it ends here too.
    if (tool != ImageEditorTool::dodge && tool != ImageEditorTool::burn)
        return std::nullopt;
    if (!isOptionShift(modifiers))
        return std::nullopt;
    // With Shift held the letter can arrive as a capital, so "S" has to match as "s" does. The
    // whole text is compared: an empty or longer one finds nothing.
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
    // The letter "s" also stands for the shadows in toneRangeShortcut. The tool tests keep the two
    // apart, as no tool passes both.
    if (tool != ImageEditorTool::sponge || !isOptionShift(modifiers))
        return std::nullopt;
    const QString text = characters.toLower();
    if (text == u"s")
        return ImageEditorSpongeMode::saturate;
    if (text == u"d")
        return ImageEditorSpongeMode::desaturate;
    return std::nullopt;
}

// The letters are written out here and again in toneRangeShortcut, so a changed key has to be
// changed in both.
QString ImageEditorToneRangeShortcut::label(ImageEditorToneRange range)
{
    switch (range) {
    case ImageEditorToneRange::shadows:
        return optionShiftLabel(u'S');
    case ImageEditorToneRange::midtones:
        return optionShiftLabel(u'M');
    case ImageEditorToneRange::highlights:
        return optionShiftLabel(u'H');
    }
    return {};
}

QString ImageEditorToneRangeShortcut::helpText()
{
    using R = ImageEditorToneRange;
    return L10n::format(QStringLiteral("imageEditor.option.toneRange.help"), title(R::shadows), label(R::shadows),
                        title(R::midtones), label(R::midtones), title(R::highlights), label(R::highlights));
}

QString ImageEditorSpongeModeShortcut::label(ImageEditorSpongeMode mode)
{
    return optionShiftLabel(mode == ImageEditorSpongeMode::saturate ? u'S' : u'D');
}

QString ImageEditorSpongeModeShortcut::helpText()
{
    using M = ImageEditorSpongeMode;
    return L10n::format(QStringLiteral("imageEditor.option.spongeMode.help"), title(M::saturate), label(M::saturate),
                        title(M::desaturate), label(M::desaturate));
}

} // namespace nilt
