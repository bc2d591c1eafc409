#pragma once

namespace nilt {

class ImageEditorViewModel;

// Every adjustment control from the selected adjustment layer's normalised
// settings, with its kind and amount; the channel mixer shows the
// monochrome output for a monochrome mixer and the red one otherwise, and
// selective colour shows the reds. Nothing for any other layer.
void loadAdjustmentControlsFromSelectedLayer(ImageEditorViewModel& viewModel);

} // namespace nilt
