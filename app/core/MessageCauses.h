// The sentences that the general messages 3 ("The operation could not be done.") and 48 ("The card
// database cannot be used.") end with, so that each says what went wrong where the caller knows it.
#pragma once

#include <QString>

namespace MessageCause {

// Message 3.
QString somethingMissing();      // a card, a file or a folder the command needs
QString helpNotShown();          // no browser took the help page
QString preferencesNotSaved();   // the preference file could not be written
QString homeFolderUnknown();     // HOME names no folder

// Message 48.
QString databaseFolderUnusable(); // missing, locked, not writable or unreadable
QString changesNotSaved();        // the store refused the save
QString imagesFolderIsLink();     // "Images" leads out of the database folder

} // namespace MessageCause
