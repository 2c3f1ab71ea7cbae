/*
 * Runs a file test over a folder's names on a background thread and signals each match. start()
 * joins the scans that are done, flags the running ones to stop, then adds a thread with its own
 * copy of the probe. stop() sets the same flags before it joins, while waitForFinished() joins
 * without setting them.
 */
#include "app/FolderScanner.h"

#include "core/FykFileConverter.h"

FolderScanner::FolderScanner(QObject *parent)
    : QObject(parent)
    , m_probe(&FolderScanner::isAnalysisFile)
{
}

FolderScanner::~FolderScanner()
{
    stop();
}

void FolderScanner::setProbe(Probe probe)
{
    // An empty probe brings back the default, so m_probe can always be called.
    m_probe = probe ? std::move(probe) : Probe(&FolderScanner::isAnalysisFile);
}

void FolderScanner::start(const QString &dir, const QStringList &names)
{
    reapFinished();
    auto scan = std::make_unique<Scan>();
    Scan *raw = scan.get();
    const Probe probe = m_probe;
    std::lock_guard<std::mutex> lock(m_mutex);
    // The list now shows another listing: what older scans would still find belongs to it no more.
    for (auto &older : m_scans)
        older->stop = true;
    raw->thread = std::thread([this, raw, probe, dir, names]() {
        for (const QString &name : names) {
            if (raw->stop)
                break;
            // The stop may come while the file is read; its answer is then not reported.
            if (probe(dir + QLatin1Char('/') + name) && !raw->stop)
                emit analysisFileFound(name, dir);
        }
        raw->done = true;
    });
    // The thread holds the raw pointer; moving the unique_ptr leaves the Scan at its address.
    m_scans.push_back(std::move(scan));
}

void FolderScanner::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto &scan : m_scans)
            scan->stop = true;
    }
    waitForFinished();
}

void FolderScanner::waitForFinished()
{
    std::vector<std::unique_ptr<Scan>> scans;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The list is taken out under the lock and joined after the lock is released.
        scans.swap(m_scans);
    }
    for (auto &scan : scans) {
        if (scan->thread.joinable())
            scan->thread.join();
    }
}

void FolderScanner::reapFinished()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_scans.begin(); it != m_scans.end();) {
        if ((*it)->done) {
            if ((*it)->thread.joinable())
                (*it)->thread.join();
            it = m_scans.erase(it);
        } else {
            ++it;
        }
    }
}

bool FolderScanner::isAnalysisFile(const QString &path)
{
    return isFykAnalysisFile(path);
}
