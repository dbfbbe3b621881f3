/*
 * Registers a write-failure handler with the profile store that posts a warning naming the
 * location to the context's event loop. The destructor clears the handler.
 */
#include "StoreWriteWarning.h"

#include "ProfileStore.h"
#include "Prompts.h"

#include <QTimer>

namespace {

const QString kSettingsNotSavedText = QStringLiteral(
    "The panel's settings could not be saved to %1. The panel goes on with the values set in this "
    "session, but they will be lost when it closes.");
const QString kSettingsNotSavedTitle = QStringLiteral("Settings Not Saved");

}  // namespace

StoreWriteWarning::StoreWriteWarning(ProfileStore& profile, Prompts& prompts, QObject& context)
    : profile_(profile) {
    profile_.setWriteFailureHandler([&prompts, &context](const QString& location) {
        // Posted with zero delay, so the warning follows the action that wrote; the location is
        // copied into the lambda.
        QTimer::singleShot(0, &context, [&prompts, location] {
            prompts.message(kSettingsNotSavedText.arg(location), kSettingsNotSavedTitle, Prompts::Buttons::Ok,
                            Prompts::Icon::Warning);
        });
    });
}

StoreWriteWarning::~StoreWriteWarning() {
    profile_.setWriteFailureHandler({});
}
