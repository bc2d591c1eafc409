#pragma once

#include "ui/workspace/ImageEditorAttributedTitle.h"
#include "workspace/ImageEditorDarkPanelTextRole.h"

#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

// The styling the dark panel controls share. The controls that use it
// (search field, pop-ups) add their own configure functions to this
// namespace next to themselves.
namespace nilt::ImageEditorDarkPanelControlAppearance {

// Calibrated white 0.72, made once.
[[nodiscard]] const QColor& placeholderColor();
// The title in the role's colour and the font, cut at its end with an
// ellipsis when it does not fit.
[[nodiscard]] ImageEditorAttributedTitle attributedTitle(const QString& title, ImageEditorDarkPanelTextRole role,
                                                         const QFont& font);
// Gives a widget the dark look whatever the desktop's theme: a palette of
// the workspace greys (its children inherit it).
void applyDarkAppearance(QWidget& widget);
// Fills a sheet's content with the panel background under the primary text
// colour.
void fillWithPanelBackground(QWidget& widget);

} // namespace nilt::ImageEditorDarkPanelControlAppearance
