/*
 * Fills a combo box with the font families, showing the display name and keeping the stored name
 * as item data, and ties it to the view model both ways: a user's choice is written to it, and a
 * registered update reads it back.
 */
#include "ui/controls/ImageEditorFontFamilyPicker.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/state/ImageEditorTextToolState.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace nilt {
namespace {

const std::vector<QString>& cachedFamilies()
{
    static const std::vector<QString> families = ImageEditorTextToolState::availableFontFamilyNames();
    return families;
}

} // namespace

QComboBox* makeFontFamilyPicker(QWidget* parent, ImageEditorOptionControlUpdates& updates,
                                ImageEditorViewModel& viewModel)
{
    auto* box = new QComboBox(parent);
    ImageEditorOptionControls::applyTexts(*box, {QStringLiteral("imageEditor.properties.fontFamily"), QString(),
                                                 QStringLiteral("image-editor-font-family")});
    box->setFont(ImageEditorOptionControls::titleFont());
    for (const QString& family : cachedFamilies())
        box->addItem(ImageEditorTextToolState::fontFamilyDisplayName(family), family);
    // Both lambdas hold this reference, so the view model must outlive the box; the update also
    // holds the bare box pointer and must not run after the box is gone.
    auto& selected = viewModel.textTool.selectedFontFamilyName;
    // activated is sent for the user's choices only, so the update below does not write back.
    QObject::connect(box, &QComboBox::activated, box, [box, &selected](int index) {
        if (index >= 0)
            selected = box->itemData(index).toString();
    });
    updates.add([box, &selected] {
        const QSignalBlocker blocker(box);
        // A stored family missing from the list selects nothing.
        box->setCurrentIndex(box->findData(selected.get()));
    });
    return box;
}

} // namespace nilt
