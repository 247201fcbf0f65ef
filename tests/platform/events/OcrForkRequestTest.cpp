/*
 * Tests the request that asks for OCR work over a socket pair from OcrChannel::socketPair. A Work
 * request passes the worker's socket end along with the worker number, and it arrives as a new
 * close-on-exec descriptor. An End request carries no socket. Receiving tells a timeout apart from
 * a failure: an empty channel with a zero wait times out, while bytes that form no request, or a
 * closed peer, fail without a timeout.
 */
#include "platform/events/OcrForkRequest.h"

#include "platform/events/OcrChannel.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// Pair owns both ends and skips any end set to -1, so a test may close an end itself if it marks
// it that way.
struct Pair {
    Pair() { EXPECT_TRUE(OcrChannel::socketPair(fds)); }
    ~Pair()
    {
        for (int fd : fds) {
            if (fd >= 0)
                ::close(fd);
        }
    }
    int fds[2] = {-1, -1};
};

TEST(OcrForkRequest, WorkCarriesTheWorkersSocketAndEndItsNumber)
{
    Pair control, worker;
    ASSERT_TRUE(sendOcrForkRequest(control.fds[0], {OcrForkRequest::Work, 7, worker.fds[1]}));
    // Both requests are queued before any read, so each receive must take exactly one request, in
    // the order sent.
    ASSERT_TRUE(sendOcrForkRequest(control.fds[0], {OcrForkRequest::End, 7, -1}));

    OcrForkRequest work;
    bool timedOut = true;
    ASSERT_TRUE(receiveOcrForkRequest(control.fds[1], &work, 1000, &timedOut));
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(work.verb, OcrForkRequest::Work);
    EXPECT_EQ(work.worker, 7u);
    ASSERT_GE(work.socket, 0);
    // The received socket is a new descriptor in this process, not the sender's number, and the
    // test closes it itself.
    EXPECT_NE(work.socket, worker.fds[1]);
    EXPECT_TRUE(::fcntl(work.socket, F_GETFD) & FD_CLOEXEC);
    // The socket received is the worker's end: what goes in there comes out at ours.
    ASSERT_EQ(::write(work.socket, "x", 1), 1);
    char byte = 0;
    EXPECT_EQ(::read(worker.fds[0], &byte, 1), 1);
    EXPECT_EQ(byte, 'x');
    ::close(work.socket);

    OcrForkRequest end;
    ASSERT_TRUE(receiveOcrForkRequest(control.fds[1], &end, 1000, &timedOut));
    EXPECT_EQ(end.verb, OcrForkRequest::End);
    EXPECT_EQ(end.worker, 7u);
    EXPECT_EQ(end.socket, -1);
}

TEST(OcrForkRequest, NothingToReadBytesOfNoRequestAndEndOfFile)
{
    Pair control;
    OcrForkRequest request;
    bool timedOut = false;
    // A wait of 0 on an empty channel returns false with timedOut set.
    EXPECT_FALSE(receiveOcrForkRequest(control.fds[1], &request, 0, &timedOut));
    EXPECT_TRUE(timedOut);

    // A verb unknown, and "WORK" without its socket.
    for (const char* bytes : {"QUIT\1\0\0\0", "WORK\1\0\0\0"}) {
        ASSERT_EQ(::write(control.fds[0], bytes, 8), 8);
        // Each of these eight-byte writes is read and rejected as bad input, not reported as a
        // timeout.
        EXPECT_FALSE(receiveOcrForkRequest(control.fds[1], &request, 1000, &timedOut));
        EXPECT_FALSE(timedOut);
    }

    ::close(control.fds[0]);
    // Marking the end -1 keeps ~Pair from closing it again, and the closed writer makes the read
    // meet end of file.
    control.fds[0] = -1;
    EXPECT_FALSE(receiveOcrForkRequest(control.fds[1], &request, 1000, &timedOut));
    EXPECT_FALSE(timedOut);
}

} // namespace
