#include "app/AnalysisCommands.h"

#include "app/MainWindow.h"

AnalysisCommands::AnalysisCommands(MainWindow *window)
    : QObject(window)
    , m_pWindow(window)
{
}
