#pragma once
// The folder list of a page: the directory of the open data file and the data files of the
// same kind beside it. A path handed to it, or a double click, emits selectedFile.

#include <QColor>
#include <QStringList>
#include <QWidget>

class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

class FileListWidget : public QWidget
{
    Q_OBJECT
public:
    explicit FileListWidget(QWidget *parent = nullptr);

    // The kind's name and suffix (with the dot) used by the list's own open dialog.
    void setFilter(const QString &filterName, const QString &suffix);
    // Shows the folder of path, lists its files of the same kind and emits selectedFile.
    void setFile(const QString &path);
    // The names currently listed, in list order.
    QStringList fileNames() const;
    // Colours the entry whose name is the file name of name (a bare name or a path); an
    // absolute path in another folder than the one listed colours nothing.
    void setFileColor(const QString &name, const QColor &color);
    // The list's own open dialog; true when a file was chosen and selected.
    bool openFileDialog(const QString &directory);

    QString currentDir() const { return m_strDir; }
    QString filePath() const { return m_strFilePath; }

signals:
    // strFileName is the full path of the chosen file.
    void selectedFile(QString strDir, QString strFileName);

private slots:
    void on_listWidgetFileName_itemDoubleClicked(QListWidgetItem *item);

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateDirectory();
    void showDirectory();
    void refresh();

    QGridLayout *gridLayout = nullptr;
    QLabel *labelCurrentDirName = nullptr;
    QLineEdit *editCurrentDir = nullptr;
    QListWidget *listWidgetFileName = nullptr;

    QString m_strDir;
    QString m_strFilePath;
    QString m_strSuffix;
    QString m_strFilterName;
    QStringList m_listFileNames;
};
