#pragma once
// The export and print roads: the threads that write reports and workbooks, the progress overlay
// and the document snapshot they read. The window's export and print slots forward here.

#include <QObject>

class MainWindow;

class ExportController : public QObject
{
    Q_OBJECT
public:
    explicit ExportController(MainWindow *window);

private:
    [[maybe_unused]] MainWindow *m_pWindow;
};
