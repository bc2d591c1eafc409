/*
 * Translates between blend modes and their four-character keys by a linear search of one table, so
 * writing and reading cannot disagree. Reversed keys are turned round and then looked up in the
 * same way.
 */
#include "formats/psd/PSDBlendKeys.h"

#include <array>
#include <string_view>
#include <utility>

namespace nilt::PSDBlendKeys {

namespace {

using Mode = ImageEditorBlendMode;

// Each mode and each key stands here once, which keeps the lookup unambiguous both ways.
constexpr std::array<std::pair<Mode, std::string_view>, 28> table{{
    {Mode::passThrough, "pass"},  {Mode::normal, "norm"},      {Mode::dissolve, "diss"},   {Mode::darken, "dark"},
    {Mode::multiply, "mul "},     {Mode::colorBurn, "idiv"},   {Mode::linearBurn, "lbrn"}, {Mode::darkerColor, "dkCl"},
    {Mode::lighten, "lite"},      {Mode::screen, "scrn"},      {Mode::colorDodge, "div "}, {Mode::linearDodge, "lddg"},
    {Mode::lighterColor, "lgCl"}, {Mode::overlay, "over"},     {Mode::softLight, "sLit"},  {Mode::hardLight, "hLit"},
    {Mode::vividLight, "vLit"},   {Mode::linearLight, "lLit"}, {Mode::pinLight, "pLit"},   {Mode::hardMix, "hMix"},
    {Mode::difference, "diff"},   {Mode::exclusion, "smud"},   {Mode::subtract, "fsub"},   {Mode::divide, "fdiv"},
    {Mode::hue, "hue "},          {Mode::saturation, "sat "},  {Mode::color, "colr"},      {Mode::luminosity, "lum "},
}};

} // namespace

QString key(ImageEditorBlendMode mode)
{
    for (const auto& [entryMode, entryKey] : table) {
        if (entryMode == mode)
            return QString::fromLatin1(entryKey.data(), qsizetype(entryKey.size()));
    }
    // A mode without an entry is written as normal, so the caller always has a valid key.
    return QStringLiteral("norm");
}

std::optional<ImageEditorBlendMode> modeForKey(QStringView key)
{
    for (const auto& [entryMode, entryKey] : table) {
        // The whole key must match, case and trailing space included: "mul" finds nothing.
        if (key == QLatin1String(entryKey.data(), qsizetype(entryKey.size())))
            return entryMode;
    }
    return std::nullopt;
}

std::optional<ImageEditorBlendMode> modeForReversedKey(QStringView key)
{
    // The loop below reads exactly four characters, so any other length is turned away first.
    if (key.size() != 4)
        return std::nullopt;
    QString reversed(4, Qt::Uninitialized);
    // Fills all four places of the uninitialised string: " vid" becomes "div ".
    for (int i = 0; i < 4; ++i)
        reversed[i] = key[3 - i];
    return modeForKey(reversed);
}

} // namespace nilt::PSDBlendKeys
