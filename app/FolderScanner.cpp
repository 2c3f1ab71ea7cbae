#include "app/FolderScanner.h"

#include <QFile>

#include "core/FykRecords.h"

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
    m_probe = probe ? std::move(probe) : Probe(&FolderScanner::isAnalysisFile);
}

void FolderScanner::start(const QString &dir, const QStringList &names)
{
    reapFinished();
    m_stop = false;
    auto scan = std::make_unique<Scan>();
    Scan *raw = scan.get();
    const Probe probe = m_probe;
    raw->thread = std::thread([this, raw, probe, dir, names]() {
        for (const QString &name : names) {
            if (m_stop)
                break;
            if (probe(dir + QLatin1Char('/') + name))
                emit analysisFileFound(name);
        }
        raw->done = true;
    });
    std::lock_guard<std::mutex> lock(m_mutex);
    m_scans.push_back(std::move(scan));
}

void FolderScanner::stop()
{
    m_stop = true;
    waitForFinished();
}

void FolderScanner::waitForFinished()
{
    std::vector<std::unique_ptr<Scan>> scans;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A file shorter than its header cannot be opened as a hole/trench file.
    if (file.size() < FILE_HEAD_SIZE)
        return false;
    const QByteArray head = file.read(24);
    if (head.size() != 24)
        return false;
    const int end = head.indexOf('\0');
    const QByteArray text = end < 0 ? head : head.left(end);
    if (text.contains("ORG") || text.contains("A14"))
        return false; // a raw recording
    return text.contains("ANA") || text.contains("FYK") || text.contains("T14");
}
