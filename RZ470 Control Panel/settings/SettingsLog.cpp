/*
 * Defines the logging category rz470.settings for the settings code.
 */
#include "SettingsLog.h"

Q_LOGGING_CATEGORY(lcSettings, "rz470.settings")
