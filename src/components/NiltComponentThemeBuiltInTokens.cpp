/*
 * Supplies theme tokens in two ways: from fixed values per theme, and from a stored token set that
 * is checked before use. A stored set passes through makeTokens, which looks up each expected key,
 * reads colour text through componentColorFromHex and stops at the first failure. Both routes fill
 * NiltComponentThemeTokens by position, so the order of values here has to match the order of its
 * fields. No state is kept between calls.
 */
#include "components/NiltComponentThemeBuiltInTokens.h"

#include <array>
#include <cmath>

namespace nilt {
namespace {

// Components run from 0 to 1, and alpha defaults to opaque, so a fourth value is needed just for
// translucent colours.
constexpr RGBAColor rgb(double r, double g, double b, double a = 1) { return {r, g, b, a}; }
constexpr RGBAColor grey(double w) { return RGBAColor::gray(w); }

} // namespace

NiltComponentThemeTokens builtInTokens(NiltComponentTheme theme)
{
    constexpr RGBAColor white = RGBAColor::white();
    switch (theme) {
    case NiltComponentTheme::native:
        // The values are positional: accent, accentBorder, surface, subtleSurface, border,
        // primaryText, secondaryText, onAccent, then cornerRadius and spacing. Two swapped colours
        // would still compile.
        return {rgb(0.20, 0.48, 0.95),
                rgb(0.16, 0.39, 0.78),
                grey(0.98),
                grey(0.94),
                grey(0.80),
                grey(0.12),
                grey(0.42),
                white,
                8,
                8};
    case NiltComponentTheme::softMobile:
        return {rgb(0.53, 0.36, 0.95),
                rgb(0.42, 0.26, 0.80),
                rgb(0.99, 0.98, 1),
                rgb(0.94, 0.92, 1),
                rgb(0.83, 0.78, 0.96),
                rgb(0.17, 0.12, 0.31),
                rgb(0.42, 0.35, 0.57),
                white,
                16,
                12};
    case NiltComponentTheme::socialContent:
        return {rgb(0.93, 0.27, 0.40),
                rgb(0.72, 0.12, 0.25),
                rgb(1, 0.98, 0.97),
                rgb(1, 0.91, 0.92),
                rgb(0.96, 0.73, 0.76),
                rgb(0.20, 0.08, 0.12),
                rgb(0.48, 0.24, 0.29),
                white,
                20,
                12};
    case NiltComponentTheme::glassmorphism:
        // Surfaces and border have an alpha below 1, so what lies beneath shows through. The
        // surfaces are dark, hence the light text colours, while the light accent takes a dark
        // onAccent.
        return {rgb(0.39, 0.78, 1),
                rgb(0.65, 0.87, 1),
                rgb(0.10, 0.15, 0.29, 0.72),
                rgb(0.22, 0.30, 0.49, 0.56),
                rgb(0.73, 0.87, 1, 0.50),
                rgb(0.96, 0.98, 1),
                rgb(0.76, 0.85, 0.96),
                rgb(0.04, 0.11, 0.20),
                18,
                14};
    case NiltComponentTheme::denseAdmin:
        return {rgb(0.03, 0.58, 0.47),
                rgb(0.02, 0.44, 0.36),
                rgb(0.96, 0.98, 0.97),
                rgb(0.88, 0.93, 0.91),
                rgb(0.67, 0.75, 0.72),
                rgb(0.08, 0.16, 0.14),
                rgb(0.29, 0.40, 0.36),
                white,
                4,
                6};
    case NiltComponentTheme::chakraUI:
        return {rgb(0.13, 0.58, 0.60),
                rgb(0.10, 0.45, 0.47),
                white,
                rgb(0.93, 0.98, 0.98),
                rgb(0.82, 0.87, 0.88),
                rgb(0.10, 0.12, 0.15),
                rgb(0.35, 0.40, 0.43),
                white,
                6,
                8};
    case NiltComponentTheme::radixThemes:
        return {rgb(0.24, 0.39, 0.87),
                rgb(0.18, 0.29, 0.66),
                rgb(0.99, 0.99, 1),
                rgb(0.94, 0.95, 0.99),
                rgb(0.80, 0.83, 0.93),
                rgb(0.10, 0.12, 0.19),
                rgb(0.35, 0.39, 0.49),
                white,
                8,
                8};
    }
    // Reached only by a value outside the listed themes, since each case returns. The nested call
    // takes the native case, so the recursion ends after one step.
    return builtInTokens(NiltComponentTheme::native);
}

std::optional<RGBAColor> componentColorFromHex(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Nine characters are the number sign and eight digits, so a six-digit colour without alpha is
    // refused. Testing the size first keeps front() away from an empty string.
    if (trimmed.size() != 9 || trimmed.front() != u'#')
        return std::nullopt;
    quint32 value = 0;
    for (qsizetype i = 1; i < 9; ++i) {
        const char16_t c = trimmed.at(i).unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0)
            return std::nullopt;
        // Each digit shifts the earlier ones up four bits, so #337AF2FF builds 0x337AF2FF with red
        // in the top byte. Eight digits fill the 32 bits exactly.
        value = (value << 4) | quint32(digit);
    }
    // For red 0x33 the shift by 24 leaves 51, and 51 / 255 gives 0.2; FF gives exactly 1.
    const auto channel = [&](int shift) { return double((value >> shift) & 0xFF) / 255.0; };
    return RGBAColor{channel(24), channel(16), channel(8), channel(0)};
}

std::expected<NiltComponentThemeTokens, NiltComponentThemeTokenError>
makeTokens(const NiltComponentThemeTokenSnapshot& snapshot)
{
    using Error = NiltComponentThemeTokenError;
    if (snapshot.schemaVersion != 1)
        return std::unexpected(Error{Error::Case::unsupportedSchema, snapshot.schemaVersion, {}});
    // The position of a key is both its turn in the checks and its slot in `colors`, which the
    // return statement reads by number. Further keys in the snapshot are ignored.
    static constexpr std::array<const char*, 8> colorKeys{"accent", "accentBorder", "surface",       "subtleSurface",
                                                          "border", "primaryText",  "secondaryText", "onAccent"};
    std::array<RGBAColor, 8> colors;
    for (std::size_t i = 0; i < colorKeys.size(); ++i) {
        const QString key = QString::fromLatin1(colorKeys[i]);
        const auto found = snapshot.colors.find(key);
        if (found == snapshot.colors.end())
            return std::unexpected(Error{Error::Case::missingColor, 0, key});
        const std::optional<RGBAColor> color = componentColorFromHex(found->second);
        if (!color)
            return std::unexpected(Error{Error::Case::invalidColor, 0, key});
        colors[i] = *color;
    }
    std::array<double, 2> metrics{};
    static constexpr std::array<const char*, 2> metricKeys{"cornerRadius", "spacing"};
    for (std::size_t i = 0; i < metricKeys.size(); ++i) {
        const QString key = QString::fromLatin1(metricKeys[i]);
        const auto found = snapshot.metrics.find(key);
        if (found == snapshot.metrics.end())
            return std::unexpected(Error{Error::Case::missingMetric, 0, key});
        const double value = found->second;
        // NaN fails both comparisons and would slip through without isfinite. Both 0 and 1000 are
        // accepted, and negative zero passes too because it is not below 0.
        if (!std::isfinite(value) || value < 0 || value > 1000)
            return std::unexpected(Error{Error::Case::invalidMetric, 0, key});
        metrics[i] = value == 0 ? 0.0 : value; // negative zero counts as zero
    }
    return NiltComponentThemeTokens{colors[0], colors[1], colors[2], colors[3],  colors[4],
                                    colors[5], colors[6], colors[7], metrics[0], metrics[1]};
}

} // namespace nilt
