// The OCR application started once as the parent of the recognition workers ("--fork-server"):
// it loads the engines most cards need, and each worker is a copy of it made by fork. The workers
// share those models' memory and none spends its first cards loading them, which on a first batch
// cost more than reading the cards. A worker's requests wait in its socket until the parent,
// still loading, has made it.
#pragma once

#include "platform/events/OcrChildProcess.h"
#include "platform/events/OcrConnection.h"

#include <QString>

#include <cstdint>
#include <memory>

class OcrWorkerForks : public std::enable_shared_from_this<OcrWorkerForks> {
public:
    // Starts `program --fork-server`; null when it cannot be started.
    static std::shared_ptr<OcrWorkerForks> start(const QString& program);

    bool isAlive();
    // A new worker, or null when the parent is gone. Stopping the worker ends it at once.
    std::unique_ptr<OcrConnection> startWorker();
    void endWorker(uint32_t worker);
    // Closes the parent's socket, on which it quits; workers still running end with their own.
    void stop();
    pid_t pid() const { return m_process ? m_process->pid() : -1; }

private:
    explicit OcrWorkerForks(std::unique_ptr<OcrChildProcess> process) : m_process(std::move(process)) {}

    std::unique_ptr<OcrChildProcess> m_process;
    uint32_t m_nextWorker = 1;
};
