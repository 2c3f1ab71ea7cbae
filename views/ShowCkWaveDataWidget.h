#pragma once
// The hole/trench page: the facade through which the main window drives every view of an
// open .fyk file. This build holds the folder list and keeps the page's state; the views
// themselves are built into it by the data-views work.

#include <QColor>
#include <QList>
#include <QPoint>
#include <QSharedPointer>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include "core/CurrentFileInfo.h"
#include "core/FykRecords.h"

class FileListWidget;
class MiniSplitter;

class ShowCkWaveDataWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ShowCkWaveDataWidget(QWidget *parent = nullptr);

    void setFileDir(const QString &dir) { m_strFileDir = dir; }
    QString fileDir() const { return m_strFileDir; }
    void setFilePath(const QString &path) { m_strFilePath = path; }
    QString filePath() const { return m_strFilePath; }

    void setFile(const QString &path);
    bool openFileDialog();
    QStringList fileNames() const;
    void setFileItemColor(const QString &name, const QColor &color);

    void setFileHeader(QSharedPointer<_file_header_info> header);
    QSharedPointer<_file_header_info> fileHeader() const { return m_pFileHeader; }

    void clearData();
    void appendWave(AnaDataConstPtr record);
    void setWaveList(const AnaDataConstList &list);
    AnaDataConstPtr wave(int index) const { return m_listWaves.at(index); }
    int waveCount() const { return m_listWaves.size(); }
    bool isWaveListEmpty() const { return m_listWaves.isEmpty(); }
    AnaDataConstList waveList() const { return m_listWaves; }

    void setShowSection(int mask) { m_nShowSection = mask; }
    void refreshViews(bool resetFocus);
    void refresh3DModel() {}
    int viewMode() const { return m_nViewMode; }
    void setViewMode(short mode);
    bool grayImageMode() const { return m_bGrayImage; }
    void setGrayImageMode(bool gray) { m_bGrayImage = gray; }
    qint64 focusWaveIndex() const { return m_nFocusWaveIndex; }
    void setFocusSectionIndex(int sectionIdx) { m_nFocusSectionIdx = sectionIdx; }

    QStringList dataTableHeaders() const { return {}; }
    QVector<QStringList> dataTableRows() const { return {}; }
    bool save3DImage(const QString &) { return false; }

    void setFocusWaveVisible(bool visible);
    bool isFocusWaveVisible() const { return m_bFocusWaveVisible; }

    int waveViewWidth() const;
    int waveViewHeight() const;
    QPoint waveViewPos() const;
    int infoPanelWidth() const;
    QPoint infoPanelBottomRight() const;

signals:
    void selectedFile(QString, QString);
    void sigWaveInfoTip(QString);
    void sigZoomScaleChanged();
    void sigManualAdjustedWaveData();
    void sigManualAdjustedDistance(int heightIdx, int sectionIdx, float distance);
    void focusSectionIndexChanged(int);

public slots:
    void onSelectedFile(QString strDir, QString strFileName);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    MiniSplitter *m_pSplitter = nullptr;
    QWidget *m_pInfoPanel = nullptr;
    FileListWidget *m_pFileList = nullptr;
    QWidget *m_pWaveArea = nullptr;

    QString m_strFileDir;
    QString m_strFilePath;
    QSharedPointer<_file_header_info> m_pFileHeader;
    AnaDataConstList m_listWaves;
    int m_nShowSection = 3;
    int m_nViewMode = -1;
    bool m_bGrayImage = true;
    qint64 m_nFocusWaveIndex = -1;
    int m_nFocusSectionIdx = 0;
    bool m_bFocusWaveVisible = false;
};
