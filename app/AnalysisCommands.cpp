#include "app/AnalysisCommands.h"

#include "app/MainWindow.h"
#include "core/CurrentFileInfo.h"
#include "core/ResultCalculation.h"
#include "dialogs/GainSettingWidget.h"
#include "dialogs/ImageFilterDialog.h"
#include "widgets/ModalSeam.h"

#include <QDebug>

#include <cstdint>
#include <limits>

namespace {

bool fitsInt16(int value)
{
    return value >= std::numeric_limits<int16_t>::min() && value <= std::numeric_limits<int16_t>::max();
}

} // namespace

AnalysisCommands::AnalysisCommands(MainWindow *window)
    : QObject(window)
    , m_pWindow(window)
{
}

void AnalysisCommands::imageFilter()
{
    CurrentFileInfo *model = CurrentFileInfo::instance();
    FileHeaderPtr header = model->fileHeader();
    if (!header)
        return;

    ImageFilterDialog dialog(nullptr);
    dialog.setParam1(header->fyk.nImageFilterParam1);
    dialog.setParam2(header->fyk.nImageFilterParam2);
    dialog.setForward(header->fyk.bImageFilterForward != 0);
    if (Modal::exec(&dialog) != QDialog::Accepted)
        return;

    const int param1 = dialog.param1();
    const int param2 = dialog.param2();
    const bool forward = dialog.isForward();
    // The dialog's edits refuse such values; the header keeps 16 bits, so never store one wrapped.
    if (!fitsInt16(param1) || !fitsInt16(param2)) {
        qWarning("Image filter refused: parameters %d, %d do not fit the header", param1, param2);
        return;
    }
    // Written through the model, which marks the document when a parameter changed.
    model->editFileHeader([&](_file_header_info &h) {
        h.fyk.nImageFilterParam1 = int16_t(param1);
        h.fyk.nImageFilterParam2 = int16_t(param2);
        h.fyk.bImageFilterForward = forward ? 1 : 0;
    });
    // The filter's undo step marks the document as well; the model's announcements carry the
    // new records and images to the pages.
    model->imageFilter(param1, param2, forward);
    model->buildAllImages();
}

void AnalysisCommands::calculate()
{
    CurrentFileInfo *model = CurrentFileInfo::instance();
    const FileHeaderPtr header = model->fileHeader();
    if (!header || header->nFileKind != 0)
        return;
    GainSettingWidget *panel = m_pWindow->gainSettingWidget();
    const ResultInputs inputs = panel->calculationInputs();
    const AnaDataConstList *records = model->anaDataList();
    float sediment = 0.0f;
    // One header edit: the model marks the document only when a stored value changed.
    const bool changed = model->editFileHeader(
        [&](_file_header_info &) { sediment = calculateResults(header, records, inputs); });
    panel->showCalculated(sediment, isDerivedSediment(inputs.sediment), changed);
}
