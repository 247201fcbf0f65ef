// A workspace for tests: records what would be launched or opened (and starts nothing), and
// answers volume questions as the test sets them. Installs itself as the shared workspace while it lives.
#pragma once

#include "platform/workspace/Workspace.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QStringList>

#include <functional>

// What the user was told when an address could not be opened (see FakeWorkspace::tryFailingHandlers).
struct HandlerFailures {
    QStringList atOnce;     // no handler could be started
    QStringList beforeEnd;  // a handler started, before it has ended
    QStringList afterEnd;   // the same once it has ended with an error
};

class FakeWorkspace : public Workspace {
public:
    FakeWorkspace();
    ~FakeWorkspace() override;

    bool launchApplication(const QString& path, const QStringList& arguments = {}) override;
    bool openUrl(const QUrl& url, std::function<void()> failed = {}) override;
    // Runs `open` with no handler to start, then with one that fails once started; `shown` gives
    // all the user was told so far. Leaves the workspace opening addresses again.
    HandlerFailures tryFailingHandlers(const std::function<void()>& open, const std::function<QStringList()>& shown);
    // The volume of the first entry of `volumesByPath` whose key starts the path; else `volume`;
    // with that unset, the real volume of the path.
    std::optional<VolumeInfo> volumeInfo(const QString& path) const override;
    // The free bytes of volumeInfo's answer.
    std::optional<quint64> freeBytes(const QString& path) const override;
    QStringList mountedRemovableMedia() const override { return removableMedia; }
    // Applications listed in `applications` are installed; others are looked up as usual.
    std::optional<ApplicationInfo> applicationWithIdentifier(const QString& identifier) const override;

    QList<QPair<QString, QStringList>> launches;
    bool launchSucceeds = true;
    QList<QUrl> openedUrls;
    bool openUrlSucceeds = true;
    // The handler starts but then fails, as xdg-open without a program for the address: the failure
    // is reported from the event loop.
    bool handlerFails = false;
    std::optional<VolumeInfo> volume;
    QMap<QString, VolumeInfo> volumesByPath;
    bool volumeUnreadable = false;
    QStringList removableMedia;
    QMap<QString, ApplicationInfo> applications;
};
