#pragma once

#include "editor/ImageEditorViewModel.h"
#include "editor/filters/ImageEditorFilterControlLoading.h"

#include <QJsonObject>
#include <QStringList>

namespace nilt::test {

// The stored keys of the next filter command's settings that a write to the
// filter controls changes or adds: which field a panel row is bound to.
template <typename Write>
QStringList filterSettingKeysWrittenBy(ImageEditorViewModel& viewModel, Write&& write)
{
    const QJsonObject before = toJson(currentFilterSettings(viewModel));
    write();
    const QJsonObject after = toJson(currentFilterSettings(viewModel));
    QStringList keys;
    for (auto it = after.begin(); it != after.end(); ++it) {
        if (before.value(it.key()) != it.value())
            keys.append(it.key());
    }
    return keys;
}

} // namespace nilt::test
