#include "editor/Published.h"

#include <QMetaObject>

namespace nilt {

ObservableObject::ObservableObject(QObject* parent) : QObject(parent) {}

void ObservableObject::announceWillChange(int group)
{
    emit objectWillChange(group);
    if (group >= 0 && group < 64)
        pendingGroups_ |= PublishedGroups(1) << group;
    // Marked once posted: marked and refused memory, no change was
    // announced again and the window stayed as it was for good.
    if (!flushQueued_) {
        QMetaObject::invokeMethod(this, &ObservableObject::flushChangedGroups, Qt::QueuedConnection);
        flushQueued_ = true;
    }
}

void ObservableObject::flushChangedGroups()
{
    flushQueued_ = false;
    const PublishedGroups groups = std::exchange(pendingGroups_, 0);
    if (groups)
        emit groupsChanged(groups);
}

} // namespace nilt
