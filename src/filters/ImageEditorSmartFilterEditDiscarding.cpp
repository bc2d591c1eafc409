/*
 * Passes the request straight to the smart filter editing code and returns its answer.
 */
#include "filters/ImageEditorSmartFilterEditDiscarding.h"

#include "filters/ImageEditorSmartFilterEditing.h"

namespace nilt {

bool discardPendingSmartFilterChanges(ImageEditorViewModel& viewModel)
{
    return discardLoadedSmartFilterChanges(viewModel);
}

} // namespace nilt
