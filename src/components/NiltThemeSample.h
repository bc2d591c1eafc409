#pragma once

#include "document/components/NiltComponentKind.h"
#include "document/components/NiltComponentTheme.h"

#include <QPointF>
#include <QString>

#include <array>

namespace nilt {

// The ready-made sample layouts, one per theme, at the theme's position.
enum class NiltThemeSample {
    nativeWorkspace,
    softMobileProfile,
    socialContentFeed,
    glassmorphismDashboard,
    denseAdminSettings,
    chakraForm,
    radixSettings,
};

// One component of a sample; the origin is a fraction of the canvas size.
struct NiltThemeSampleItem {
    NiltComponentKind component = NiltComponentKind::button;
    QPointF relativeOrigin;

    friend bool operator==(const NiltThemeSampleItem&, const NiltThemeSampleItem&) = default;
};

[[nodiscard]] NiltThemeSample themeSample(NiltComponentTheme theme);
[[nodiscard]] QString sampleID(NiltThemeSample sample);
// "nilt.themeSample.<id>".
[[nodiscard]] QString sampleTitle(NiltThemeSample sample);
// The six components, in insertion order.
[[nodiscard]] std::array<NiltThemeSampleItem, 6> sampleItems(NiltThemeSample sample);

} // namespace nilt
