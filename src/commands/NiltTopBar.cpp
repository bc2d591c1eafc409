/*
 * Supplies the data behind the top bar: a set of surface colours for each button style, and five
 * button records that pair a title key, an identifier and a style with the closure to run. Open,
 * Save and Export go through performFileCommand on the command context, Cancel closes the window,
 * and Preview sets the sheet flags on the view model directly. The closures hold a plain pointer
 * to the context, so the context has to outlive the returned array and its copies.
 */
#include "commands/NiltTopBar.h"

#include "commands/NiltCommandContext.h"
#include "editor/ImageEditorViewModel.h"
#include "workspace/ImageEditorTheme.h"

namespace nilt {
namespace {

constexpr RGBAColor buttonText{0.84, 0.88, 0.94, 1};
constexpr RGBAColor secondaryButtonText{0.63, 0.68, 0.77, 1};
constexpr RGBAColor exportAccent{0.18, 0.66, 0.95, 1};
constexpr RGBAColor exportAccentPressed{0.12, 0.49, 0.79, 1};

RGBAColor white(double opacity) { return RGBAColor::gray(1, opacity); }

RGBAColor withOpacity(const RGBAColor& color, double opacity)
{
    return {color.red, color.green, color.blue, color.alpha * opacity};
}

} // namespace

EditorButtonSurfaceColors editorMenuButtonColors(EditorMenuButtonStyle style)
{
    const RGBAColor& accent = ImageEditorTheme::accent();
    switch (style) {
    case EditorMenuButtonStyle::action:
        return {buttonText, white(0.075), white(0.14), withOpacity(accent, 0.56), white(0.11)};
    case EditorMenuButtonStyle::secondary:
        return {secondaryButtonText, white(0.035), white(0.095), white(0.15), white(0.08)};
    case EditorMenuButtonStyle::preview:
        // The one style whose pressed fill is lighter than its resting one.
        return {buttonText, withOpacity(accent, 0.7), withOpacity(accent, 0.88), withOpacity(accent, 0.54),
                white(0.18)};
    case EditorMenuButtonStyle::exportButton:
        return {RGBAColor::white(), exportAccent, withOpacity(exportAccent, 0.86), exportAccentPressed, white(0.22)};
    }
    // Reached only by a value outside the four enumerators. With no default case, a compiler can
    // warn when a new style has no colours.
    return {};
}

std::array<NiltTopBarButton, 5> topBarButtons(NiltCommandContext& context)
{
    NiltCommandContext* commands = &context;
    return {{
        {"imageEditor.action.projectOpen", "image-editor-action-project-open", EditorMenuButtonStyle::action,
         [commands] { commands->performFileCommand(ImageEditorFileCommandAction::openProject); }},
        {"imageEditor.action.projectSave", "image-editor-action-project-save", EditorMenuButtonStyle::action,
         [commands] { commands->performFileCommand(ImageEditorFileCommandAction::saveProject); }},
        {"imageEditor.action.cancel", "image-editor-action-cancel", EditorMenuButtonStyle::secondary,
         [commands] { commands->closeWindow(); }},
        {"imageEditor.action.preview", "image-editor-action-preview", EditorMenuButtonStyle::preview,
         [commands] {
             // The model is looked up at click time, and a null one makes Preview do nothing.
             if (ImageEditorViewModel* model = commands->viewModel()) {
                 // The export sheet gives way first: one sheet at a time.
                 model->documentLevel.isExportSheetPresented = false;
                 model->documentLevel.isPreviewSheetPresented = true;
             }
         }},
        {"imageEditor.action.export", "image-editor-action-export", EditorMenuButtonStyle::exportButton,
         [commands] { commands->performFileCommand(ImageEditorFileCommandAction::exportDocument); }},
    }};
}

} // namespace nilt
