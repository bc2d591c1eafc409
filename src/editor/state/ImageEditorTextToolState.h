#pragma once

#include "document/ImageEditorTextAlignment.h"
#include "document/ImageEditorTextCase.h"
#include "document/ImageEditorTextContent.h"
#include "document/ImageEditorTextVerticalAlignment.h"
#include "editor/ImageEditorStateGroup.h"
#include "editor/Published.h"

#include <QString>

#include <vector>

namespace nilt {

// The text and style a new text layer is made with; they mirror the selected
// text layer's content field by field. Stored as given: the text operations
// clamp when they build a layer.
struct ImageEditorTextToolState {
    explicit ImageEditorTextToolState(ObservableObject* owner);
    ImageEditorTextToolState(const ImageEditorTextToolState&) = delete;
    ImageEditorTextToolState& operator=(const ImageEditorTextToolState&) = delete;

private:
    // Declared first: the published members below are built with it.
    ObservableObject* owner_;
    static constexpr int group = groupIndex(ImageEditorStateGroup::textTool);

public:
    Published<QString> textValue{owner_, group};
    Published<double> textSize{owner_, group, 32};
    Published<QString> selectedFontFamilyName{owner_, group, ImageEditorTextContent::defaultFontFamilyName()};
    Published<bool> textBold{owner_, group, false};
    Published<bool> textItalic{owner_, group, false};
    Published<bool> textUnderlined{owner_, group, false};
    Published<bool> textStruckThrough{owner_, group, false};
    Published<double> textCharacterSpacing{owner_, group, 0};
    Published<double> textLineSpacing{owner_, group, 0};
    Published<double> textParagraphSpacing{owner_, group, 0};
    // 0 means point text (no box).
    Published<double> textBoxWidth{owner_, group, 0};
    // 0 means the height follows the laid-out text.
    Published<double> textBoxHeight{owner_, group, 0};
    Published<ImageEditorTextAlignment> selectedTextAlignment{owner_, group, ImageEditorTextAlignment::left};
    Published<ImageEditorTextCase> selectedTextCase{owner_, group, ImageEditorTextCase::original};
    // A new layer takes it only when both box sides are above 0.
    Published<bool> textTruncatesOverflow{owner_, group, false};
    Published<ImageEditorTextVerticalAlignment> selectedTextVerticalAlignment{owner_, group,
                                                                              ImageEditorTextVerticalAlignment::top};
    Published<double> textLeftIndent{owner_, group, 0};
    Published<double> textRightIndent{owner_, group, 0};
    Published<double> textFirstLineIndent{owner_, group, 0};

    // The font families to offer, read afresh on every call: sorted by the
    // current locale without regard to case (stably), with the default family
    // first when the font database lacks it.
    [[nodiscard]] static std::vector<QString> availableFontFamilyNames();
    // The font picker's label: the localised "System" text for the default
    // family, any other name as it is.
    [[nodiscard]] static QString fontFamilyDisplayName(const QString& familyName);
    // The ordering step, apart from the font database (exposed for tests).
    [[nodiscard]] static std::vector<QString> orderedFontFamilyNames(std::vector<QString> families,
                                                                     const QString& defaultFamily);
};

} // namespace nilt
