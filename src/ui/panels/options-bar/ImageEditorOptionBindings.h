#pragma once

#include "editor/Published.h"
#include "ui/controls/ImageEditorOptionControls.h"

#include <QtGlobal>

namespace nilt::ImageEditorOptionBindings {

// A control bound straight to a published value: it reads the value and a
// user action writes it, publishing the change.
template <typename T>
ControlBinding<T> bind(Published<T>& value)
{
    return {[&value] { return value.get(); }, [&value](const T& newValue) { value = newValue; }};
}

template <TitledEnum E>
ControlBinding<int> bindEnum(Published<E>& value)
{
    return ImageEditorOptionControls::enumBinding<E>([&value] { return value.get(); },
                                                     [&value](E newValue) { value = newValue; });
}

inline ControlBinding<int> bindInt(Published<qint64>& value)
{
    return {[&value] { return static_cast<int>(value.get()); }, [&value](const int& v) { value = v; }};
}

} // namespace nilt::ImageEditorOptionBindings
