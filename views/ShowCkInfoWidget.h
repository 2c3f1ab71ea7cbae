#pragma once
// The side panel of the hole page: the result panel holder on top, the folder list below, in a
// frameless scroll area. Relays the folder list's choice of a file upward. GUI thread only.

#include <QWidget>

class FileListWidget;
class QScrollArea;
class QVBoxLayout;
class ShowCkFileInfoWidget;

class ShowCkInfoWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ShowCkInfoWidget(QWidget *parent = nullptr);

    FileListWidget *fileList() const { return m_pFileList; }
    ShowCkFileInfoWidget *fileInfo() const { return m_pFileInfo; }
    QScrollArea *scrollArea() const { return m_pScrollArea; }

signals:
    void selectedFile(QString strDir, QString strFileName);

public slots:
    void onSelectedFile(QString strDir, QString strFileName);

protected:
    void changeEvent(QEvent *event) override;

private:
    void setFilter();

    QVBoxLayout *m_pInnerLayout = nullptr;
    QScrollArea *m_pScrollArea = nullptr;
    FileListWidget *m_pFileList = nullptr;
    ShowCkFileInfoWidget *m_pFileInfo = nullptr;
};
