/*
 * Implements the test workspace: the constructor installs it as the shared workspace and the
 * destructor clears the shared one again. Launches and opened addresses are only recorded, and
 * their results come from flags the test sets. Volume and application lookups return what the test
 * filled in, or fall back to the real Workspace answers.
 */
#include "tests/support/workspace/FakeWorkspace.h"

#include <QCoreApplication>
#include <QTimer>

FakeWorkspace::FakeWorkspace()
{
    Workspace::setShared(this);
}

FakeWorkspace::~FakeWorkspace()
{
    Workspace::setShared(nullptr);
}

bool FakeWorkspace::launchApplication(const QString& path, const QStringList& arguments)
{
    launches.append({path, arguments});
    return launchSucceeds;
}

bool FakeWorkspace::openUrl(const QUrl& url, std::function<void()> failed)
{
    openedUrls.append(url);
    // The failure callback is posted to the event loop, so openUrl first returns success and the
    // failure arrives later, the way a handler that started and then gave up would report it.
    if (openUrlSucceeds && handlerFails && failed)
        QTimer::singleShot(0, [failed = std::move(failed)] { failed(); });
    return openUrlSucceeds;
}

HandlerFailures FakeWorkspace::tryFailingHandlers(const std::function<void()>& open, const std::function<QStringList()>& shown)
{
    HandlerFailures failures;
    // Each stage takes only the texts shown after it began, so anything the test showed earlier is
    // left out of the result.
    const qsizetype before = shown().size();
    openUrlSucceeds = false;
    open();
    failures.atOnce = shown().mid(before);
    const qsizetype started = shown().size();
    openUrlSucceeds = true;
    handlerFails = true;
    open();
    // Read before any events run, so the queued failure callback has not fired yet and this stage
    // shows what was said while the handler still seemed to work.
    failures.beforeEnd = shown().mid(started);
    QCoreApplication::processEvents();
    // processEvents runs the callback posted by openUrl; this list again starts at `started`, so
    // it holds everything said during the second open.
    failures.afterEnd = shown().mid(started);
    handlerFails = false;
    return failures;
}

std::optional<VolumeInfo> FakeWorkspace::volumeInfo(const QString& path) const
{
    if (volumeUnreadable)
        return std::nullopt;
    // QMap iterates in key order, so the first matching key is the one that sorts first: a shorter
    // prefix such as "/a" wins over "/a/b".
    for (auto it = volumesByPath.begin(); it != volumesByPath.end(); ++it) {
        if (path.startsWith(it.key()))
            return it.value();
    }
    return volume ? volume : Workspace::volumeInfo(path);
}

std::optional<quint64> FakeWorkspace::freeBytes(const QString& path) const
{
    const std::optional<VolumeInfo> info = volumeInfo(path);
    // An unreadable or unknown volume passes through as no answer rather than as zero free bytes.
    return info ? std::optional<quint64>(info->freeBytes) : std::nullopt;
}

std::optional<ApplicationInfo> FakeWorkspace::applicationWithIdentifier(const QString& identifier) const
{
    const auto it = applications.constFind(identifier);
    return it != applications.cend() ? std::optional<ApplicationInfo>(*it) : Workspace::applicationWithIdentifier(identifier);
}
