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

    // Image filter: the parameters dialog preset from the open header; on "确定" the header keeps
    // the new parameters and every record of the four directions is filtered with one undo step.
    // Without an open file nothing is shown.
    void imageFilter();
    // "计算" of the gain panel: the measurement computations over the stored calculation range,
    // with the parameters the panel shows, stored into the open hole/trench header. The document
    // is marked, and the window told, only when a stored value changed. Without a hole/trench
    // file nothing happens.
    void calculate();

private:
    MainWindow *m_pWindow;
};
