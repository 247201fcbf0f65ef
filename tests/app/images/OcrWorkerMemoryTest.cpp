#include "app/images/OcrWorkerMemory.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr qint64 kMiB = 1 << 20;

TEST(OcrWorkerMemory, FewerWorkersWhenMemoryIsShort)
{
    struct Case {
        int workers;
        qint64 available;
        int allowed;
    } const cases[] = {
        {8, 24 * 1024 * kMiB, 8},           // a desktop: one per core
        {8, 4 * kOcrWorkerBytes + kMiB, 4}, // a laptop with little free
        {8, kOcrWorkerBytes / 2, 1},        // never none
        {8, 0, 1},
        {2, 24 * 1024 * kMiB, 2},           // never more than asked
        {8, -1, 8},                         // not known: as asked
    };
    for (const Case& c : cases)
        EXPECT_EQ(ocrWorkersMemoryAllows(c.workers, c.available), c.allowed) << c.workers << " " << c.available;
}

TEST(OcrWorkerMemory, ReadsMemAvailable)
{
    QTemporaryDir dir;
    const auto write = [&](const char* name, const QByteArray& text) {
        QFile file(dir.filePath(QLatin1String(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName();
    };
    EXPECT_EQ(availableMemoryBytes(write("ok", "MemTotal:       24682156 kB\nMemFree:        14785004 kB\n"
                                              "MemAvailable:   18049852 kB\nBuffers:          123 kB\n")),
              18049852LL * 1024);
    // An old kernel without the line, a torn line, no file: not known.
    EXPECT_EQ(availableMemoryBytes(write("old", "MemTotal:       24682156 kB\nMemFree:        14785004 kB\n")), -1);
    EXPECT_EQ(availableMemoryBytes(write("torn", "MemAvailable:   180498")), -1);
    EXPECT_EQ(availableMemoryBytes(dir.filePath(QStringLiteral("none"))), -1);
    EXPECT_GT(availableMemoryBytes(), 0);
}

} // namespace
