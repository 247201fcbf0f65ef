#include "platform/events/OcrWorkerForks.h"

#include "platform/events/OcrForkRequest.h"

#include <poll.h>
#include <unistd.h>

namespace {

// A worker made by the parent: only our end of its socket is ours, so it is ended through the
// parent, which alone may signal its children.
class ForkedWorker : public OcrConnection {
public:
    ForkedWorker(int fd, uint32_t worker, std::weak_ptr<OcrWorkerForks> parent)
        : m_channel(fd), m_worker(worker), m_parent(std::move(parent))
    {
    }
    ~ForkedWorker() override { stop(); }

    OcrChannel& channel() override { return m_channel; }

    bool isAlive() override
    {
        if (m_channel.isBroken())
            return false;
        // A worker that has gone (or was never made, its parent gone) has hung up its end.
        pollfd end{m_channel.fd(), POLLRDHUP, 0};
        return ::poll(&end, 1, 0) == 0 || !(end.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL));
    }

    void stop() override
    {
        if (m_stopped)
            return;
        m_stopped = true;
        m_channel.close();
        if (const std::shared_ptr<OcrWorkerForks> parent = m_parent.lock())
            parent->endWorker(m_worker);
    }

private:
    OcrChannel m_channel;
    uint32_t m_worker;
    std::weak_ptr<OcrWorkerForks> m_parent;
    bool m_stopped = false;
};

} // namespace

std::shared_ptr<OcrWorkerForks> OcrWorkerForks::start(const QString& program)
{
    std::unique_ptr<OcrChildProcess> process = OcrChildProcess::start(program, {QStringLiteral("--fork-server")});
    if (!process)
        return nullptr;
    return std::shared_ptr<OcrWorkerForks>(new OcrWorkerForks(std::move(process)));
}

bool OcrWorkerForks::isAlive() { return m_process && m_process->isAlive(); }

std::unique_ptr<OcrConnection> OcrWorkerForks::startWorker()
{
    if (!isAlive())
        return nullptr;
    int fds[2];
    if (!OcrChannel::socketPair(fds))
        return nullptr;
    const uint32_t worker = m_nextWorker++;
    const bool sent = sendOcrForkRequest(m_process->channel().fd(), {OcrForkRequest::Work, worker, fds[1]});
    ::close(fds[1]);
    if (!sent) {
        ::close(fds[0]);
        return nullptr;
    }
    return std::make_unique<ForkedWorker>(fds[0], worker, weak_from_this());
}

void OcrWorkerForks::endWorker(uint32_t worker)
{
    if (isAlive())
        sendOcrForkRequest(m_process->channel().fd(), {OcrForkRequest::End, worker, -1});
}

void OcrWorkerForks::stop()
{
    if (m_process)
        m_process->stop();
}
