// Help of the database tools: pages of the main application's help book, found beside the tool.
#pragma once

#include "platform/workspace/HelpBook.h"
#include "tools/dbtools/DbToolCommon.h"

#include <QString>

#include <functional>

namespace HelpPage {

constexpr int kNoHelpBook = HelpBook::kHelpBookMissing;

// Opens the page of `anchor` (the start page for an empty one) in the help book of the main
// application beside the tool: 0, or kNoHelpBook (logged) when there is no main application, it
// names no book, or the book lacks the page. `notShown` runs when the browser fails later.
int LocateHelpPageByAnchor(const QString& anchor, std::function<void()> notShown = {});

// The help button of a tool's window: opens the page of `anchor`, and shows the tool's message 209
// when it could not be opened, at once or once the browser that started has failed.
void showHelp(const QString& anchor, ToolVariant variant);

// The folder that holds the tool and the main application, in place of the tool's own folder
// (tests point it at the staged application folder); empty restores the tool's own.
void setApplicationFolder(const QString& folder);

} // namespace HelpPage
