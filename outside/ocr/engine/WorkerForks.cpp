#include "outside/ocr/engine/WorkerForks.h"

#include "outside/ocr/engine/QuillantServer.h"
#include "platform/events/OcrForkRequest.h"

#include <csignal>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// How often a parent waiting for requests collects the workers that have quit.
constexpr int kReapEveryMs = 1000;

// A worker's number stays its own until it is collected: until then its process id cannot be
// another's, so ending it never signals a stranger.
void collectQuitWorkers(std::map<uint32_t, pid_t>* workers)
{
    for (auto it = workers->begin(); it != workers->end();) {
        if (::waitpid(it->second, nullptr, WNOHANG) == it->second)
            it = workers->erase(it);
        else
            ++it;
    }
}

} // namespace

void serveWorkerForks(QuillantServer& server, int control)
{
    server.loadCommonEngines();
    std::map<uint32_t, pid_t> workers;
    for (;;) {
        OcrForkRequest request;
        bool timedOut = false;
        const bool received = receiveOcrForkRequest(control, &request, kReapEveryMs, &timedOut);
        collectQuitWorkers(&workers);
        if (!received && !timedOut)
            break;
        if (!received)
            continue;
        if (request.verb == OcrForkRequest::End) {
            if (const auto it = workers.find(request.worker); it != workers.end()) {
                ::kill(it->second, SIGKILL);
                ::waitpid(it->second, nullptr, 0);
                workers.erase(it);
            }
            continue;
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(control);
            OcrChannel channel(request.socket);
            server.serve(channel);
            ::_exit(0);
        }
        ::close(request.socket);
        if (pid > 0)
            workers[request.worker] = pid;
    }
}
