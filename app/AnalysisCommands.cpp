#include "app/AnalysisCommands.h"

#include "app/DocumentController.h"
#include "app/MainWindow.h"
#include "core/CurrentFileInfo.h"
#include "core/DocumentLoader.h"
#include "core/DocumentNotifier.h"
#include "core/FykCompute.h"
#include "core/FykGlobals.h"
#include "core/ResultCalculation.h"
#include "core/SectionEdits.h"
#include "dialogs/GainSettingWidget.h"
#include "dialogs/ImageFilterDialog.h"
#include "dialogs/SignalProcessWidget.h"
#include "views/CkGrayDataHelperWidget.h"
#include "views/CkGrayDataWidget.h"
#include "views/CkWaveWidget.h"
#include "views/ShowCkWaveDataWidget.h"
#include "views/ShowCkWaveWidget.h"
#include "widgets/ModalSeam.h"

#include <QAction>
#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QStatusBar>
#include <QStringList>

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

// How long the status bar keeps the smart-adjust result (ms).
constexpr int kMessageTimeout = 15000;

} // namespace

AnalysisCommands::AnalysisCommands(QWidget *window, CurrentFileInfo *model, const WindowPages &pages)
    : QObject(window)
    , m_pWindow(window)
    , m_pModel(model)
    , m_pages(pages)
{
    // A language switch changes the widths of the panel's texts and of the panels beside the
    // wave views; the panel is placed again after the whole window took its new texts.
    if (m_pages.signalPanel)
        connect(m_pages.signalPanel, &SignalProcessWidget::retranslated, this, &AnalysisCommands::replaceSignalPanel,
                Qt::QueuedConnection);
    if (m_pages.ckPage && m_pages.signalPanel) {
        m_pages.ckPage->waveViews()->installEventFilter(this);
        m_pages.ckPage->waveWidget()->installEventFilter(this);
    }
}

bool AnalysisCommands::eventFilter(QObject *watched, QEvent *event)
{
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && m_pages.signalPanel->isVisible())
        placeSignalPanel(m_pages.signalPanel->pos());
    return QObject::eventFilter(watched, event);
}

bool AnalysisCommands::hasHoleFile() const
{
    const FileHeaderPtr header = model()->fileHeader();
    return header && header->nFileKind == 0;
}

int AnalysisCommands::focusedGroup() const
{
    const qint64 focus = m_pages.ckPage->focusWaveIndex();
    if (focus < 0)
        return -1;
    return int(focus & 0xFFFF);
}

// ---- modes

void AnalysisCommands::manualAdjust()
{
    setManualAdjust(!isManualAdjust());
    emit manualAdjustChanged(isManualAdjust());
    m_pages.signalPanel->hide();
    setSignalProcessMode(false);
    emit displayChanged();
    // The pen shows at once, not only after the next mouse move.
    CkGrayDataWidget *sections = m_pages.ckPage->waveWidget()->sectionView();
    for (int i = 0; i < 2; ++i)
        sections->section(i)->applyModeCursor();
}

// ---- first-wave searches

void AnalysisCommands::autoAdjust()
{
    const int group = focusedGroup();
    if (!hasHoleFile() || group < 0)
        return;
    CurrentFileInfo::Edit edit(true);
    model()->autoAdjustFirstWavePos(group);
}

void AnalysisCommands::smartAdjust()
{
    if (!hasHoleFile())
        return;
    int unchanged = 0;
    std::array<int, CHANNEL_COUNT> rowsNotFound{};
    {
        CurrentFileInfo::Edit edit(true);
        unchanged = model()->smartAdjustFirstWavePos(&rowsNotFound);
    }
    const QString text = smartAdjustMessage(unchanged, rowsNotFound);
    if (text.isEmpty())
        return;
    if (unchanged != 0)
        qWarning().noquote() << "smart adjust: no wall echo found, first waves unchanged in directions"
                             << QString::number(unchanged, 2);
    for (int d = 0; d < CHANNEL_COUNT; ++d)
        if (rowsNotFound[size_t(d)] > 0)
            qWarning("smart adjust: no wall echo found in the trace on %d points of direction %d, their first "
                     "waves unchanged",
                     rowsNotFound[size_t(d)], d);
    emit statusMessage(text, kMessageTimeout);
}

QString AnalysisCommands::smartAdjustMessage(int unchangedMask, const std::array<int, 4> &rowsNotFound)
{
    QStringList names;
    QStringList partly;
    for (int d = 0; d < CHANNEL_COUNT; ++d) {
        if (unchangedMask & (1 << d))
            names << directionName(d);
        else if (rowsNotFound[size_t(d)] > 0)
            partly << MainWindow::tr("%1（%2 个点）").arg(directionName(d)).arg(rowsNotFound[size_t(d)]);
    }
    QStringList texts;
    if (!names.isEmpty())
        texts << MainWindow::tr("增强自动判读未找到孔壁回波，以下方向的首波未改变: %1").arg(names.join(QStringLiteral(", ")));
    if (!partly.isEmpty())
        texts << MainWindow::tr("增强自动判读在以下方向的部分点未找到孔壁回波，这些点的首波未改变: %1")
                     .arg(partly.join(QStringLiteral(", ")));
    return texts.join(QStringLiteral("; "));
}

// ---- sample edits

void AnalysisCommands::signalAmplify()
{
    if (!hasHoleFile())
        return;
    const int d = model()->currentSectionIndex();
    CurrentFileInfo::Edit edit(true);
    model()->signalAmplify(d);
    model()->buildImage(d);
}

void AnalysisCommands::imageFilter()
{
    FileHeaderPtr header = model()->fileHeader();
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
    model()->editFileHeader([&](_file_header_info &h) {
        h.fyk.nImageFilterParam1 = int16_t(param1);
        h.fyk.nImageFilterParam2 = int16_t(param2);
        h.fyk.bImageFilterForward = forward ? 1 : 0;
    });
    // The filter's undo step marks the document as well; the model's announcements carry the
    // new records and images to the pages.
    CurrentFileInfo::Edit edit(true);
    model()->imageFilter(param1, param2, forward);
    model()->buildAllImages();
}

void AnalysisCommands::zeroFront()
{
    if (hasHoleFile())
        SectionEdits::zeroFront(model()->currentSectionIndex());
}

void AnalysisCommands::zeroEnd()
{
    if (hasHoleFile())
        SectionEdits::zeroEnd(model()->currentSectionIndex());
}

void AnalysisCommands::zeroFrontAll()
{
    if (!hasHoleFile())
        return;
    // One undo step for the four directions, taken before the first sample changes.
    CurrentFileInfo::Edit edit(true);
    for (int d = 0; d < CHANNEL_COUNT; ++d)
        model()->zeroFront(d, 0, model()->groupCount() - 1, false);
    model()->buildAllImages();
}

void AnalysisCommands::zeroEndAll()
{
    if (!hasHoleFile())
        return;
    CurrentFileInfo::Edit edit(true);
    for (int d = 0; d < CHANNEL_COUNT; ++d)
        model()->zeroEnd(d, 0, model()->groupCount() - 1, false);
    model()->buildAllImages();
}

void AnalysisCommands::zeroUpper()
{
    const int group = focusedGroup();
    if (!hasHoleFile() || group < 0)
        return;
    CurrentFileInfo::Edit edit(true);
    model()->zeroUpper(0, group, 0, model()->fileHeader()->fyk.nSampleLen - 1);
    model()->buildAllImages();
}

void AnalysisCommands::invertSection()
{
    if (!hasHoleFile())
        return;
    CurrentFileInfo::Edit edit(true);
    model()->invertSection();
    model()->buildAllImages();
}

// ---- zoom

void AnalysisCommands::zoomUp() { changeZoom(+1); }
void AnalysisCommands::zoomDown() { changeZoom(-1); }

void AnalysisCommands::changeZoom(int step)
{
    if (!hasHoleFile())
        return;
    const int now = model()->fileHeader()->fyk.nZoomScale;
    const int next = std::max(1, std::min(4, now + step));
    if (next == now)
        return;
    // Stored with the file but a display setting: it does not mark the document.
    model()->editFileHeader([next](_file_header_info &h) { h.fyk.nZoomScale = int16_t(next); }, false);
    emit zoomScaleChanged();
}

// ---- history

void AnalysisCommands::undo()
{
    if (!model()->canUndo())
        return;
    CurrentFileInfo::Edit edit;
    // A step of first waves alone (the pen, a typed distance, a search) keeps the images.
    if (model()->undo())
        model()->buildAllImages();
    FileHeaderPtr header = model()->fileHeader();
    if (header && header->nFileKind == 0)
        DocumentLoader::initAnalyseParams(header->fyk);
}

void AnalysisCommands::redo()
{
    if (!model()->canRedo())
        return;
    CurrentFileInfo::Edit edit;
    // A step of first waves alone (the pen, a typed distance, a search) keeps the images.
    if (model()->redo())
        model()->buildAllImages();
    FileHeaderPtr header = model()->fileHeader();
    if (header && header->nFileKind == 0)
        DocumentLoader::initAnalyseParams(header->fyk);
}

// ---- sections

void AnalysisCommands::showSection(int mode)
{
    emit sectionModeChanged(mode);
    m_pages.ckPage->setShowSection(mode);
    setSectionMode(mode);
    applySectionMode();
}

void AnalysisCommands::calculate()
{
    CurrentFileInfo *model = m_pModel;
    const FileHeaderPtr header = model->fileHeader();
    if (!header || header->nFileKind != 0)
        return;
    GainSettingWidget *panel = m_pages.gain;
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
    CurrentFileInfo *model = m_pModel;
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
    // A distance outside the record's trace names no sample of it: taking the nearest end would
    // report a wall where the trace shows none. Refused, the table shows the record's value again.
    const double sample = travel / period;
    if (!(sample >= -0.5) || !(sample < lastSample + 0.5)) {
        const double firstMM = start * 1000.0;
        const double lastMM = (start + std::max(0, lastSample) * period * speed / 2.0e6) * 1000.0;
        qWarning("Typed distance refused: %g mm lies outside the trace of point %d (%.0f to %.0f mm)",
                 double(distance), heightIdx, firstMM, lastMM);
        emit statusMessage(MainWindow::tr("孔壁距离 %1 mm 超出该点波形的范围（%2 ~ %3 mm），未采用")
                               .arg(double(distance), 0, 'g', 6)
                               .arg(firstMM, 0, 'f', 0)
                               .arg(lastMM, 0, 'f', 0),
                           kMessageTimeout);
        return;
    }
    const int position = std::max(0, std::min(roundHalfUp(sample), lastSample));
    const int travelTime = int(std::trunc(travel));
    if (record->nFirstWavePos[sectionIdx] != position || record->nTravelTime[sectionIdx] != travelTime) {
        // One undo step for the typed value; the model marks the document with it.
        CurrentFileInfo::Edit edit(true);
        model->setFirstWave(sectionIdx, heightIdx, position, travelTime);
    }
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
    m_pages.signalPanel->updateChannelGroups();
    // Groups shown again need their room in an open panel; it stays where it is.
    if (m_pages.signalPanel->isVisible())
        placeSignalPanel(m_pages.signalPanel->pos());
    const int mode = sectionMode();
    m_pages.ckPage->setShowSection(mode == 1 || mode == 2 ? mode : 3);
}

void AnalysisCommands::placeSignalPanel(const QPoint &at)
{
    const QSize wanted(std::max(0, m_pages.ckPage->waveViewWidth() - scaled(100)), scaled(70));
    m_pages.signalPanel->placeWithin(QRect(at, wanted), m_pages.ckPage->waveViewScreenRect());
}

void AnalysisCommands::replaceSignalPanel()
{
    if (m_pages.signalPanel->isHidden())
        return;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    placeSignalPanel(m_pages.signalPanel->pos());
}

void AnalysisCommands::toggleSignalProcessPanel()
{
    ShowCkWaveDataWidget *page = m_pages.ckPage;
    const int viewMode = page->viewMode();
    // Only over a section image, and never while first waves are moved by hand. The processing
    // flag is set only with the panel open: set without it, the plain far-end zeroing would shift
    // the samples by a shift nobody sees.
    if ((viewMode != 1 && viewMode != 2) || isManualAdjust())
        return;
    applySectionMode();
    SignalProcessWidget *panel = m_pages.signalPanel;
    if (panel->isHidden()) {
        panel->show();
        setSignalProcessMode(true);
    } else {
        panel->hide();
        setSignalProcessMode(false);
    }
    panel->setZeroingMode(isSignalProcessMode() && !isSignalTranslation());
    // At the bottom of the wave view, as wide as the view less 100; wider where its texts need it.
    const QPoint at = page->waveViewPos();
    placeSignalPanel(m_pWindow->mapToGlobal(QPoint(at.x() + page->infoPanelWidth() + scaled(50),
                                                   at.y() + page->waveViewHeight() - scaled(10))));
    emit displayChanged();
}

void AnalysisCommands::signalProcess(int sectionIdx)
{
    CurrentFileInfo *model = m_pModel;
    if (!hasCkRecords(model) || sectionIdx < 0 || sectionIdx >= CHANNEL_COUNT)
        return;
    {
        // One undo step and one announcement for the samples and the rebuilt images; the model
        // marks the document when a sample changed.
        CurrentFileInfo::Edit edit(true);
        model->zeroEnd(sectionIdx, 0, model->groupCount() - 1, true);
        model->buildImage(sectionIdx);
    }
    m_pages.ckPage->setShowSection(sectionMode());
}

void AnalysisCommands::closeSignalProcessPanel()
{
    setSignalProcessMode(false);
    emit displayChanged();
}

bool AnalysisCommands::shiftSignal(int sectionIdx, bool right)
{
    CurrentFileInfo *model = m_pModel;
    const FileHeaderPtr header = model->fileHeader();
    if (!header || !model->anaData(0) || sectionIdx < 0 || sectionIdx >= CHANNEL_COUNT)
        return false;
    const int step = m_pages.signalPanel->shiftValue(sectionIdx);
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
    m_pages.ckPage->setShowSection(sectionMode());
    emit displayChanged();
    return accepted;
}
