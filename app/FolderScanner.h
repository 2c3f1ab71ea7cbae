#pragma once
// The background scan of a listed folder: opens the header of every listed file and reports
// the analysis files (those that are not raw recordings), so that the list can mark them.
//
// Each scan runs on its own thread. The scanner owns its threads: destroying it (or calling
// stop()) asks every running scan to stop and joins it, so no scan outlives the window whose
// list it marks.

#include <QObject>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class FolderScanner : public QObject
{
    Q_OBJECT
public:
    // Decides whether the file at path is an analysis file; runs on the scan threads.
    using Probe = std::function<bool(const QString &path)>;

    explicit FolderScanner(QObject *parent = nullptr);
    ~FolderScanner() override;

    // The probe used by later scans (the default reads the file's version text).
    void setProbe(Probe probe);
    // Starts a scan of names in dir; earlier scans that have finished are reaped.
    void start(const QString &dir, const QStringList &names);
    // Asks every scan to stop and waits for them.
    void stop();
    // Waits for every scan to finish on its own.
    void waitForFinished();

    // The default probe: the file holds a whole header whose version is an analysis version.
    static bool isAnalysisFile(const QString &path);

signals:
    // Emitted on a scan thread with the bare file name; connect it queued.
    void analysisFileFound(const QString &fileName);

private:
    struct Scan
    {
        std::thread thread;
        std::atomic<bool> done{false};
    };
    void reapFinished();

    Probe m_probe;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex; // guards m_scans
    std::vector<std::unique_ptr<Scan>> m_scans;
};
