/*
 * Writes and reads the eight-byte requests on the control socket: four verb bytes, then the worker
 * number stored with ocr::writeU32 and read back with ocr::readU32. On "WORK", the worker's
 * descriptor travels as SCM_RIGHTS ancillary data. The sender sends everything in one sendmsg
 * call. The receiver first polls with the caller's timeout, then gathers the eight bytes over as
 * many recvmsg calls as the stream needs, keeping the last descriptor it saw. It accepts the
 * request only when a descriptor came with "WORK" and none with "END ".
 */
#include "platform/events/OcrForkRequest.h"

#include "platform/events/OcrProtocol.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr size_t kRequestBytes = 8;
constexpr char kWorkVerb[] = "WORK";
constexpr char kEndVerb[] = "END ";

} // namespace

bool sendOcrForkRequest(int control, const OcrForkRequest& request)
{
    uint8_t bytes[kRequestBytes];
    // Only four bytes are copied, so the verb's terminating zero is never written; every verb
    // other than Work goes out as "END ".
    std::memcpy(bytes, request.verb == OcrForkRequest::Work ? kWorkVerb : kEndVerb, 4);
    ocr::writeU32(bytes + 4, request.worker);
    iovec part{bytes, sizeof bytes};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    // The control buffer holds exactly one descriptor and is attached only when a socket is given,
    // so "END " travels without ancillary data.
    alignas(cmsghdr) char space[CMSG_SPACE(sizeof(int))] = {};
    if (request.socket >= 0) {
        message.msg_control = space;
        message.msg_controllen = sizeof space;
        cmsghdr* header = CMSG_FIRSTHDR(&message);
        header->cmsg_level = SOL_SOCKET;
        header->cmsg_type = SCM_RIGHTS;
        header->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(header), &request.socket, sizeof(int));
    }
    ssize_t sent;
    do {
        // With MSG_NOSIGNAL, a peer that has gone makes sendmsg fail instead of raising SIGPIPE;
        // an interrupted call is simply repeated.
        sent = ::sendmsg(control, &message, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    // A partial write counts as failure; the rest is not sent.
    return sent == ssize_t(sizeof bytes);
}

bool receiveOcrForkRequest(int control, OcrForkRequest* request, int timeoutMs, bool* timedOut)
{
    *timedOut = false;
    pollfd ready{control, POLLIN, 0};
    int polled;
    do {
        polled = ::poll(&ready, 1, timeoutMs);
    } while (polled < 0 && errno == EINTR);
    // poll gives 0 only when the wait ran out, so an error leaves *timedOut false.
    if (polled == 0)
        *timedOut = true;
    if (polled <= 0)
        return false;
    uint8_t bytes[kRequestBytes];
    size_t got = 0;
    int socket = -1;
    // A stream may deliver the request in pieces, say 3 bytes and then 5; each recvmsg continues
    // at the offset reached so far.
    while (got < sizeof bytes) {
        iovec part{bytes + got, sizeof bytes - got};
        msghdr message{};
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        alignas(cmsghdr) char space[CMSG_SPACE(sizeof(int))] = {};
        message.msg_control = space;
        message.msg_controllen = sizeof space;
        const ssize_t n = ::recvmsg(control, &message, MSG_CMSG_CLOEXEC);
        if (n < 0 && errno == EINTR)
            continue;
        // Ancillary data is read only when bytes came. A later descriptor replaces an earlier one,
        // which is closed so that only one is held.
        for (cmsghdr* header = n > 0 ? CMSG_FIRSTHDR(&message) : nullptr; header; header = CMSG_NXTHDR(&message, header)) {
            if (header->cmsg_level == SOL_SOCKET && header->cmsg_type == SCM_RIGHTS && header->cmsg_len >= CMSG_LEN(sizeof(int))) {
                int fd = -1;
                std::memcpy(&fd, CMSG_DATA(header), sizeof(int));
                if (socket >= 0)
                    ::close(socket);
                socket = fd;
            }
        }
        // At end of file (n == 0) or on an error, any descriptor received so far is closed before
        // failing.
        if (n <= 0) {
            if (socket >= 0)
                ::close(socket);
            return false;
        }
        got += size_t(n);
    }
    const bool work = std::memcmp(bytes, kWorkVerb, 4) == 0;
    // Rejects an unknown verb, "WORK" without a descriptor and "END " with one. Ownership of the
    // descriptor passes to the caller only on success.
    if ((!work && std::memcmp(bytes, kEndVerb, 4) != 0) || work != (socket >= 0)) {
        if (socket >= 0)
            ::close(socket);
        return false;
    }
    request->verb = work ? OcrForkRequest::Work : OcrForkRequest::End;
    request->worker = ocr::readU32(bytes + 4);
    request->socket = socket;
    return true;
}
