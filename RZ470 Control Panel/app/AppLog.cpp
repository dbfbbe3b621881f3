/*
 * Defines the rz470.app logging category declared in AppLog.h.
 */
#include "AppLog.h"

Q_LOGGING_CATEGORY(lcApp, "rz470.app")
