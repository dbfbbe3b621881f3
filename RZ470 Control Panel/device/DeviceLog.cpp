/*
 * Defines the device layer's logging category, named rz470.device.
 */
#include "DeviceLog.h"

Q_LOGGING_CATEGORY(lcDevice, "rz470.device")
