#pragma once

#include "editor/ImageEditorViewModel.h"
#include "editor/paint/ImageEditorBrushPreset.h"
#include "editor/paint/ImageEditorBrushPresetSelectionState.h"
#include "platform/L10n.h"
#include "platform/UserDefaults.h"
#include "workspace/ImageEditorTheme.h"

#include <QFrame>

#include <vector>

class QAbstractItemDelegate;
class QObject;

// What the brush preset manager's files share: aliases, the list's data
// role and a few small builders.
namespace nilt::brushPresetManager {

using Preset = ImageEditorBrushPreset;
using Selection = ImageEditorBrushPresetSelectionState;

inline constexpr int idRole = Qt::UserRole + 1;
// Set on the row a reorder drag is over.
inline constexpr int dropTargetRole = Qt::UserRole + 2;
// The accessibility identifier of a row that can be dragged to reorder.
inline constexpr int reorderIdentifierRole = Qt::UserRole + 3;
inline constexpr qint64 customPresetLimit = 100;

inline QString localized(const char* key) { return L10n::string(QString::fromLatin1(key)); }

inline QFrame* divider(Qt::Orientation orientation, QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(orientation == Qt::Horizontal ? QFrame::HLine : QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    return line;
}

inline QString secondaryStyle()
{
    return QStringLiteral("color: %1;").arg(ImageEditorTheme::qColor(ImageEditorTheme::secondaryText()).name());
}

inline std::vector<QString> idsOf(const std::vector<Preset>& presets)
{
    std::vector<QString> ids;
    ids.reserve(presets.size());
    for (const Preset& preset : presets)
        ids.push_back(preset.id);
    return ids;
}

// The window's preference store (the standard one in the application), so
// the panel settings live with the other brush preferences.
inline UserDefaults& defaultsOf(const ImageEditorViewModel& viewModel)
{
    UserDefaults* defaults = viewModel.documentLevel.workspacePreferencesDefaults;
    return defaults ? *defaults : UserDefaults::standard();
}

// Draws the accent outline on the row a reorder drag is over, on top of its
// selected background.
QAbstractItemDelegate* makeReorderDropDelegate(QObject* parent);

} // namespace nilt::brushPresetManager
