/*
 * Builds the cursor choices that depend on a brush's size and turns any choice into a text key.
 * The two factories add a margin to the rounded view diameter and compare the sum with the largest
 * image side: a fit gives a choice of the requested kind, an overflow gives a crosshair that
 * carries a ring for the canvas to draw. identityKey writes the key from the kind and the few
 * fields that kind uses, and leaves the kinds sized by a plain diameter to a table of prefixes.
 */
#include "input/ImageEditorCanvasCursorChoice.h"

#include "platform/EnumNames.h"

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

using Kind = ImageEditorCanvasCursorChoice::Kind;

QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

// Cursor images of the ring family are the ring plus a margin for the halo
// and the tool's glyph; the brush image is a little tighter.
constexpr double ringImageMargin = 18;
constexpr double brushImageMargin = 16;

// NaN and infinity count as 0, so they take the image path and std::clamp is never handed a NaN.
double roundedViewDiameter(double viewDiameter) { return std::isfinite(viewDiameter) ? std::round(viewDiameter) : 0; }

// The prefix ends in a colon so that identityKey can append the diameter directly. The empty
// default is for kinds identityKey answers itself; a new kind needs a case in one of the two
// switches, or its key is nothing but a number that other such kinds share.
QString sizedPrefix(const ImageEditorCanvasCursorChoice& choice)
{
    switch (choice.kind) {
    case Kind::sampledPixelTransfer:
        return QStringLiteral("sampled-pixel-transfer:");
    case Kind::sampledRepairBlend:
        return QStringLiteral("sampled-repair-blend:");
    case Kind::historicalPixelRestore:
        return QStringLiteral("historical-pixel-restore:");
    case Kind::pencilPixels:
        return QStringLiteral("pencil-pixels:");
    case Kind::eraserResult:
        return choice.flag ? QStringLiteral("eraser-result-restore:") : QStringLiteral("eraser-result-transparent:");
    case Kind::localExposure:
        return choice.flag ? QStringLiteral("local-exposure-lighten:") : QStringLiteral("local-exposure-darken:");
    case Kind::localSaturation:
        return QStringLiteral("local-saturation-") + toString(choice.spongeMode) + QLatin1Char(':');
    case Kind::localDetailSoften:
        return QStringLiteral("local-detail-soften:");
    case Kind::localDetailSharpen:
        return QStringLiteral("local-detail-sharpen:");
    case Kind::pixelSmear:
        return QStringLiteral("pixel-smear:");
    case Kind::redCastNeutralization:
        return QStringLiteral("red-cast-neutralization:");
    default:
        return {};
    }
}

} // namespace

int ImageEditorCanvasCursorChoice::normalizedDiameter(double viewDiameter)
{
    // The clamp works on the double before the cast, so a huge diameter can't overflow int. 1.2
    // rounds to 1 and is raised to 3, 40.5 becomes 41, 300 is cut to 256.
    return int(std::clamp(roundedViewDiameter(viewDiameter), 3.0, 256.0));
}

ImageEditorCanvasCursorChoice ImageEditorCanvasCursorChoice::ring(Kind kind, double viewDiameter, bool flag)
{
    // 238 + 18 is exactly 256 and still fits; 239 gives 257 and overflows. The overflow choice
    // drops the kind and the flag, so only the ring tells how large the tool is.
    if (roundedViewDiameter(viewDiameter) + ringImageMargin > largestImageSide) {
        ImageEditorCanvasCursorChoice choice = system(Kind::crosshair);
        // Equal diameters and no rotation make a circle. It keeps the unrounded size: 238.6
        // overflows as 239, yet the ring is 238.6 across.
        choice.canvasRing = ImageEditorCanvasCursorRing{viewDiameter, viewDiameter, 0};
        return choice;
    }
    ImageEditorCanvasCursorChoice choice = withFlag(kind, flag);
    choice.diameter = normalizedDiameter(viewDiameter);
    return choice;
}

ImageEditorCanvasCursorChoice
ImageEditorCanvasCursorChoice::brushFootprint(const ImageEditorBrushCursorFootprint& footprint, double viewDiameter)
{
    // The smaller margin lets this image go up to 240: 240.4 rounds to 240 and fits, 240.5 rounds
    // to 241 and overflows.
    if (roundedViewDiameter(viewDiameter) + brushImageMargin > largestImageSide) {
        // The minor axis follows the tip's aspect ratio but stays at least 1, so a very flat tip
        // keeps a visible width: 400 at 0.25 gives 100, 400 at 0.001 gives 1 rather than 0.4.
        const ImageEditorCanvasCursorRing ring{viewDiameter, std::max(viewDiameter * footprint.aspectRatio, 1.0),
                                               footprint.rotationDegrees};
        ImageEditorCanvasCursorChoice choice = system(Kind::crosshair);
        choice.canvasRing = ring;
        return choice;
    }
    ImageEditorCanvasCursorChoice choice = system(Kind::brush);
    // The diameter only decided whether the image fits and isn't stored, so the footprint must
    // have been made for the same diameter.
    choice.footprint = footprint;
    return choice;
}

QString ImageEditorCanvasCursorChoice::identityKey() const
{
    switch (kind) {
    case Kind::arrow:
        return QStringLiteral("system:arrow");
    case Kind::crosshair:
        // No key mentions canvasRing: a bare crosshair and one with a ring share this text,
        // although the two choices compare unequal.
        return QStringLiteral("system:crosshair");
    case Kind::iBeam:
        return QStringLiteral("system:iBeam");
    case Kind::openHand:
        return QStringLiteral("system:openHand");
    case Kind::closedHand:
        return QStringLiteral("system:closedHand");
    case Kind::resizeUpDown:
        return QStringLiteral("system:resizeUpDown");
    case Kind::resizeLeftRight:
        return QStringLiteral("system:resizeLeftRight");
    case Kind::operationNotAllowed:
        return QStringLiteral("system:operationNotAllowed");
    case Kind::diagonalResize:
        return flag ? QStringLiteral("resize-diagonal:forward") : QStringLiteral("resize-diagonal:backward");
    case Kind::transformRotate:
        return QStringLiteral("transform-rotate");
    case Kind::moveTool:
        return flag ? QStringLiteral("move-tool:duplicate") : QStringLiteral("move-tool");
    case Kind::colorSamplerRemove:
        return QStringLiteral("color-sampler:remove");
    case Kind::objectBoxSelection:
        return QStringLiteral("object-box-selection:") + toString(mode);
    case Kind::eyedropper:
        return QStringLiteral("eyedropper:") + toString(sampleTarget);
    case Kind::pathSelection:
        return QStringLiteral("path-selection");
    case Kind::directSelection:
        return QStringLiteral("direct-selection:") + boolText(flag);
    case Kind::freeformSelectionPath:
        return QStringLiteral("freeform-selection-path:") + toString(mode);
    case Kind::similarColorSelection:
        return QStringLiteral("similar-color-selection:") + toString(mode);
    case Kind::paintedRegionSelection:
        return QStringLiteral("painted-region-selection:") + toString(mode);
    case Kind::gradientAxis:
        return QStringLiteral("gradient-axis:") + boolText(flag);
    case Kind::regionFillSeed:
        return QStringLiteral("region-fill-seed");
    case Kind::zoomViewportScale:
        return flag ? QStringLiteral("zoom:viewport-scale:out") : QStringLiteral("zoom:viewport-scale:in");
    case Kind::textCreation:
        return QStringLiteral("text-creation");
    case Kind::selectionMarquee:
        return QStringLiteral("selection-marquee:") + toString(marqueeShape) + QLatin1Char(':') + toString(mode);
    case Kind::cropCreationBoundary:
        return QStringLiteral("crop-creation-boundary");
    case Kind::patchTransfer:
        return QStringLiteral("patch-transfer:") + toString(patchPhase);
    case Kind::shapeCreation:
        return QStringLiteral("shape-creation:") + toString(shapeTool);
    case Kind::samplingScope:
        return QStringLiteral("sampling-scope");
    case Kind::pen: {
        QString key = QStringLiteral("pen:");
        // Flags are told apart by position alone, so their order is part of the key. With just the
        // first one set the key is "pen:true:false:false:false:false:false".
        for (std::size_t i = 0; i < penFlags.size(); ++i) {
            key += boolText(penFlags[i]);
            if (i + 1 < penFlags.size())
                key += QLatin1Char(':');
        }
        return key;
    }
    case Kind::brush:
        return QStringLiteral("brush:") + footprint.cacheKey();
    default:
        // A pencil of diameter 40 answers "pencil-pixels:40".
        return sizedPrefix(*this) + QString::number(diameter);
    }
}

} // namespace nilt
