// How many recognition workers the machine's free memory allows: a run on a laptop short of
// memory uses fewer workers rather than pushing the rest of the desktop out to swap.
#pragma once

#include <QString>

// What one worker needs of its own at its peak on a batch of mixed cards, beside the engines it
// shares with the other workers.
constexpr qint64 kOcrWorkerBytes = 192LL << 20;

// MemAvailable of `meminfo` (/proc/meminfo's format) in bytes; -1 when it cannot be read.
qint64 availableMemoryBytes(const QString& meminfo = QStringLiteral("/proc/meminfo"));

// `workers`, or as many as `availableBytes` hold (at least one); all of them when the free memory
// is not known (negative).
int ocrWorkersMemoryAllows(int workers, qint64 availableBytes);
