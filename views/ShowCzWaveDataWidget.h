#pragma once
// The sediment page: the folder list of .tcz files beside the sediment chart. This build holds
// the folder list; the chart is built into it by the data-views work.

#include <QWidget>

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
    void clearData() {}
    void refreshChart();

signals:
    void selectedFile(QString dirName, QString fileName);

private:
    MiniSplitter *m_pSplitter = nullptr;
    FileListWidget *m_pFileList = nullptr;
    QWidget *m_pChart = nullptr;
    QString m_strFileDir;
    QString m_strFilePath;
};
