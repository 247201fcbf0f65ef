/*
 * Builds each cause sentence from the localized string table by its key. Only preferencesNotSaved
 * fills in a value, which is the folder holding the standard preference file, so the sentence says
 * where writing failed.
 */
#include "app/core/MessageCauses.h"

#include "app/core/LocalString.h"
#include "platform/foundation/FormatString.h"
#include "platform/foundation/PreferenceDomain.h"

#include <QFileInfo>

namespace MessageCause {

QString somethingMissing()
{
    return getLocalString(QStringLiteral("IDS_MSG_CAUSE_MISSING"));
}

QString helpNotShown()
{
    return getLocalString(QStringLiteral("IDS_MSG_CAUSE_HELP_NOT_SHOWN"));
}

QString preferencesNotSaved()
{
    // absolutePath yields the folder rather than the file: for a preference file prefs.plist in
    // folder P, the sentence names P.
    return formatText(getLocalString(QStringLiteral("IDS_MSG_CAUSE_PREFERENCES_NOT_SAVED")),
                      QFileInfo(PreferenceDomain::standard().filePath()).absolutePath());
}

QString homeFolderUnknown()
{
    return getLocalString(QStringLiteral("IDS_MSG_CAUSE_HOME_UNKNOWN"));
}

QString databaseFolderUnusable()
{
    return getLocalString(QStringLiteral("IDS_MSG_CAUSE_DATABASE_FOLDER"));
}

QString imagesFolderIsLink()
{
    return getLocalString(QStringLiteral("IDS_MSG_CAUSE_IMAGES_LINK"));
}

QString changesNotSaved()
{
    return getLocalString(QStringLiteral("IDS_MSG_CAUSE_NOT_SAVED"));
}

} // namespace MessageCause
