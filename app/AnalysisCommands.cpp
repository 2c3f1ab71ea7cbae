#include "app/AnalysisCommands.h"

#include "app/DocumentController.h"
#include "app/MainWindow.h"
#include "core/CurrentFileInfo.h"
#include "core/FykCompute.h"
#include "core/FykGlobals.h"
#include "core/ResultCalculation.h"
#include "dialogs/GainSettingWidget.h"
#include "dialogs/ImageFilterDialog.h"
#include "dialogs/SignalProcessWidget.h"
#include "views/ShowCkWaveDataWidget.h"
#include "widgets/ModalSeam.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

bool fitsInt16(int value)
{
    return value >= std::numeric_limits<int16_t>::min() && value <= std::numeric_limits<int16_t>::max();
}

bool inGroupRange(const std::pair<int, int> &range, int index)
{
    return range.first != -1 && range.first <= index && index <= range.second;
}

// An open hole/trench recording with records.
bool hasCkRecords(CurrentFileInfo *model)
{
    const FileHeaderPtr header = model->fileHeader();
    return header && header->nFileKind == 0 && model->groupCount() > 0;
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

void AnalysisCommands::manualAdjustedDistance(int heightIdx, int sectionIdx, float distance)
{
    CurrentFileInfo *model = CurrentFileInfo::instance();
    const FileHeaderPtr header = model->fileHeader();
    const AnaDataConstPtr record = model->anaData(heightIdx);
    if (!header || !record || sectionIdx < 0 || sectionIdx >= CHANNEL_COUNT)
        return;
    const _fyk_file_header &h = header->fyk;
    double start = 0.0, end = 0.0, speed = 0.0;
    int rate = 0;
    if (inGroupRange(getDryGroupRange(), heightIdx)) {
        getDryDistanceRange(header, &start, &end);
        speed = h.fDrySoundSpeed;
        rate = h.nDrySampleRate;
    } else if (inGroupRange(getMudGroupRange(), heightIdx)) {
        getMudDistanceRange(header, &start, &end);
        speed = h.fSoundSpeed;
        rate = h.nSampleRate;
    } else {
        // A point in neither part keeps its record; nothing to save either.
        qWarning("Typed distance ignored: point %d lies in neither the dry nor the mud part", heightIdx);
        return;
    }
    if (!(speed > 0.0) || !std::isfinite(speed) || rate <= 0 || !std::isfinite(distance)) {
        qWarning("Typed distance refused: sound speed %g m/s, sampling rate %d kHz, distance %g mm", speed, rate,
                 double(distance));
        return;
    }
    // Dry and mud alike: the echo travels there and back, which is how a sample's distance reads.
    const double x = double(distance) / 1000.0 - start;
    const double travel = 2.0 * x * 1000000.0 / speed; // us
    const double period = 1000.0 / rate;               // us per sample
    const int lastSample = std::min(int(record->nSampleLen), MAX_SAMPLE_LEN) - 1;
    const int position = std::max(0, std::min(roundHalfUp(travel / period), lastSample));
    const int travelTime = int(std::max(-2.0e9, std::min(2.0e9, std::trunc(travel))));
    if (record->nFirstWavePos[sectionIdx] != position || record->nTravelTime[sectionIdx] != travelTime) {
        // One undo step for the typed value; the model marks the document with it.
        CurrentFileInfo::Edit edit(true);
        const AnaDataPtr w = model->editAnaData(heightIdx);
        w->nFirstWavePos[sectionIdx] = position;
        w->nTravelTime[sectionIdx] = travelTime;
    }
    m_pWindow->document()->onManualAdjustedWaveData();
}

void AnalysisCommands::zeroEndOffset()
{
    setSignalTranslation(false);
    toggleSignalProcessPanel();
}

void AnalysisCommands::signalTranslation()
{
    setSignalTranslation(true);
    toggleSignalProcessPanel();
}

void AnalysisCommands::applySectionMode()
{
    m_pWindow->signalProcessWidget()->updateChannelGroups();
    const int mode = sectionMode();
    m_pWindow->ckPage()->setShowSection(mode == 1 || mode == 2 ? mode : 3);
}

void AnalysisCommands::toggleSignalProcessPanel()
{
    ShowCkWaveDataWidget *page = m_pWindow->ckPage();
    const int viewMode = page->viewMode();
    // Only over a section image, and never while first waves are moved by hand. The processing
    // flag is set only with the panel open: set without it, the plain far-end zeroing would shift
    // the samples by a shift nobody sees.
    if ((viewMode != 1 && viewMode != 2) || isManualAdjust())
        return;
    applySectionMode();
    SignalProcessWidget *panel = m_pWindow->signalProcessWidget();
    if (panel->isHidden()) {
        panel->show();
        setSignalProcessMode(true);
    } else {
        panel->hide();
        setSignalProcessMode(false);
    }
    const QPoint at = page->waveViewPos();
    panel->move(m_pWindow->mapToGlobal(QPoint(at.x() + page->infoPanelWidth() + scaled(50),
                                              at.y() + page->waveViewHeight() - scaled(10))));
    panel->setFixedSize(std::max(0, page->waveViewWidth() - scaled(100)), scaled(70));
    panel->setZeroingMode(isSignalProcessMode() && !isSignalTranslation());
    m_pWindow->refreshPages(false);
}

void AnalysisCommands::signalProcess(int sectionIdx)
{
    CurrentFileInfo *model = CurrentFileInfo::instance();
    if (!hasCkRecords(model) || sectionIdx < 0 || sectionIdx >= CHANNEL_COUNT)
        return;
    {
        // One undo step and one announcement for the samples and the rebuilt images; the model
        // marks the document when a sample changed.
        CurrentFileInfo::Edit edit(true);
        model->zeroEnd(sectionIdx, 0, model->groupCount() - 1, true);
        model->buildImage(sectionIdx);
    }
    m_pWindow->ckPage()->setShowSection(sectionMode());
    m_pWindow->refreshPages(false);
}

void AnalysisCommands::closeSignalProcessPanel()
{
    setSignalProcessMode(false);
    m_pWindow->refreshPages(false);
}

bool AnalysisCommands::shiftSignal(int sectionIdx, bool right)
{
    CurrentFileInfo *model = CurrentFileInfo::instance();
    const FileHeaderPtr header = model->fileHeader();
    if (!header || !model->anaData(0) || sectionIdx < 0 || sectionIdx >= CHANNEL_COUNT)
        return false;
    const int step = m_pWindow->signalProcessWidget()->shiftValue(sectionIdx);
    // Directions 1 and 2 are drawn mirrored: their left is a growing shift.
    const bool mirrored = sectionIdx == 1 || sectionIdx == 2;
    const qint64 change = (right != mirrored) ? qint64(step) : -qint64(step);

    // The latest first wave over every record but the last, the first record holding it.
    const int n = model->groupCount();
    int record = -1;
    int position = -1;
    for (int i = 0; i + 1 < n; ++i) {
        const int p = model->anaData(i)->nFirstWavePos[sectionIdx];
        if (record < 0 || p > position) {
            record = i;
            position = p;
        }
    }
    const qint64 newShift = qint64(getSignalShift(sectionIdx)) + change;
    if (record < 0) {
        qWarning("Signal shift refused: direction %d needs at least two records", sectionIdx);
        return false;
    }
    if (newShift < std::numeric_limits<int>::min() || newShift > std::numeric_limits<int>::max()) {
        qWarning("Signal shift refused: a shift of %lld mm", newShift);
        return false;
    }
    // The shift in samples: samples from the probe centre to the first wave per millimetre of its
    // distance, times the shift. A header whose speed or rate gives no distance cannot say it.
    const double mm = getSampleDistance(header, record, position) * 1000.0;
    if (!(mm > 0.0) || !std::isfinite(mm)) {
        qWarning("Signal shift refused: the first wave of point %d lies at %g mm", record, mm);
        return false;
    }
    const int base = position + model->sampleOffset(record);
    const qint64 target = qint64(position) + roundHalfUp(double(base) / mm * double(newShift));
    const bool inside = target < qint64(header->fyk.nSampleLen) - 1;
    const bool zeroing = isSignalProcessMode() && !isSignalTranslation();
    const bool accepted = inside && (zeroing ? target > position : target > model->sampleOffset(record));
    if (accepted)
        setSignalShift(sectionIdx, int(newShift));
    m_pWindow->ckPage()->setShowSection(sectionMode());
    m_pWindow->refreshPages(false);
    return accepted;
}
