#pragma once
// The Analysis menu and the signal processing panel turned into edits of the model. The window's
// analysis slots forward here.

#include <QObject>

class MainWindow;

class AnalysisCommands : public QObject
{
    Q_OBJECT
public:
    explicit AnalysisCommands(MainWindow *window);

private:
    [[maybe_unused]] MainWindow *m_pWindow;
};
