#pragma once
// The sediment page: the folder list of .tcz files beside the sediment chart. The folder list's
// choice is relayed as selectedFile; the chart reads the open document at paint time.

#include <QWidget>

class CzWaveWidget;
class FileListWidget;
class MiniSplitter;

class ShowCzWaveDataWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ShowCzWaveDataWidget(QWidget *parent = nullptr);

    void setFile(const QString &path);
    void setFileDir(const QString &dir) { m_strFileDir = dir; }
    void setFilePath(const QString &path) { m_strFilePath = path; }
    QString fileDir() const { return m_strFileDir; }
    QString filePath() const { return m_strFilePath; }
    // Forgets the previous file's pick: a new file starts without one.
    void clearData();
    // Shows the thickness the open sediment file stored (picked and saved earlier) as the pick.
    void restorePick();
    void refreshChart();
    CzWaveWidget *chart() const { return m_pChart; }

    // Whether the file at path has a complete sediment header for its point count.
    static bool checkCzFile(const QString &path);

signals:
    void selectedFile(QString dirName, QString fileName);

private:
    MiniSplitter *m_pSplitter = nullptr;
    FileListWidget *m_pFileList = nullptr;
    CzWaveWidget *m_pChart = nullptr;
    QString m_strFileDir;
    QString m_strFilePath;
};
