/*
 * Implements the default workspace on top of desktop entries, QProcess, QStorageInfo and statvfs.
 * shared() returns an installed substitute while one is set, else a function-local system
 * instance. Lookups by name or id scan desktopEntries() in order and stop at the first match.
 * Opening files with an application starts each command through the virtual launchApplication, so
 * a substitute that overrides it sees those starts as well. Volume queries take free space from
 * statvfs and mount details from QStorageInfo.
 */
#include "platform/workspace/Workspace.h"

#include "platform/workspace/DesktopEntry.h"
#include "platform/workspace/DesktopExec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QStorageInfo>

#include <sys/statvfs.h>

namespace {

// Not owned; set by setShared. While it is null, the function-local instance in shared() answers.
Workspace* g_shared = nullptr;

std::optional<ApplicationInfo> fromEntry(const DesktopEntry& entry)
{
    if (entry.executable.isEmpty())
        return std::nullopt;
    return ApplicationInfo{entry.executable, entry.icon};
}

// Whether the block device (a disk or one of its partitions) says it is removable.
bool isRemovableDevice(const QString& device)
{
    if (!device.startsWith(QLatin1String("/dev/")))
        return false;
    // Symbolic links to the device resolve to the kernel's device node, so for /dev/sdb1 the name
    // is "sdb1".
    const QString name = QFileInfo(QFileInfo(device).canonicalFilePath()).fileName();
    // Resolving the sysfs link leads to the device's own directory; this is empty when no such
    // block device exists.
    const QString sysDir = QFileInfo(QStringLiteral("/sys/class/block/") + name).canonicalFilePath();
    if (sysDir.isEmpty())
        return false;
    QString flagPath = sysDir + QStringLiteral("/removable");
    // A partition has no removable flag of its own. Its sysfs directory sits inside the disk's
    // directory, so the disk's flag is read instead: a partition sdb1 reads sdb's "removable".
    if (QFile::exists(sysDir + QStringLiteral("/partition")))
        flagPath = QFileInfo(sysDir).path() + QStringLiteral("/removable");
    QFile flag(flagPath);
    // Only the text "1" counts; a flag that cannot be read means not removable.
    return flag.open(QIODevice::ReadOnly) && flag.readAll().trimmed() == "1";
}

} // namespace

Workspace& Workspace::shared()
{
    static Workspace system;
    // The substitute wins while it is installed; the system instance is built on the first call.
    return g_shared ? *g_shared : system;
}

void Workspace::setShared(Workspace* workspace)
{
    g_shared = workspace;
}

std::optional<ApplicationInfo> Workspace::applicationNamed(const QString& name) const
{
    if (name.isEmpty())
        return std::nullopt;
    for (const DesktopEntry& entry : desktopEntries()) {
        // The first entry with that name decides. An entry without an executable gives nullopt
        // here, without falling through to $PATH.
        if (entry.name == name)
            return fromEntry(entry);
    }
    // An absolute name is not looked up on $PATH; only its existence is checked, not whether it
    // can be run.
    if (QDir::isAbsolutePath(name))
        return QFileInfo::exists(name) ? std::optional<ApplicationInfo>(ApplicationInfo{name, {}}) : std::nullopt;
    const QString onPath = QStandardPaths::findExecutable(name);
    if (!onPath.isEmpty())
        return ApplicationInfo{onPath, {}};
    return std::nullopt;
}

std::optional<ApplicationInfo> Workspace::applicationWithIdentifier(const QString& identifier) const
{
    QString id = identifier;
    // "x.desktop" and "x" name the same entry; chop(8) removes the eight characters of the suffix.
    if (id.endsWith(QLatin1String(".desktop")))
        id.chop(8);
    if (id.isEmpty())
        return std::nullopt;
    for (const DesktopEntry& entry : desktopEntries()) {
        if (entry.id == id)
            return fromEntry(entry);
    }
    return std::nullopt;
}

QIcon Workspace::iconForApplication(const ApplicationInfo& application) const
{
    if (application.icon.isEmpty())
        return QIcon();
    if (QDir::isAbsolutePath(application.icon))
        return QFileInfo::exists(application.icon) ? QIcon(application.icon) : QIcon();
    return QIcon::fromTheme(application.icon);
}

QIcon Workspace::iconForFileType(const QString& extension) const
{
    if (extension.isEmpty())
        return QIcon();
    // A made-up file name lets the MIME database match on the extension alone: "pdf" becomes
    // "file.pdf".
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QStringLiteral("file.") + extension, QMimeDatabase::MatchExtension);
    QIcon icon = QIcon::fromTheme(type.iconName());
    // When the theme lacks the type's own icon, the generic icon of its family is tried.
    return icon.isNull() ? QIcon::fromTheme(type.genericIconName()) : icon;
}

bool Workspace::launchApplication(const QString& path, const QStringList& arguments)
{
    return QProcess::startDetached(path, arguments);
}

bool Workspace::openFilesWithApplication(const QString& identifier, const QStringList& paths)
{
    QString id = identifier;
    if (id.endsWith(QLatin1String(".desktop")))
        id.chop(8);
    for (const DesktopEntry& entry : desktopEntries()) {
        if (entry.id != id)
            continue;
        // Each command's first element is the program and the rest are its arguments.
        const QList<QStringList> commands = desktopExecCommands(entry, paths);
        if (commands.isEmpty())
            return false;
        // Commands start in order. The first failure returns false, and those already started keep
        // running.
        for (const QStringList& command : commands) {
            if (!launchApplication(command.first(), command.mid(1)))
                return false;
        }
        return true;
    }
    return false;
}

bool Workspace::openUrl(const QUrl& url, std::function<void()> failed)
{
    // Run here rather than detached: only so is the handler's exit status heard. The process object
    // lives until the handler ends (a browser it starts may keep it a while) and is never killed.
    auto* handler = new QProcess;
    handler->setProgram(QStringLiteral("xdg-open"));
    // A local file is passed as a plain path; any other address is passed fully percent-encoded.
    handler->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
    handler->setStandardInputFile(QProcess::nullDevice());
    handler->setStandardOutputFile(QProcess::nullDevice());
    // Standard input and output go to the null device, while error output is forwarded to this
    // process's own.
    handler->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The handler is the connection's context, so the slot is dropped together with it. `failed`
    // runs on a crash or a non-zero exit status.
    QObject::connect(handler, &QProcess::finished, handler, [handler, failed = std::move(failed)](int code, QProcess::ExitStatus status) {
        if ((status != QProcess::NormalExit || code != 0) && failed)
            failed();
        handler->deleteLater();
    });
    handler->start();
    // When start fails, finished never comes: the object is deleted here, and `failed` is not
    // called.
    if (!handler->waitForStarted()) {
        delete handler;
        return false;
    }
    return true;
}

std::optional<VolumeInfo> Workspace::volumeInfo(const QString& path) const
{
    struct statvfs fs {};
    // A path that statvfs cannot read gives nullopt before QStorageInfo is asked.
    if (statvfs(QFile::encodeName(path).constData(), &fs) != 0)
        return std::nullopt;
    const QStorageInfo storage(path);
    if (!storage.isValid())
        return std::nullopt;
    VolumeInfo info;
    info.fileSystemType = QString::fromLatin1(storage.fileSystemType());
    info.mountPoint = storage.rootPath();
    info.device = QString::fromLocal8Bit(storage.device());
    // f_bavail counts the blocks left to unprivileged users, in units of f_frsize: 1000 blocks of
    // 4096 bytes give 4,096,000.
    info.freeBytes = static_cast<quint64>(fs.f_bavail) * static_cast<quint64>(fs.f_frsize);
    return info;
}

std::optional<quint64> Workspace::freeBytes(const QString& path) const
{
    struct statvfs fs {};
    if (statvfs(QFile::encodeName(path).constData(), &fs) != 0)
        return std::nullopt;
    return static_cast<quint64>(fs.f_bavail) * static_cast<quint64>(fs.f_frsize);
}

QStringList Workspace::mountedRemovableMedia() const
{
    QStringList mounts;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        // Mounts under /media or /run/media count without checking the device, which also covers
        // devices whose sysfs flag says fixed.
        const bool desktopMount = root.startsWith(QLatin1String("/media/")) || root.startsWith(QLatin1String("/run/media/"));
        if (desktopMount || isRemovableDevice(QString::fromLocal8Bit(volume.device())))
            mounts.append(root);
    }
    return mounts;
}
