#pragma once

#include "commands/NiltMenuModel.h"

#include <vector>

class QIcon;
class QMenu;

namespace nilt {

// The picture of a menu item: its symbol, else its image, else none.
[[nodiscard]] QIcon menuItemIcon(const NiltMenuItem& item);

// Fills `menu` with plain actions for `items`, for a menu outside the menu
// bar (a button's drop-down). Each action asks its item's availability
// again before it runs.
void populateMenu(QMenu& menu, const std::vector<NiltMenuItem>& items);

} // namespace nilt
