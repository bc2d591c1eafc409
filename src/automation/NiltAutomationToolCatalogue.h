#pragma once

#include "automation/NiltAutomationWireRecords.h"

#include <QStringList>

#include <vector>

namespace nilt {

// The catalogue in two halves, each from its own file, appended in
// catalogue order: application, document and layer tools first; selection,
// channel, history, canvas, component, colour, paint, vector, guide, view,
// filter, adjustment and export tools after.
// One entry whose input schema is the closed object of `properties`.
NiltAutomationToolDefinition toolDefinition(QString name, QString description, NiltJSONObject properties = {},
                                            const QStringList& required = {});

void appendLayerAndDocumentToolDefinitions(std::vector<NiltAutomationToolDefinition>& definitions);
void appendEditingAndOutputToolDefinitions(std::vector<NiltAutomationToolDefinition>& definitions);

} // namespace nilt
