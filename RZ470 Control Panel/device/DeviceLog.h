#pragma once

#include <QLoggingCategory>

// What the device layer did and what the library answered.
Q_DECLARE_LOGGING_CATEGORY(lcDevice)
