#include "StopRequests.h"

#include "AppLog.h"

void StopRequests::Deliver() {
    // A second request while the panel closes changes nothing: the close is under way.
    if (delivered_) {
        qCInfo(lcApp) << "a further request to end while closing";
        return;
    }
    delivered_ = true;
    qCInfo(lcApp) << "the system asks the panel to end; closing";
    emit StopRequested();
}
