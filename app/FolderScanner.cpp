#include "app/FolderScanner.h"

#include "core/FileOperation.h"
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
    // Each scan thread uses its own file object and header record.
    FileHeaderPtr header = makeFileHeaderInfo();
    FileOperation file;
    if (!file.open(path, FileOperation::ModeRead, FileOperation::KindFyk, header.data()))
        return false;
    if (file.isORGFile())
        return false;
    // Not raw is not enough: a foreign file with a header's length is no analysis file.
    const QByteArray version(header->fyk.szVersion, int(qstrnlen(header->fyk.szVersion, 24)));
    return version.contains("ANA") || version.contains("FYK") || version.contains("T14");
}
