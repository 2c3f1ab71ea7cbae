#include "app/ExportController.h"

#include "app/MainWindow.h"

ExportController::ExportController(MainWindow *window)
    : QObject(window)
    , m_pWindow(window)
{
}
