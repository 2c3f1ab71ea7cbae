#pragma once
// The background scan of a listed folder: reads the version text of every listed file and
// reports the analysis files (either version), so that the list can mark them.
//
// Each scan runs on its own thread. Only the newest scan reports: starting one stops every
// older scan, which ends after the file it is in and reports nothing more, so a slow scan of
// one folder never marks a same-named file of the folder listed after it. Results carry their
// folder as well, for the list to refuse a folder it no longer shows. The scanner owns its
// threads: destroying it (or calling stop()) stops and joins every scan, so no scan outlives
// the window whose list it marks.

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
    // Starts a scan of names in dir; every older scan is asked to stop, finished ones are reaped.
    void start(const QString &dir, const QStringList &names);
    // Asks every scan to stop and waits for them.
    void stop();
    // Waits for every scan to finish on its own.
    void waitForFinished();

    // The default probe: the file is an analysis file by its version text (isFykAnalysisFile).
    static bool isAnalysisFile(const QString &path);

signals:
    // Emitted on a scan thread with the bare file name and its folder; connect it queued.
    void analysisFileFound(const QString &fileName, const QString &dir);

private:
    struct Scan
    {
        std::thread thread;
        std::atomic<bool> stop{false};
        std::atomic<bool> done{false};
    };
    void reapFinished();

    Probe m_probe;
    std::mutex m_mutex; // guards m_scans
    std::vector<std::unique_ptr<Scan>> m_scans;
};
