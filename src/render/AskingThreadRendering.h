#pragma once

#include "document/adjustments/ImageEditorFillLayerColors.h"
#include "platform/PlatformImage.h"

#include <optional>

namespace nilt {

// What drawing a layer reads from its thread beyond the layer: the fill
// layers' colours and whether memory refused throws. Taken on the thread
// that asks for work split over helpers, and put in place in each part a
// helper runs, so every part is drawn as the asking thread draws it.
class AskingThreadRendering {
public:
    AskingThreadRendering();

    // While one lives, the calling thread draws as the asking thread did.
    class InPlace {
    public:
        explicit InPlace(const AskingThreadRendering& asked);
        InPlace(const InPlace&) = delete;
        InPlace& operator=(const InPlace&) = delete;

    private:
        ScopedFillLayerColors colors_;
        std::optional<RefusedBitmapsThrow> throwing_;
    };

    // Whether the asking thread is the one the window answers on, whose
    // text Qt draws otherwise (to within a level) than other threads do.
    [[nodiscard]] bool isTheWindowsThread() const { return windowsThread_; }

private:
    ImageEditorFillLayerColors colors_;
    bool refusalsThrow_ = false;
    bool windowsThread_ = false;
};

} // namespace nilt
