/*
 * Pairs the public names of the filter, adjustment and smart-filter tools with their handler
 * functions in a route table that the caller passes in.
 */
#include "automation/NiltAutomationFilterTools.h"
#include "automation/NiltAutomationToolRoutes.h"

namespace nilt {

using namespace Qt::StringLiterals;

// Works only by adding to the caller's table and keeps no state, so a tool listed here is bound by
// nothing more than its line below.
void addServerAndFilterToolRoutes(NiltAutomationToolRoutes& routes)
{
    routes.add(u"nilt.filter.list"_s, filterListTool);
    routes.add(u"nilt.filter.apply"_s, filterApplyTool);
    routes.add(u"nilt.filter.configure"_s, filterConfigureTool);
    routes.add(u"nilt.adjustment.list"_s, adjustmentListTool);
    routes.add(u"nilt.adjustment.apply"_s, adjustmentApplyTool);
    routes.add(u"nilt.adjustment.configure"_s, configureAdjustment);
    routes.add(u"nilt.smart_filter.add"_s, smartFilterAddTool);
    routes.add(u"nilt.smart_filter.toggle"_s, smartFilterToggleTool);
    routes.add(u"nilt.smart_filter.clear"_s, smartFilterClearTool);
    routes.add(u"nilt.smart_filter.list"_s, smartFilterListTool);
    routes.add(u"nilt.smart_filter.manage"_s, manageSmartFilter);
}

} // namespace nilt
