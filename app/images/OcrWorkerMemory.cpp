/*
 * Reads the MemAvailable line of a meminfo file and turns free memory into a worker count at
 * kOcrWorkerBytes per worker.
 */
#include "app/images/OcrWorkerMemory.h"

#include <QFile>

#include <algorithm>

qint64 availableMemoryBytes(const QString& meminfo)
{
    QFile file(meminfo);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    // "MemAvailable:   18049852 kB"
    for (QByteArray line = file.readLine(); !line.isEmpty(); line = file.readLine()) {
        if (!line.startsWith("MemAvailable:"))
            continue;
        // Text after the 13-character label with spaces collapsed; a unit other than kB gives -1.
        const QList<QByteArray> parts = line.mid(13).simplified().split(' ');
        bool ok = false;
        const qint64 kib = parts.value(0).toLongLong(&ok);
        return ok && kib >= 0 && parts.value(1) == "kB" ? kib * 1024 : -1;
    }
    return -1;
}

int ocrWorkersMemoryAllows(int workers, qint64 availableBytes)
{
    if (availableBytes < 0)
        return workers;
    // E.g. 1 GiB free at 192 MiB each allows 5, capped at workers and raised to at least 1.
    return int(std::clamp<qint64>(availableBytes / kOcrWorkerBytes, 1, std::max(1, workers)));
}
