/*
 * Keeps the OCR application and its parallel workers as a table of connections in one
 * function-local state, and sends them requests. A link is started on demand: by the test
 * connector when one is set, otherwise as a copy made by the shared OcrWorkerForks parent, or
 * failing that as a child started on its own. A send builds an OcrMessage with a fresh return id
 * and hands it to an OcrPendingExchange on the link's channel, with a time-out chosen by event id.
 * It then waits and reads the status and up to two data parameters from the reply. A failed
 * exchange stops that link so the next launch replaces it.
 */
#include "app/images/OcrApplicationLink.h"

#include "app/images/OcrPendingExchange.h"
#include "app/images/OcrWorkerMemory.h"
#include "platform/events/OcrChildProcess.h"
#include "platform/events/OcrProtocol.h"
#include "platform/events/OcrWorkerForks.h"
#include "platform/foundation/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <vector>

namespace {

const char kRelativePath[] = "OCR/Tamberl/Quillant";

struct LinkState {
    QString folder;
    OcrConnector connector;
    // The OCR application whose copies the workers are; it outlives them.
    std::shared_ptr<OcrWorkerForks> forks;
    // Link 0 is the OCR application that single requests go to; the others are the extra workers
    // of a parallel recognition run.
    std::vector<std::unique_ptr<OcrConnection>> links;
    // Default worker count: one per core as Qt reports it, kept between 1 and kMaxOcrWorkers;
    // ocrWorkerCount may lower it further for memory.
    int workers = std::clamp(QThread::idealThreadCount(), 1, kMaxOcrWorkers);
    // Incremented for every request and quit message on any link, so ids of outstanding exchanges
    // differ until the counter wraps.
    uint32_t nextReturnId = 1;
    // Time-outs in milliseconds picked by timeoutFor: engine opening, status checks, and every
    // other event.
    int openMs = 30000;
    int statusMs = 5000;
    int runMs = 120000;
};

LinkState& state()
{
    // Function-local static, built on first use, so the default worker count reads the core count
    // only then.
    static LinkState s;
    return s;
}

std::unique_ptr<OcrConnection> startChild()
{
    // Returns null when the installed program is not an executable file, and the launch then
    // reports failure.
    const QString path = ocrApplicationPath();
    PLNSLog(QStringLiteral("OCR app path:%@"), path);
    if (!QFileInfo(path).isExecutable()) {
        PLNSLog(QStringLiteral("OCR App not exist at path."));
        return nullptr;
    }
    // Every worker is a copy of one application that loaded the engines once; where that one
    // cannot be had, the worker is an application started on its own.
    LinkState& s = state();
    // A fork parent that died is replaced before a worker is asked of it; when start gives null,
    // forks stays empty and the worker comes from OcrChildProcess.
    if (!s.forks || !s.forks->isAlive())
        s.forks = OcrWorkerForks::start(path);
    if (std::unique_ptr<OcrConnection> worker = s.forks ? s.forks->startWorker() : nullptr)
        return worker;
    return OcrChildProcess::start(path);
}

int timeoutFor(uint32_t eventId)
{
    // Opening and status checks have their own time-outs; any other event id falls back to runMs.
    if (eventId == ocr::kEventOpen)
        return state().openMs;
    if (eventId == ocr::kEventIsOk)
        return state().statusMs;
    return state().runMs;
}

int16_t errorOf(OcrChannel::Result result)
{
    // Any non-ok result other than a time-out is reported as a connection error.
    return result == OcrChannel::TimedOut ? kOcrErrTimeout : kOcrErrConnection;
}

// Grows the table on demand so every index below kMaxOcrWorkers has a slot, possibly empty; e.g.
// index 3 with two slots resizes to four. Out-of-range indices give null.
std::unique_ptr<OcrConnection>* linkAt(int index)
{
    LinkState& s = state();
    if (index < 0 || index >= kMaxOcrWorkers)
        return nullptr;
    if (size_t(index) >= s.links.size())
        s.links.resize(size_t(index) + 1);
    return &s.links[size_t(index)];
}

bool isLinkAlive(int index)
{
    const std::unique_ptr<OcrConnection>* link = linkAt(index);
    // False for an out-of-range index, an empty slot, or a connection that reports itself dead.
    return link && *link && (*link)->isAlive();
}

// Starts link `index` unless it runs; a link that hung or died is ended before its replacement starts.
bool launchLink(int index)
{
    if (isLinkAlive(index))
        return true;
    std::unique_ptr<OcrConnection>* link = linkAt(index);
    if (!link)
        return false;
    if (*link)
        (*link)->stop();
    *link = state().connector ? state().connector() : startChild();
    return *link != nullptr;
}

void stopLink(std::unique_ptr<OcrConnection>& link)
{
    if (link)
        link->stop();
    link.reset();
}

// Callers stop every link before this, so the parent the workers were copied from goes last.
void stopForks()
{
    if (state().forks)
        state().forks->stop();
    state().forks.reset();
}

} // namespace

QString ocrApplicationPath()
{
    QString folder = state().folder;
    // An explicitly set folder wins; otherwise the running application's directory is used.
    if (folder.isEmpty() && QCoreApplication::instance())
        folder = QCoreApplication::applicationDirPath();
    return QDir(folder).filePath(QString::fromLatin1(kRelativePath));
}

void setOcrApplicationFolder(const QString& folder) { state().folder = folder; }

void setOcrConnector(OcrConnector connector)
{
    // Every link and the fork parent are ended first, so no connection made the old way survives;
    // the next launch uses the new connector.
    LinkState& s = state();
    for (std::unique_ptr<OcrConnection>& link : s.links)
        stopLink(link);
    s.links.clear();
    stopForks();
    s.connector = std::move(connector);
}

void setOcrWorkerCount(int count)
{
    // The request is kept between 1 and the per-core ceiling; e.g. with 8 cores, 20 gives 8 and 0
    // gives 1.
    state().workers = std::clamp(count, 1, std::clamp(QThread::idealThreadCount(), 1, kMaxOcrWorkers));
}

// The memory limit is applied at every call, so the result can drop below the set count when free
// memory is short.
int ocrWorkerCount() { return ocrWorkersMemoryAllows(state().workers, availableMemoryBytes()); }

void setOcrTimeouts(int openMs, int statusMs, int runMs)
{
    state().openMs = openMs;
    state().statusMs = statusMs;
    state().runMs = runMs;
}

bool isOCRApplicationRunning() { return isLinkAlive(0); }

bool LaunchOCRApplication()
{
    // Link 0 already alive is logged and accepted; otherwise launchLink ends any broken link 0 and
    // starts a new one.
    if (isOCRApplicationRunning()) {
        PLNSLog(QStringLiteral("Quillant.app found."));
        return true;
    }
    if (!launchLink(0)) {
        PLNSLog(QStringLiteral("launchApplication failed."));
        return false;
    }
    return true;
}

bool isOcrWorkerRunning(int index)
{
    return isLinkAlive(index);
}

bool startOcrWorker(int index)
{
    // Index 0 belongs to LaunchOCRApplication; this starts only the extra workers.
    return index > 0 && launchLink(index);
}

void stopOcrWorker(int index)
{
    if (std::unique_ptr<OcrConnection>* link = linkAt(index))
        stopLink(*link);
}

std::unique_ptr<OcrPendingExchange> PLStartEventOnOCRWorker(int index, uint32_t eventId, const OcrParamSlot& param1,
                                                            const OcrParamSlot& param2, const OcrParamSlot& param3,
                                                            int16_t* error)
{
    LinkState& s = state();
    *error = 0;
    // Nothing is launched here: a link that is not alive fails with kOcrErrNoProcess.
    if (!isLinkAlive(index)) {
        PLNSLog(QStringLiteral("getOCRProcessSerialNumber failed\n"));
        *error = kOcrErrNoProcess;
        return nullptr;
    }
    OcrMessage request;
    request.eventClass = ocr::kEventClass;
    request.eventId = eventId;
    request.returnId = s.nextReturnId++;
    // Each slot with data becomes one parameter, in order; a negative size rejects the whole
    // request before anything is handed to the channel.
    for (const OcrParamSlot* slot : {&param1, &param2, &param3}) {
        if (!slot->data)
            continue;
        if (slot->size < 0) {
            PLNSLog(QStringLiteral("AECreateDesc failed:%d\n"), int(kOcrErrParamMissing));
            *error = kOcrErrParamMissing;
            return nullptr;
        }
        // The caller's bytes travel as they are: they outlive the exchange.
        request.params.emplace_back(slot->keyword,
                                    QByteArray::fromRawData(static_cast<const char*>(slot->data), qsizetype(slot->size)));
    }
    // The link was found alive above, so the slot holds a connection.
    return std::make_unique<OcrPendingExchange>((*linkAt(index))->channel(), std::move(request), timeoutFor(eventId));
}

int16_t PLFinishEventOnOCRWorker(int index, OcrPendingExchange& pending, int32_t* status, const OcrReplySlot& reply1,
                                 const OcrReplySlot& reply2)
{
    // Blocks until the exchange completes or fails.
    pending.wait();
    const OcrChannel::Result result = pending.result();
    const OcrMessage& reply = pending.reply();
    if (result != OcrChannel::Ok) {
        PLNSLog(QStringLiteral("AESendMessage failed:%d\n"), int(errorOf(result)));
        // An application that did not answer in time is ended now, so that it holds nothing up;
        // the next launch starts its replacement.
        stopLink(*linkAt(index));
        return errorOf(result);
    }
    const QByteArray* statusBytes = reply.param(ocr::kKeyStatus);
    // Fewer than 4 bytes cannot hold the 32-bit status and count as a missing parameter.
    if (!statusBytes || statusBytes->size() < 4) {
        PLNSLog(QStringLiteral("AEGetParamDesc failed:%d\n"), int(kOcrErrParamMissing));
        return kOcrErrParamMissing;
    }
    const int32_t replyStatus = ocr::readI32(reinterpret_cast<const uint8_t*>(statusBytes->constData()));
    if (status)
        *status = replyStatus;
    // A non-zero status is the application's own failure: it goes out through status, the call
    // returns 0, and the data slots are not read.
    if (replyStatus != 0)
        return 0;
    // Slots are filled in order and the first missing or empty parameter returns at once, so
    // reply2 is untouched when reply1 fails.
    for (const OcrReplySlot* slot : {&reply1, &reply2}) {
        if (!slot->buffer)
            continue;
        const QByteArray* data = reply.param(slot->keyword);
        if (!data) {
            PLNSLog(slot == &reply1 ? QStringLiteral("AEGetParamDesc failed:%d\n")
                                    : QStringLiteral("AEGetParamDesc replyID2 failed:%d\n"),
                    int(kOcrErrParamMissing));
            return kOcrErrParamMissing;
        }
        if (data->isEmpty()) {
            slot->buffer->clear();
            return kOcrErrEmptyReply;
        }
        *slot->buffer = *data;
    }
    return 0;
}

int16_t PLSendEventToOCRWorker(int index, uint32_t eventId, const OcrParamSlot& param1, const OcrParamSlot& param2,
                               const OcrParamSlot& param3, int32_t* status, const OcrReplySlot& reply1,
                               const OcrReplySlot& reply2)
{
    int16_t error = 0;
    const std::unique_ptr<OcrPendingExchange> pending =
        PLStartEventOnOCRWorker(index, eventId, param1, param2, param3, &error);
    // An error from starting is returned directly; no exchange is awaited.
    return pending ? PLFinishEventOnOCRWorker(index, *pending, status, reply1, reply2) : error;
}

int16_t PLSendEventToOCR(uint32_t eventId, const OcrParamSlot& param1, const OcrParamSlot& param2,
                         const OcrParamSlot& param3, int32_t* status, const OcrReplySlot& reply1,
                         const OcrReplySlot& reply2)
{
    return PLSendEventToOCRWorker(0, eventId, param1, param2, param3, status, reply1, reply2);
}

int16_t PLSendOpenEventToOCR(int32_t* status)
{
    const OcrParamSlot none{ocr::kKeyUnused, nullptr, 0};
    // Neither request nor reply carries data; only the status is read.
    return PLSendEventToOCR(ocr::kEventOpen, none, none, none, status, {ocr::kKeyUnused, nullptr},
                            {ocr::kKeyUnused, nullptr});
}

int16_t PLSendStatusEventToOCR(int32_t* status)
{
    const OcrParamSlot none{ocr::kKeyUnused, nullptr, 0};
    return PLSendEventToOCR(ocr::kEventIsOk, none, none, none, status, {ocr::kKeyUnused, nullptr},
                            {ocr::kKeyUnused, nullptr});
}

void QuitOCRApplication()
{
    LinkState& s = state();
    // Every live link is sent a quit message before any link is stopped; then the table is emptied
    // and the fork parent stopped last.
    for (std::unique_ptr<OcrConnection>& link : s.links) {
        if (link && link->isAlive()) {
            OcrMessage quit;
            quit.eventClass = ocr::kQuitClass;
            quit.eventId = ocr::kQuitEvent;
            quit.returnId = s.nextReturnId++;
            link->channel().send(quit, false, 1000);
        }
    }
    for (std::unique_ptr<OcrConnection>& link : s.links)
        stopLink(link);
    s.links.clear();
    stopForks();
}
