/*
 * Turns a component theme into its sample: an identifier, a localized title and a fixed
 * arrangement of six components. themeSample picks the sample, and the other functions take it
 * from there. Nothing here holds state, but the enum order ties the theme, the sample and the
 * identifier table together.
 */
#include "components/NiltThemeSample.h"

#include "platform/L10n.h"

#include <utility>

namespace nilt {

// Pairs by position, not by name: the theme at position 2 gives socialContentFeed. Reordering
// either enum changes the pairing without a compile error.
NiltThemeSample themeSample(NiltComponentTheme theme)
{
    // The samples are declared in the order of the themes.
    return static_cast<NiltThemeSample>(std::to_underlying(theme));
}

QString sampleID(NiltThemeSample sample)
{
    // Indexed by the enumerator's position, so a new sample needs its identifier at the same
    // place: chakraForm is 5 and reads ids[5].
    static constexpr const char* ids[] = {"nativeWorkspace",        "softMobileProfile",  "socialContentFeed",
                                          "glassmorphismDashboard", "denseAdminSettings", "chakraForm",
                                          "radixSettings"};
    return QString::fromLatin1(ids[std::to_underlying(sample)]);
}

QString sampleTitle(NiltThemeSample sample)
{
    // The identifier is part of the lookup key, so changing one in sampleID also changes the key
    // its title is found under.
    return L10n::string(QStringLiteral("nilt.themeSample.") + sampleID(sample));
}

std::array<NiltThemeSampleItem, 6> sampleItems(NiltThemeSample sample)
{
    using K = NiltComponentKind;
    switch (sample) {
    case NiltThemeSample::nativeWorkspace:
        // On a 1000 by 800 canvas, the input at {0.38, 0.43} has its origin at (380, 344).
        return {{{K::topNavigation, {0, 0}},
                 {K::sideNavigation, {0, 0.08}},
                 {K::card, {0.34, 0.18}},
                 {K::input, {0.38, 0.43}},
                 {K::selectInput, {0.38, 0.55}},
                 {K::button, {0.38, 0.67}}}};
    case NiltThemeSample::softMobileProfile:
        return {{{K::avatar, {0.42, 0.08}},
                 {K::card, {0.14, 0.22}},
                 {K::input, {0.15, 0.43}},
                 {K::searchInput, {0.15, 0.54}},
                 {K::button, {0.15, 0.66}},
                 {K::secondaryButton, {0.15, 0.76}}}};
    case NiltThemeSample::socialContentFeed:
        return {{{K::topNavigation, {0, 0}},
                 {K::avatar, {0.10, 0.18}},
                 {K::carouselCard, {0.18, 0.16}},
                 {K::tabBar, {0.18, 0.54}},
                 {K::tag, {0.22, 0.66}},
                 {K::button, {0.48, 0.64}}}};
    case NiltThemeSample::glassmorphismDashboard:
        // Two cards share a row here, so the component kind alone does not identify an item of a
        // sample.
        return {{{K::topNavigation, {0, 0}},
                 {K::card, {0.17, 0.18}},
                 {K::card, {0.52, 0.18}},
                 {K::searchInput, {0.22, 0.48}},
                 {K::toggle, {0.62, 0.51}},
                 {K::button, {0.40, 0.66}}}};
    case NiltThemeSample::denseAdminSettings:
        return {{{K::topNavigation, {0, 0}},
                 {K::sideNavigation, {0, 0.08}},
                 {K::card, {0.34, 0.15}},
                 {K::searchInput, {0.38, 0.39}},
                 {K::selectInput, {0.38, 0.51}},
                 {K::button, {0.38, 0.63}}}};
    case NiltThemeSample::chakraForm:
        return {{{K::card, {0.28, 0.12}},
                 {K::input, {0.34, 0.32}},
                 {K::selectInput, {0.34, 0.44}},
                 {K::checkbox, {0.34, 0.57}},
                 {K::tag, {0.34, 0.66}},
                 {K::button, {0.50, 0.64}}}};
    case NiltThemeSample::radixSettings:
        return {{{K::topNavigation, {0, 0}},
                 {K::card, {0.24, 0.16}},
                 {K::listRow, {0.30, 0.38}},
                 {K::selectInput, {0.33, 0.52}},
                 {K::toggle, {0.62, 0.55}},
                 {K::secondaryButton, {0.44, 0.68}}}};
    }
    // Reached only with a value outside the enumerators; the inner call returns from the first
    // case, so it goes one level deep.
    return sampleItems(NiltThemeSample::nativeWorkspace);
}

} // namespace nilt
