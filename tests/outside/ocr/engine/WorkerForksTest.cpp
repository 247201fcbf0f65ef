// The recognition workers as copies of one Quillant that loaded the common engines once.
#include "app/images/OcrApplicationLink.h"
#include "platform/events/OcrProtocol.h"
#include "platform/events/OcrWorkerForks.h"

#include <QDir>
#include <QFile>

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

QString stage() { return QString::fromLocal8Bit(qgetenv("PELMORA_STAGE_DIR")); }

int32_t statusOf(OcrConnection& worker, uint32_t event)
{
    OcrMessage request;
    request.eventClass = ocr::kEventClass;
    request.eventId = event;
    request.returnId = 1;
    OcrMessage reply;
    // A guard against a hang only: the parent may still be loading under load.
    if (worker.channel().exchange(request, &reply, 300000) != OcrChannel::Ok)
        return -1;
    const QByteArray* status = reply.param(ocr::kKeyStatus);
    return status && status->size() >= 4 ? ocr::readI32(reinterpret_cast<const uint8_t*>(status->constData())) : -1;
}

std::vector<pid_t> childrenOf(pid_t pid)
{
    QFile file(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    std::vector<pid_t> children;
    if (file.open(QIODevice::ReadOnly)) {
        for (const QByteArray& id : file.readAll().simplified().split(' ')) {
            if (!id.isEmpty())
                children.push_back(pid_t(id.toInt()));
        }
    }
    return children;
}

// Anonymous memory written before a fork and shared since, in KiB.
qint64 sharedDirtyKib(pid_t pid)
{
    QFile file(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = file.readLine(); !line.isEmpty(); line = file.readLine()) {
        if (line.startsWith("Shared_Dirty:"))
            return line.mid(13).simplified().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Waits, without a limit of its own, until one of the processes has ended.
void waitForEnd(const std::vector<pid_t>& processes)
{
    std::vector<pollfd> handles;
    for (const pid_t pid : processes) {
        const int handle = int(::syscall(SYS_pidfd_open, pid, 0));
        if (handle < 0)
            return; // gone already
        handles.push_back({handle, POLLIN, 0});
    }
    ::poll(handles.data(), nfds_t(handles.size()), -1);
    for (const pollfd& handle : handles)
        ::close(handle.fd);
}

TEST(WorkerForks, WorkersAreCopiesSharingTheEnginesTheirParentLoaded)
{
    const std::shared_ptr<OcrWorkerForks> forks = OcrWorkerForks::start(QDir(stage()).filePath(QStringLiteral("OCR/Tamberl/Quillant")));
    ASSERT_NE(forks, nullptr);
    std::unique_ptr<OcrConnection> first = forks->startWorker(), second = forks->startWorker();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(statusOf(*first, ocr::kEventOpen), 0);
    EXPECT_EQ(statusOf(*second, ocr::kEventOpen), 0);
    EXPECT_EQ(statusOf(*second, ocr::kEventIsOk), 0);
    const std::vector<pid_t> workers = childrenOf(forks->pid());
    ASSERT_EQ(workers.size(), 2u);
    // The models are in each worker without its having loaded them: far more than the engines of
    // one language, held in pages the parent wrote and both share.
    for (const pid_t worker : workers)
        EXPECT_GT(sharedDirtyKib(worker), 64 * 1024) << worker;

    // A worker stopped is ended by its parent; the other serves on.
    first->stop();
    EXPECT_FALSE(first->isAlive());
    waitForEnd(workers);
    EXPECT_TRUE(second->isAlive());
    EXPECT_EQ(statusOf(*second, ocr::kEventIsOk), 0);

    // The parent quits when its socket closes; its worker with its own.
    const pid_t parent = forks->pid();
    forks->stop();
    EXPECT_FALSE(forks->isAlive());
    EXPECT_NE(::kill(parent, 0), 0);
    EXPECT_EQ(forks->startWorker(), nullptr);
    second->stop();
}

TEST(WorkerForks, TheWorkersOfARunAreCopiesOfOneApplication)
{
    setOcrApplicationFolder(stage());
    setOcrConnector(nullptr);
    setOcrTimeouts(300000, 300000, 300000);
    ASSERT_TRUE(LaunchOCRApplication());
    int32_t status = -1;
    ASSERT_EQ(PLSendOpenEventToOCR(&status), 0);
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(startOcrWorker(1));
    const OcrParamSlot none{ocr::kKeyUnused, nullptr, 0};
    ASSERT_EQ(PLSendEventToOCRWorker(1, ocr::kEventOpen, none, none, none, &status, {ocr::kKeyUnused, nullptr},
                                     {ocr::kKeyUnused, nullptr}),
              0);
    // One application is ours, and both workers are its children.
    const std::vector<pid_t> ours = childrenOf(::getpid());
    std::vector<pid_t> applications;
    for (const pid_t child : ours) {
        if (QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(child)).endsWith(u"/Quillant"))
            applications.push_back(child);
    }
    ASSERT_EQ(applications.size(), 1u);
    EXPECT_EQ(childrenOf(applications.front()).size(), 2u);
    QuitOCRApplication();
    EXPECT_NE(::kill(applications.front(), 0), 0);
}

} // namespace
