#pragma once

#include "commands/NiltMenuModel.h"

#include <vector>

namespace nilt {

class NiltCommandContext;

// The menus of one window, each built afresh from the window's context when
// it opens. A null context, or one whose editor is still loading, gives the
// fallback: File, Edit and Image keep their rows, all disabled; every other
// menu shows one disabled item.
//
// Each function lives in its own source file (NiltFileMenu.cpp, ...).
[[nodiscard]] NiltMenu buildFileMenu(NiltCommandContext* context);
[[nodiscard]] NiltMenu buildEditMenu(NiltCommandContext* context);
[[nodiscard]] NiltMenu buildImageMenu(NiltCommandContext* context);
[[nodiscard]] NiltMenu buildLayerMenu(NiltCommandContext* context);
[[nodiscard]] NiltMenu buildSelectMenu(NiltCommandContext* context);
[[nodiscard]] NiltMenu buildFilterMenu(NiltCommandContext* context);
[[nodiscard]] NiltMenu buildViewMenu(NiltCommandContext* context);
[[nodiscard]] NiltMenu buildWindowMenu(NiltCommandContext* context);

// The eight menus above, in menu bar order.
enum class NiltTopLevelMenu { file, edit, image, layer, select, filter, view, window };
inline constexpr int niltTopLevelMenuCount = 8;
[[nodiscard]] NiltMenu buildTopLevelMenu(NiltTopLevelMenu menu, NiltCommandContext* context);

// The context when its editor is there, else nullptr: the fallback.
[[nodiscard]] NiltCommandContext* liveContext(NiltCommandContext* context);

// A menu of a window with no editor: one disabled item titled by its key.
[[nodiscard]] NiltMenu fallbackMenu(const char* titleKey, const char* emptyActionTitleKey);

} // namespace nilt
