/*
 * Registers a damage handler with the profile store; the handler turns the findings into one
 * message and posts it to the context object's event loop. The destructor clears the handler, so
 * the store keeps none past the notice's life.
 */
#include "StoreDamageNotice.h"

#include "ProfileStore.h"
#include "Prompts.h"

#include <QStringList>
#include <QTimer>

namespace {

const QString kDamagedTitle = QStringLiteral("Settings File Damaged");
const QString kDamagedText =
    QStringLiteral("Part of the panel's settings file %1 could not be read:\n%2\n\n");
const QString kCopyKeptText = QStringLiteral(
    "The panel goes on with the values it could read. The file as it was found is kept in %1.");
const QString kNotRewrittenText = QStringLiteral(
    "The file as it was found is kept in %1, but the settings file itself could not be rewritten. The panel "
    "goes on with the values it could read; the values set in this session will be lost when it closes.");
const QString kNoCopyText = QStringLiteral(
    "No copy of the file could be kept, so it is left as it was found. The panel goes on with the values it "
    "could read; the values set in this session will be lost when it closes.");

QString DamageText(const StoreDamage& damage) {
    QStringList findings;
    for (const SettingsFileCheck::Finding& finding : damage.findings) {
        findings << (finding.line == 0 ? finding.reason
                                       : QStringLiteral("line %1: %2").arg(finding.line).arg(finding.reason));
    }
    // Findings beyond those listed are summed up, so 3 unlisted ones read "and 3 more".
    if (damage.unlistedFindings > 0) {
        findings << QStringLiteral("and %1 more").arg(damage.unlistedFindings);
    }
    // An empty copy path means no copy was kept; with a copy, rewritten chooses between the two
    // outcome texts.
    const QString outcome = damage.copy.isEmpty() ? kNoCopyText
                            : damage.rewritten    ? kCopyKeptText.arg(damage.copy)
                                                  : kNotRewrittenText.arg(damage.copy);
    return kDamagedText.arg(damage.location, findings.join(QLatin1Char('\n'))) + outcome;
}

}  // namespace

StoreDamageNotice::StoreDamageNotice(ProfileStore& profile, Prompts& prompts, QObject& context)
    : profile_(profile) {
    profile_.setDamageHandler([&prompts, &context](const StoreDamage& damage) {
        // The zero-delay timer shows the message once the loop runs, not inside the store's read.
        // The text is built now, so the damage need not outlive the call.
        QTimer::singleShot(0, &context, [&prompts, text = DamageText(damage)] {
            prompts.message(text, kDamagedTitle, Prompts::Buttons::Ok, Prompts::Icon::Warning);
        });
    });
}

StoreDamageNotice::~StoreDamageNotice() {
    profile_.setDamageHandler({});
}
