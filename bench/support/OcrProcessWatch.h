// The OCR applications among this process's descendants, watched while a benchmark runs: their
// processor time, each one's peak resident size (VmHWM) and the peak of their proportional set
// sizes added up, which counts the memory they share once rather than once per process.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>
#include <unistd.h>

class OcrProcessWatch {
public:
    explicit OcrProcessWatch(const char* name = "Quillant") : m_name(name), m_thread([this] { watch(); }) {}
    ~OcrProcessWatch()
    {
        m_stop = true;
        m_thread.join();
    }

    struct Figures {
        int processes = 0;
        double cpuSeconds = 0;      // user and system time of every one seen
        double summedPeakMiB = 0;   // their VmHWM added up
        double peakPssMiB = 0;      // the largest sum of their Pss at one moment
    };
    Figures figures()
    {
        sample();
        std::lock_guard<std::mutex> hold(m_lock);
        Figures f;
        f.processes = int(m_seen.size());
        for (const auto& [pid, seen] : m_seen) {
            f.cpuSeconds += seen.cpuTicks / double(::sysconf(_SC_CLK_TCK));
            f.summedPeakMiB += seen.peakKiB / 1024.0;
        }
        f.peakPssMiB = m_peakPssKiB / 1024.0;
        return f;
    }

private:
    struct Seen {
        long long cpuTicks = 0;
        long long peakKiB = 0;
    };

    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static long long field(const QByteArray& text, const char* name)
    {
        const qsizetype at = text.indexOf(QByteArray(name) + ':');
        return at < 0 ? -1 : text.mid(at + qsizetype(qstrlen(name)) + 1, 32).simplified().split(' ').value(0).toLongLong();
    }

    void sample()
    {
        // Parent of every process, to find our descendants.
        std::map<pid_t, pid_t> parents;
        const QStringList ids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& id : ids) {
            const QByteArray stat = read(QStringLiteral("/proc/%1/stat").arg(id));
            const qsizetype close = stat.lastIndexOf(')');
            if (close > 0)
                parents[pid_t(id.toInt())] = pid_t(stat.mid(close + 2).split(' ').value(1).toInt());
        }
        long long pss = 0;
        std::lock_guard<std::mutex> hold(m_lock);
        for (const auto& [pid, parent] : parents) {
            pid_t up = parent;
            for (int depth = 0; up > 1 && up != ::getpid() && depth < 16; ++depth)
                up = parents.count(up) ? parents[up] : 0;
            if (up != ::getpid() || !QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid)).endsWith(m_name))
                continue;
            const QByteArray stat = read(QStringLiteral("/proc/%1/stat").arg(pid));
            const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
            Seen& seen = m_seen[pid];
            if (fields.size() > 12)
                seen.cpuTicks = std::max(seen.cpuTicks, fields.value(11).toLongLong() + fields.value(12).toLongLong());
            seen.peakKiB = std::max(seen.peakKiB, field(read(QStringLiteral("/proc/%1/status").arg(pid)), "VmHWM"));
            pss += std::max(0LL, field(read(QStringLiteral("/proc/%1/smaps_rollup").arg(pid)), "Pss"));
        }
        m_peakPssKiB = std::max(m_peakPssKiB, pss);
    }

    void watch()
    {
        while (!m_stop) {
            sample();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    const QString m_name;
    std::mutex m_lock;
    std::map<pid_t, Seen> m_seen;
    long long m_peakPssKiB = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
