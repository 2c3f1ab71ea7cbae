#pragma once
// The hole/trench page: the one widget through which the main window drives every view of an
// open .fyk file. Left the side panel (result panel and folder list), right the wave views with
// the result table, in a thin splitter. Every operation forwards to the child that owns it; the
// views' notifications are relayed up to the window. The page follows the open document itself:
// on the model's announcements it hands its views the model's header and current records and
// redraws them (each view paints once per edit), so no road has to push after an edit.
// GUI thread only.

#include "core/CurrentFileInfo.h"
#include "core/FykRecords.h"

#include <QColor>
#include <QPoint>
#include <QSharedPointer>
#include <QStringList>
#include <QVector>
#include <QWidget>

class CkWaveWidget;
class MiniSplitter;
class QVBoxLayout;
class ShowCkInfoWidget;
class ShowCkWaveWidget;

class ShowCkWaveDataWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ShowCkWaveDataWidget(QWidget *parent = nullptr);
    ~ShowCkWaveDataWidget() override;

    void setFileDir(const QString &dir) { m_strFileDir = dir; }
    QString fileDir() const { return m_strFileDir; }
    void setFilePath(const QString &path) { m_strFilePath = path; }
    QString filePath() const { return m_strFilePath; }

    void setFile(const QString &path);
    bool openFileDialog();
    QStringList fileNames() const;
    void setFileItemColor(const QString &name, const QColor &color);

    // A null header is ignored: the views keep the previous one.
    void setFileHeader(QSharedPointer<_file_header_info> header);
    QSharedPointer<_file_header_info> fileHeader() const { return m_pFileHeader; }

    void clearData();
    void appendWave(AnaDataConstPtr record);
    void setWaveList(const AnaDataConstList &list);
    // The wave list's records (those of its first drawing). wave() has no range check.
    AnaDataConstPtr wave(int index) const;
    int waveCount() const;
    bool isWaveListEmpty() const;
    AnaDataConstList waveList() const;

    void setShowSection(int mask);
    // The views in order, then the result table (shown only while the data list is on, and then
    // caught up with what changed since it was built). A reset puts every view and the kept
    // focus on record 0.
    void refreshViews(bool resetFocus);
    void refresh3DModel();
    int viewMode() const;
    // Taken as a 16-bit unsigned value; above 4 ignored.
    void setViewMode(short mode);
    bool grayImageMode() const;
    void setGrayImageMode(bool gray);
    qint64 focusWaveIndex() const;
    void setFocusSectionIndex(int sectionIdx);

    // The result table shown (caught up when it was hidden), nothing else refreshed.
    void showDataTable();
    // The table's rows and titles brought up to date ahead of showDataTable.
    void prepareDataTable();
    QStringList dataTableHeaders() const;
    QVector<QStringList> dataTableRows() const;
    bool save3DImage(const QString &path);

    void setFocusWaveVisible(bool visible);
    // Whether the focused waves are switched on (also on a window never shown).
    bool isFocusWaveVisible() const;

    int waveViewWidth() const;
    int waveViewHeight() const;
    QPoint waveViewPos() const;
    // The wave views' rectangle on the screen (global): what the signal panel may cover.
    QRect waveViewScreenRect() const;
    int infoPanelWidth() const;
    QPoint infoPanelBottomRight() const;

    // Whether the file's size fits its own header: the 10,240-byte header, then the analysis
    // records the header counts (none in a raw file), then whole raw groups. Logs what it found.
    static bool isFileCorrect(const QString &path);

    ShowCkInfoWidget *infoWidget() const { return m_pInfoWidget; }
    ShowCkWaveWidget *waveViews() const { return m_pWaveWidget; }
    CkWaveWidget *waveWidget() const;

signals:
    void selectedFile(QString strDir, QString strFileName);
    void sigWaveInfoTip(QString tip);
    void sigZoomScaleChanged();
    void sigManualAdjustedWaveData();
    void sigManualAdjustedDistance(int heightIdx, int sectionIdx, float distance);
    void focusSectionIndexChanged(int sectionIdx);

public slots:
    void onSelectedFile(QString strDir, QString strFileName);

private:
    // The model's announcements of the open document.
    void onDocumentReplaced();
    void onRecordsChanged(int first, int last);
    void onHeaderChanged();
    void onImagesRebuilt(int direction);
    // The open document is a hole/trench file.
    static bool holeDocumentOpen();

    QString m_strFileDir;
    QString m_strFilePath;
    QSharedPointer<_file_header_info> m_pFileHeader;
    QVBoxLayout *m_pLayout = nullptr;
    MiniSplitter *m_pSplitter = nullptr;
    ShowCkInfoWidget *m_pInfoWidget = nullptr;
    ShowCkWaveWidget *m_pWaveWidget = nullptr;
};
