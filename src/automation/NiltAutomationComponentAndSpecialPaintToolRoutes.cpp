/*
 * Adds four named tools to the routes it is given, three for components and one for special
 * painting, pairing each name with its handler function.
 */
#include "automation/NiltAutomationToolRoutes.h"

#include "automation/NiltAutomationComponentAndSpecialPaintTools.h"

namespace nilt {

using namespace Qt::StringLiterals;

void addComponentAndSpecialPaintToolRoutes(NiltAutomationToolRoutes& routes)
{
    routes.add(u"nilt.component.tokens"_s, componentTokensTool);
    routes.add(u"nilt.component.insert"_s, componentInsertTool);
    routes.add(u"nilt.component.instance"_s, componentInstanceTool);
    routes.add(u"nilt.paint.special"_s, specialPaintTool);
}

} // namespace nilt
