#pragma once

#include "document/ImageEditorMarqueeShape.h"
#include "document/ImageEditorTool.h"
#include "editor/ImageEditorColorSampleTarget.h"
#include "editor/paint/ImageEditorSpongeMode.h"
#include "input/ImageEditorCanvasCursorFamily.h"
#include "paint/ImageEditorBrushCursorFootprint.h"
#include "input/ImageEditorSelectionCursorMode.h"

#include <QString>

#include <array>
#include <optional>

namespace nilt {

// A brush too large for a cursor image, drawn on the canvas around the
// pointer instead; view points.
struct ImageEditorCanvasCursorRing {
    double majorDiameter = 0;
    double minorDiameter = 0;
    int rotationDegrees = 0;

    friend bool operator==(const ImageEditorCanvasCursorRing&, const ImageEditorCanvasCursorRing&) = default;
};

// The cursor the canvas shows, as a value: a system shape or one of the
// drawn cursor images with its parameters. Two equal choices show the same
// cursor, so the canvas rebuilds its cursor only when the choice changes.
struct ImageEditorCanvasCursorChoice {
    enum class Kind {
        // system shapes
        arrow,
        crosshair,
        iBeam,
        openHand,
        closedHand,
        resizeUpDown,
        resizeLeftRight,
        operationNotAllowed,
        // drawn images
        diagonalResize, // flag: forward
        transformRotate,
        moveTool, // flag: duplicate
        colorSamplerRemove,
        objectBoxSelection, // mode
        eyedropper, // sampleTarget
        pathSelection,
        directSelection, // flag: converting badge
        freeformSelectionPath, // mode
        similarColorSelection, // mode
        paintedRegionSelection, // mode
        gradientAxis, // flag: angle mark
        regionFillSeed,
        zoomViewportScale, // flag: zoom out
        textCreation,
        selectionMarquee, // mode, marqueeShape
        cropCreationBoundary,
        patchTransfer, // patchPhase
        shapeCreation, // shapeTool
        samplingScope,
        pen, // penFlags
        // sized by the brush
        brush, // footprint
        sampledPixelTransfer, // diameter
        sampledRepairBlend,
        historicalPixelRestore,
        pencilPixels,
        eraserResult, // flag: restores history
        localExposure, // flag: lightens
        localSaturation, // spongeMode
        localDetailSoften,
        localDetailSharpen,
        pixelSmear,
        redCastNeutralization,
    };

    // Pen marks in key order: closes path, converts anchor, inserts anchor,
    // deletes anchor, continues path, constrained.
    using PenFlags = std::array<bool, 6>;

    // The largest cursor image the platform shows reliably, in pixels a side.
    static constexpr int largestImageSide = 256;

    Kind kind = Kind::arrow;
    bool flag = false;
    ImageEditorSelectionCursorMode mode = ImageEditorSelectionCursorMode::replace;
    ImageEditorMarqueeShape marqueeShape = ImageEditorMarqueeShape::rectangle;
    ImageEditorColorSampleTarget sampleTarget = ImageEditorColorSampleTarget::foreground;
    ImageEditorSpongeMode spongeMode = ImageEditorSpongeMode::saturate;
    ImageEditorPatchCursorPhase patchPhase = ImageEditorPatchCursorPhase::drawingSelection;
    ImageEditorTool shapeTool = ImageEditorTool::rectangle;
    PenFlags penFlags{};
    int diameter = 0; // the ring family's normalised diameter, 3...256
    ImageEditorBrushCursorFootprint footprint;
    // Set when the brush outgrew a cursor image: the pointer is then a
    // crosshair and the canvas draws this ring around it.
    std::optional<ImageEditorCanvasCursorRing> canvasRing;

    static ImageEditorCanvasCursorChoice system(Kind kind)
    {
        ImageEditorCanvasCursorChoice choice;
        choice.kind = kind;
        return choice;
    }
    static ImageEditorCanvasCursorChoice withFlag(Kind kind, bool flag)
    {
        ImageEditorCanvasCursorChoice choice = system(kind);
        choice.flag = flag;
        return choice;
    }
    static ImageEditorCanvasCursorChoice withMode(Kind kind, ImageEditorSelectionCursorMode mode)
    {
        ImageEditorCanvasCursorChoice choice = system(kind);
        choice.mode = mode;
        return choice;
    }
    // A cursor of the ring family for a view diameter (any size): the image
    // when it fits, else a crosshair with the ring drawn on the canvas.
    static ImageEditorCanvasCursorChoice ring(Kind kind, double viewDiameter, bool flag = false);
    static ImageEditorCanvasCursorChoice brushFootprint(const ImageEditorBrushCursorFootprint& footprint,
                                                        double viewDiameter);

    // The ring family's size rule: rounded half away from zero, 3...256.
    static int normalizedDiameter(double viewDiameter);

    // The text that names the drawn image ("brush:40:100:0"), the key of the
    // cursor image cache; the system shapes answer "system:" + their name.
    [[nodiscard]] QString identityKey() const;
    [[nodiscard]] bool isSystemShape() const { return kind <= Kind::operationNotAllowed; }

    friend bool operator==(const ImageEditorCanvasCursorChoice&, const ImageEditorCanvasCursorChoice&) = default;
};

} // namespace nilt
