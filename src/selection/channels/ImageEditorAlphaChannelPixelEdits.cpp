/*
 * Rewrites the pixels of one saved alpha channel, found by id, and supplies the history and status
 * texts for each edit. Edits other than inverting and combining with the selection pass a
 * mask-to-mask function and a pair of text keys to editChannel, directly or through withRadius or
 * moveAlphaChannel. Inverting opens its own ImageEditorEdit and changes the bytes in place, while
 * combining computes a mask first and hands it to commitChannelMask. Radii and move steps are
 * clamped before a transform uses them, and their defaults are read from the selection modify
 * amount at the time of the call. performAlphaChannelAction sits on top and maps action words to
 * these same functions.
 */
#include "selection/channels/ImageEditorAlphaChannelOperations.h"

#include "editor/ImageEditorEdit.h"
#include "selection/channels/ImageEditorAlphaChannelEditCommit.h"

#include "document/ImageEditorDocument.h"
#include "document/selection/ImageEditorSelectionCombining.h"
#include "document/selection/ImageEditorSelectionMaskOperations.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"

#include <algorithm>
#include <cmath>

namespace nilt::ImageEditorAlphaChannelOperations {

namespace {

using namespace ImageEditorAlphaChannelEditCommit;
namespace Ops = ImageEditorSelectionMaskOperations;

// The result lies in 1..maximum whichever way the radius arrives, so maximum must be at least 1.
// With a maximum of 64, a given 0 becomes 1 and a given 100 becomes 64; an absent radius with a
// modify amount of 2.5 rounds to 3.
qint64 radiusFrom(const ImageEditorViewModel& viewModel, std::optional<qint64> given, qint64 maximum)
{
    qint64 radius = 1;
    if (given) {
        radius = *given;
    } else {
        // Non-finite amounts never reach the integer conversion.
        const double amount = std::round(viewModel.selectionSettings.selectionModifyAmount.get());
        // The clamp to ±1e9 matters for huge finite amounts too: 1e300 does not fit a qint64, and
        // converting it directly would be undefined. The final clamp then brings the value down to
        // maximum.
        radius = std::isfinite(amount) ? qint64(std::clamp(amount, -1e9, 1e9)) : 1;
    }
    return std::clamp<qint64>(radius, 1, maximum);
}

// True for a mask with no bytes as well, so callers test isWellFormed() first when they need to
// know that there really are pixels.
bool isAllZero(const ImageEditorSelectionMask& mask)
{
    return std::ranges::all_of(mask.alpha, [](uint8_t v) { return v == 0; });
}

// Starts from a copy to keep the mask's size, then replaces the whole buffer; the old pixel values
// are never read.
ImageEditorSelectionMask filled(const ImageEditorSelectionMask& mask, uint8_t value)
{
    ImageEditorSelectionMask result = mask;
    // Both sides are tested on their own because two negative sides would multiply to a positive
    // count, and one negative side would turn into an enormous std::size_t. Either case gives an
    // empty buffer instead.
    const qint64 count = mask.width >= 1 && mask.height >= 1 ? mask.width * mask.height : 0;
    result.alpha = SharedBytes(std::size_t(count), value);
    return result;
}

// Expects a radius that radiusFrom has already clamped, the same one the transform captured, so
// the status names the radius really used: a request for 100 that was limited to 64 reports 64.
// The text function refers to this call's parameters and must not be kept after it returns.
void withRadius(ImageEditorViewModel& viewModel, const QUuid& id, qint64 radius, const MaskTransform& transform,
                PixelEditKeys keys)
{
    editChannel(viewModel, id, transform, keys,
                [&](const QString& name) { return L10n::format(text(keys.status), name, radius); });
}

} // namespace

void invertAlphaChannel(ImageEditorViewModel& viewModel, const QUuid& id)
{
    const std::optional<qsizetype> index = channelIndex(viewModel, id);
    if (!index)
        return;
    // The edit is opened only once the id is known to exist, so an unknown id leaves no edit
    // behind. The index was looked up through the view model and is used on the edit's document,
    // so nothing in between may add, remove or reorder channels.
    ImageEditorEdit edit(viewModel);
    ImageEditorAlphaChannel& channel = edit.document().alphaChannels[std::size_t(*index)];
    uint8_t* bytes = channel.mask.alpha.mutableData();
    // 0 becomes 255 and 200 becomes 55; a second run restores the original values exactly.
    for (std::size_t i = 0; i < channel.mask.alpha.size(); ++i)
        bytes[i] = uint8_t(255 - bytes[i]);
    const QString name = channel.name;
    // Inverting a channel also makes it the selected one, even if another was selected before.
    viewModel.readouts.selectedAlphaChannelID = id;
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.alphaChannelInvert")),
                L10n::format(QStringLiteral("imageEditor.status.alphaChannelInverted"), name));
}

void fillAlphaChannelWhite(ImageEditorViewModel& viewModel, const QUuid& id)
{
    editChannel(viewModel, id, [](const ImageEditorSelectionMask& m) { return filled(m, 255); },
                {"imageEditor.history.alphaChannelFillWhite", "imageEditor.status.alphaChannelFilledWhite"});
}

void clearAlphaChannel(ImageEditorViewModel& viewModel, const QUuid& id)
{
    editChannel(viewModel, id, [](const ImageEditorSelectionMask& m) { return filled(m, 0); },
                {"imageEditor.history.alphaChannelClear", "imageEditor.status.alphaChannelCleared"});
}

// The comparison is strict: at the default level of 127, a pixel of 127 becomes 0 and one of 128
// becomes 255. Level 0 turns every non-zero pixel fully on, and level 255 clears the whole
// channel.
void thresholdAlphaChannel(ImageEditorViewModel& viewModel, const QUuid& id, uint8_t level)
{
    editChannel(viewModel, id,
                [level](const ImageEditorSelectionMask& m) {
                    ImageEditorSelectionMask result = m;
                    uint8_t* bytes = result.alpha.mutableData();
                    for (std::size_t i = 0; i < result.alpha.size(); ++i)
                        bytes[i] = bytes[i] > level ? 255 : 0;
                    return std::optional(result);
                },
                {"imageEditor.history.alphaChannelThreshold", "imageEditor.status.alphaChannelThresholded"});
}

void featherAlphaChannel(ImageEditorViewModel& viewModel, const QUuid& id, std::optional<qint64> radius)
{
    // Clamped here, before the lambda captures it, so the blur and the status text share one
    // value.
    const qint64 r = radiusFrom(viewModel, radius, 64);
    withRadius(viewModel, id, r, [r](const ImageEditorSelectionMask& m) { return Ops::boxBlurred(m, r); },
               {"imageEditor.history.alphaChannelFeather", "imageEditor.status.alphaChannelFeathered"});
}

void expandAlphaChannel(ImageEditorViewModel& viewModel, const QUuid& id, std::optional<qint64> radius)
{
    const qint64 r = radiusFrom(viewModel, radius, 64);
    // The last argument is what separates this from contractAlphaChannel, which makes the same
    // call with false.
    withRadius(viewModel, id, r, [r](const ImageEditorSelectionMask& m) { return Ops::morphologyFiltered(m, r, true); },
               {"imageEditor.history.alphaChannelExpand", "imageEditor.status.alphaChannelExpanded"});
}

void contractAlphaChannel(ImageEditorViewModel& viewModel, const QUuid& id, std::optional<qint64> radius)
{
    const qint64 r = radiusFrom(viewModel, radius, 64);
    withRadius(viewModel, id, r,
               [r](const ImageEditorSelectionMask& m) { return Ops::morphologyFiltered(m, r, false); },
               {"imageEditor.history.alphaChannelContract", "imageEditor.status.alphaChannelContracted"});
}

void smoothAlphaChannel(ImageEditorViewModel& viewModel, const QUuid& id, std::optional<qint64> radius)
{
    // The limit is 16 here, against 64 for the other radius edits, so a modify amount of 40
    // feathers by 40 but smooths by 16.
    const qint64 r = radiusFrom(viewModel, radius, 16);
    withRadius(viewModel, id, r, [r](const ImageEditorSelectionMask& m) { return Ops::smoothed(m, r); },
               {"imageEditor.history.alphaChannelSmooth", "imageEditor.status.alphaChannelSmoothed"});
}

void fillAlphaChannelHoles(ImageEditorViewModel& viewModel, const QUuid& id)
{
    editChannel(viewModel, id, [](const ImageEditorSelectionMask& m) { return Ops::holesFilled(m); },
                {"imageEditor.history.alphaChannelFillHoles", "imageEditor.status.alphaChannelFilledHoles"});
}

void removeAlphaChannelSpeckles(ImageEditorViewModel& viewModel, const QUuid& id, std::optional<qint64> size)
{
    // The size goes through the same rule as a radius: absent, it takes the modify amount, and it
    // ends up in 1..64.
    const qint64 r = radiusFrom(viewModel, size, 64);
    withRadius(viewModel, id, r, [r](const ImageEditorSelectionMask& m) { return Ops::speckleRemoved(m, r); },
               {"imageEditor.history.alphaChannelRemoveSpeckles", "imageEditor.status.alphaChannelSpecklesRemoved"});
}

void flipAlphaChannel(ImageEditorViewModel& viewModel, const QUuid& id, bool horizontal)
{
    editChannel(
        viewModel, id, [horizontal](const ImageEditorSelectionMask& m) { return Ops::flipped(m, horizontal); },
        horizontal ? PixelEditKeys{"imageEditor.history.alphaChannelFlipHorizontal",
                                   "imageEditor.status.alphaChannelFlippedHorizontal"}
                   : PixelEditKeys{"imageEditor.history.alphaChannelFlipVertical",
                                   "imageEditor.status.alphaChannelFlippedVertical"});
}

void rotateAlphaChannel(ImageEditorViewModel& viewModel, const QUuid& id, int quarterTurns)
{
    // The half-turn texts are the starting value, and only 1 and -1 replace them; the action table
    // passes 2 for the half turn. The number itself goes to the transform unchanged.
    PixelEditKeys keys{"imageEditor.history.alphaChannelRotate180", "imageEditor.status.alphaChannelRotated180"};
    if (quarterTurns == 1)
        keys = {"imageEditor.history.alphaChannelRotateClockwise", "imageEditor.status.alphaChannelRotatedClockwise"};
    else if (quarterTurns == -1)
        keys = {"imageEditor.history.alphaChannelRotateCounterclockwise",
                "imageEditor.status.alphaChannelRotatedCounterclockwise"};
    editChannel(
        viewModel, id,
        [quarterTurns](const ImageEditorSelectionMask& m) { return Ops::rotatedQuarterTurns(m, quarterTurns); }, keys);
}

void scaleAlphaChannel(ImageEditorViewModel& viewModel, const QUuid& id, double factor)
{
    // The factor selects only the texts here, and exactly 1 counts as scaling up.
    const PixelEditKeys keys =
        factor >= 1
            ? PixelEditKeys{"imageEditor.history.alphaChannelScaleUp", "imageEditor.status.alphaChannelScaledUp"}
            : PixelEditKeys{"imageEditor.history.alphaChannelScaleDown", "imageEditor.status.alphaChannelScaledDown"};
    editChannel(
        viewModel, id,
        [factor](const ImageEditorSelectionMask& m) {
            // Nothing to scale: the unchanged report, without computing.
            return m.isWellFormed() && isAllZero(m) ? std::optional(m) : Ops::scaled(m, factor);
        },
        keys);
}

void fitAlphaChannelToCanvas(ImageEditorViewModel& viewModel, const QUuid& id)
{
    editChannel(viewModel, id,
                [](const ImageEditorSelectionMask& m) {
                    // The well-formed test has to come first, because isAllZero is also true for
                    // an empty buffer. A malformed mask therefore still goes to fittedToCanvas
                    // rather than being returned as a blank one.
                    return m.isWellFormed() && isAllZero(m) ? std::optional(m) : Ops::fittedToCanvas(m);
                },
                {"imageEditor.history.alphaChannelFitCanvas", "imageEditor.status.alphaChannelFitCanvas"});
}

void moveAlphaChannel(ImageEditorViewModel& viewModel, const QUuid& id, double dx, double dy)
{
    const QSizeF canvasSize = viewModel.document.get().canvasSize;
    // NaN, infinities and offsets of 1e9 or more in either direction are refused. For accepted
    // offsets this also keeps the qint64 conversions in the status text within range.
    const bool usable = std::isfinite(dx) && std::isfinite(dy) && std::abs(dx) < 1e9 && std::abs(dy) < 1e9;
    editChannel(
        viewModel, id,
        [&](const ImageEditorSelectionMask& m) -> std::optional<ImageEditorSelectionMask> {
            // Refusing inside the transform, by returning no mask, leaves both the channel lookup
            // and the handling of the refusal to editChannel.
            if (!usable)
                return std::nullopt;
            return Ops::translated(m, dx, dy, canvasSize.width(), canvasSize.height());
        },
        {"imageEditor.history.alphaChannelMove", "imageEditor.status.alphaChannelMoved"},
        [&](const QString& name) {
            // Only the message is rounded: an offset of 2.5 is reported as 3, while translated
            // receives 2.5.
            return L10n::format(QStringLiteral("imageEditor.status.alphaChannelMoved"), name, qint64(std::round(dx)),
                                qint64(std::round(dy)));
        });
}

namespace {

// Always a whole number from 1 to 512, so the direction comes solely from the sign the callers
// add. An amount of 0.4 rounds to 0 and is raised to 1, a negative amount also gives 1, and 600
// gives 512.
double moveStep(const ImageEditorViewModel& viewModel)
{
    const double amount = std::round(viewModel.selectionSettings.selectionModifyAmount.get());
    return std::isfinite(amount) ? std::clamp(amount, 1.0, 512.0) : 1.0;
}

} // namespace

void moveAlphaChannelLeft(ImageEditorViewModel& viewModel, const QUuid& id)
{
    moveAlphaChannel(viewModel, id, -moveStep(viewModel), 0);
}

void moveAlphaChannelRight(ImageEditorViewModel& viewModel, const QUuid& id)
{
    moveAlphaChannel(viewModel, id, moveStep(viewModel), 0);
}

// Canvas rows grow downwards, so up on the screen is a negative offset.
void moveAlphaChannelUp(ImageEditorViewModel& viewModel, const QUuid& id)
{
    moveAlphaChannel(viewModel, id, 0, -moveStep(viewModel));
}

// A positive dy moves the content towards higher row numbers; a step of 5 is passed on as (0, 5).
void moveAlphaChannelDown(ImageEditorViewModel& viewModel, const QUuid& id)
{
    moveAlphaChannel(viewModel, id, 0, moveStep(viewModel));
}

// The channel is looked up before the selection is asked for, so an unknown id returns without
// guardedSelectionMask being called.
void combineSelectionIntoAlphaChannel(ImageEditorViewModel& viewModel, const QUuid& id, ImageEditorSelectionMode mode)
{
    const std::optional<qsizetype> index = channelIndex(viewModel, id);
    if (!index)
        return;
    const std::optional<ImageEditorSelectionMask> selection = guardedSelectionMask(viewModel);
    if (!selection)
        return;
    // The add texts serve every mode other than subtract and intersect, while the mode itself is
    // passed to combined as given.
    PixelEditKeys keys{"imageEditor.history.alphaChannelSelectionAdd", "imageEditor.status.alphaChannelSelectionAdded"};
    if (mode == ImageEditorSelectionMode::subtract)
        keys = {"imageEditor.history.alphaChannelSelectionSubtract",
                "imageEditor.status.alphaChannelSelectionSubtracted"};
    else if (mode == ImageEditorSelectionMode::intersect)
        keys = {"imageEditor.history.alphaChannelSelectionIntersect",
                "imageEditor.status.alphaChannelSelectionIntersected"};
    const ImageEditorSelectionMask& mask = viewModel.document.get().alphaChannels[std::size_t(*index)].mask;
    // The selection goes first and the channel's mask last; the order matters for subtract, where
    // the two sides are not interchangeable. The combined mask is complete before
    // commitChannelMask starts, so the reference into the current document is not needed for the
    // pixels after that.
    commitChannelMask(viewModel, *index, combined(*selection, mode, mask), keys, {});
}

bool performAlphaChannelAction(ImageEditorViewModel& viewModel, const QUuid& id, QStringView action)
{
    using Edit = void (*)(ImageEditorViewModel&, const QUuid&);
    // Function pointers do not carry default arguments, so edits with an optional level or radius
    // are wrapped in lambdas that call them with the default. The lambdas must stay free of
    // captures, or they would no longer convert to Edit. The names are views of string literals,
    // which live as long as the static table.
    static const std::pair<QStringView, Edit> edits[] = {
        {u"invert", invertAlphaChannel},
        {u"fillWhite", fillAlphaChannelWhite},
        {u"clear", clearAlphaChannel},
        {u"threshold", [](ImageEditorViewModel& m, const QUuid& c) { thresholdAlphaChannel(m, c); }},
        {u"feather", [](ImageEditorViewModel& m, const QUuid& c) { featherAlphaChannel(m, c); }},
        {u"expand", [](ImageEditorViewModel& m, const QUuid& c) { expandAlphaChannel(m, c); }},
        {u"contract", [](ImageEditorViewModel& m, const QUuid& c) { contractAlphaChannel(m, c); }},
        {u"smooth", [](ImageEditorViewModel& m, const QUuid& c) { smoothAlphaChannel(m, c); }},
        {u"fillHoles", fillAlphaChannelHoles},
        {u"removeSpeckles", [](ImageEditorViewModel& m, const QUuid& c) { removeAlphaChannelSpeckles(m, c); }},
        {u"flipHorizontal", [](ImageEditorViewModel& m, const QUuid& c) { flipAlphaChannel(m, c, true); }},
        {u"flipVertical", [](ImageEditorViewModel& m, const QUuid& c) { flipAlphaChannel(m, c, false); }},
        {u"rotateClockwise", [](ImageEditorViewModel& m, const QUuid& c) { rotateAlphaChannel(m, c, 1); }},
        {u"rotateCounterclockwise", [](ImageEditorViewModel& m, const QUuid& c) { rotateAlphaChannel(m, c, -1); }},
        {u"rotate180", [](ImageEditorViewModel& m, const QUuid& c) { rotateAlphaChannel(m, c, 2); }},
        {u"scaleUp", [](ImageEditorViewModel& m, const QUuid& c) { scaleAlphaChannel(m, c, 2.0); }},
        {u"scaleDown", [](ImageEditorViewModel& m, const QUuid& c) { scaleAlphaChannel(m, c, 0.5); }},
        {u"fitCanvas", fitAlphaChannelToCanvas},
        {u"moveLeft", moveAlphaChannelLeft},
        {u"moveRight", moveAlphaChannelRight},
        {u"moveUp", moveAlphaChannelUp},
        {u"moveDown", moveAlphaChannelDown},
        {u"addSelection",
         [](ImageEditorViewModel& m, const QUuid& c) {
             combineSelectionIntoAlphaChannel(m, c, ImageEditorSelectionMode::add);
         }},
        {u"subtractSelection",
         [](ImageEditorViewModel& m, const QUuid& c) {
             combineSelectionIntoAlphaChannel(m, c, ImageEditorSelectionMode::subtract);
         }},
        {u"intersectSelection",
         [](ImageEditorViewModel& m, const QUuid& c) {
             combineSelectionIntoAlphaChannel(m, c, ImageEditorSelectionMode::intersect);
         }},
    };
    for (const auto& [name, edit] : edits) {
        // The match is exact and case-sensitive: "fillWhite" is found, "fillwhite" is not.
        if (name == action) {
            edit(viewModel, id);
            // True means the word was recognised, not that pixels changed: an edit that finds no
            // channel for the id returns silently and still ends here.
            return true;
        }
    }
    return false;
}

} // namespace nilt::ImageEditorAlphaChannelOperations
