/*
 * Maps the text in a call's "action" argument to one mask command and runs it on the active
 * window's view model. A constant table pairs each name with a captureless lambda, so every row
 * converts to the same plain function pointer and any fixed choice, such as reveal, hide or
 * intersect, is written into the lambda itself. The array's length is written out and has to grow
 * with the rows: one row too many does not compile, while a length larger than the rows leaves an
 * empty name with a null command at the end.
 */
#include "automation/NiltAutomationMaskActionTool.h"

#include "automation/NiltAutomationArguments.h"
#include "editor/ImageEditorViewModel.h"
#include "layers/masks/ImageEditorLayerMaskCommands.h"
#include "layers/masks/ImageEditorLayerMaskOperations.h"
#include "layers/masks/ImageEditorMaskAvailability.h"
#include "layers/masks/ImageEditorVectorMaskOperations.h"

#include <array>
#include <utility>

namespace nilt {

using namespace Qt::StringLiterals;

namespace {

using MaskCommand = void (*)(ImageEditorViewModel&);

namespace MaskOps = ImageEditorLayerMaskOperations;
namespace VectorOps = ImageEditorVectorMaskOperations;
namespace Can = ImageEditorMaskAvailability;
using Combination = ImageEditorMaskEditPlans::SelectionCombination;

// In the order clients see them listed.
const std::array<std::pair<QStringView, MaskCommand>, 21> maskCommands{{
    {u"addRevealAll", [](ImageEditorViewModel& model) { addLayerMasks(model); }},
    {u"addFromSelection", [](ImageEditorViewModel& model) { MaskOps::addLayerMasksFromSelection(model); }},
    {u"addHideAll", [](ImageEditorViewModel& model) { MaskOps::addHideAllLayerMasks(model); }},
    {u"addHideSelection", [](ImageEditorViewModel& model) { MaskOps::addLayerMasksHidingSelection(model); }},
    {u"delete", [](ImageEditorViewModel& model) { deleteLayerMasks(model); }},
    {u"apply", [](ImageEditorViewModel& model) { applyLayerMasks(model); }},
    {u"invert", [](ImageEditorViewModel& model) { MaskOps::invertLayerMasks(model); }},
    {u"revealSelection",
     [](ImageEditorViewModel& model) { MaskOps::changeLayerMasksBySelection(model, Combination::reveal); }},
    {u"hideSelection",
     [](ImageEditorViewModel& model) { MaskOps::changeLayerMasksBySelection(model, Combination::hide); }},
    {u"intersectSelection",
     [](ImageEditorViewModel& model) { MaskOps::changeLayerMasksBySelection(model, Combination::intersect); }},
    {u"loadSelection", [](ImageEditorViewModel& model) { Can::loadSelectedLayerMasksAsSelection(model); }},
    {u"copyToSelected", [](ImageEditorViewModel& model) { MaskOps::copyLayerMaskToSelectedLayers(model); }},
    {u"toggleEnabled", [](ImageEditorViewModel& model) { toggleLayerMasksEnabled(model); }},
    {u"toggleLinked", [](ImageEditorViewModel& model) { MaskOps::toggleLayerMasksLinked(model); }},
    {u"addVectorFromSelection", [](ImageEditorViewModel& model) { VectorOps::addVectorMasksFromSelection(model); }},
    {u"copyVectorToSelected", [](ImageEditorViewModel& model) { VectorOps::copyVectorMaskToSelectedLayers(model); }},
    {u"applyVector", [](ImageEditorViewModel& model) { VectorOps::applyVectorMasks(model); }},
    {u"rasterizeVector", [](ImageEditorViewModel& model) { VectorOps::rasterizeVectorMasks(model); }},
    {u"loadVectorSelection", [](ImageEditorViewModel& model) { Can::loadSelectedVectorMasksAsSelection(model); }},
    {u"toggleVectorEnabled", [](ImageEditorViewModel& model) { VectorOps::toggleVectorMasksEnabled(model); }},
    {u"deleteVector", [](ImageEditorViewModel& model) { VectorOps::deleteVectorMasks(model); }},
}};

} // namespace

// Only "action" is read from the arguments, and success carries no value.
NiltAutomationResult<void> maskActionTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    // A failed read of the argument returns its error from here, before the view model has been
    // touched.
    NILT_TRY(action, requiredStringArgument(u"action"_s, arguments));
    // The table is the whole set of accepted names. The "nilt.mask.action" definition spells the
    // same names out for clients, so a command added or renamed in one place has to be changed in
    // the other as well.
    return runNamedCommand(action, maskCommands, viewModel, u"Unknown mask action"_s);
}

} // namespace nilt
