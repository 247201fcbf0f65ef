// Pelmora's requests to the OCR application that serves as the parent of its recognition workers
// ("--fork-server"), on that application's socket: eight bytes each, a verb and a worker's number
// (u32, little-endian). "WORK" carries the new worker's end of its socket pair, which the parent
// hands to a copy of itself; "END " ends that worker at once. Nothing is answered.
#pragma once

#include <cstdint>

struct OcrForkRequest {
    enum Verb { Work, End };
    Verb verb = Work;
    uint32_t worker = 0;
    int socket = -1; // the worker's socket that came with "WORK", close-on-exec; -1 otherwise
};

// False when the request could not be written whole.
bool sendOcrForkRequest(int control, const OcrForkRequest& request);
// Waits up to `timeoutMs` (< 0: without limit) for one request. False at end of file, on an error
// or on bytes that are no request; `*timedOut` tells a wait that ran out from those.
bool receiveOcrForkRequest(int control, OcrForkRequest* request, int timeoutMs, bool* timedOut);
