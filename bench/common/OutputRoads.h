#pragma once
// What the benchmarks of the output roads need around the real window: the roads' dialogs
// answered as a user answers them, the files the roads hand to the desktop taken (nothing is
// opened), and the workbook writer run alone, as its road runs it.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVector>

// Takes the files the roads hand to the desktop while it lives (the "file" URL handler).
class UrlSink : public QObject
{
    Q_OBJECT
public:
    UrlSink();
    ~UrlSink() override;
    int opened = 0;
public slots:
    void open(const QUrl &);
};

// Answers the roads' dialogs while it lives: the save dialog with `file`, the print dialog with a
// PDF printer writing `pdf`, the progress overlay once its outcome shows (the user waits for it,
// then confirms), a context menu with nothing.
struct RoadAnswers {
    QString file;
    QString pdf;
    RoadAnswers();
    ~RoadAnswers();
    RoadAnswers(const RoadAnswers &) = delete;
    RoadAnswers &operator=(const RoadAnswers &) = delete;
};

// The result table written to target by the workbook writer alone; false when it reported a
// failure.
bool writeWorkbook(const QStringList &titles, const QVector<QStringList> &rows, const QString &target);
