/*
 * Holds the open document as one header and a bounded history of entries, each with a list of
 * pointers to records. Loaded records become the first entry on first access. Edits pass through
 * beforeWrite, which takes a waiting undo step and notes the rows, and detachRecord copies a
 * shared record before it is changed. Edit scopes nest, and the outermost one announces what was
 * gathered through DocumentNotifier. First waves are kept per entry as well, so they can be
 * written into shared records and put back on undo and redo.
 */
#include "CurrentFileInfo.h"

#include "ConfigIni.h"
#include "DocumentNotifier.h"
#include "FykCompute.h"
#include "FykGlobals.h"
#include "HeaderConversion.h"
#include "SysConfig.h"
#include "Units.h"
#include "platform/DataDirs.h"
#include "platform/Gb18030Field.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QTextCodec>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstddef>
#include <memory>
#include <cstring>
#include <new>
#include <thread>

namespace {

// Counts all entries, the current one among them. Ten entries allow nine undo steps.
constexpr int kHistoryLimit = 10;
constexpr const char *kDefaultTitle = "Ultrasonic Drilling Hole (Trench) Testing Report";
constexpr const char *kDefaultMethod = "Ultrasonic Method";
constexpr const char *kDeviceName = "Auto Ultrasonic Drilling Hole & Trench Tester";

FileHeaderPtr makeZeroHeader()
{
    return makeFileHeaderInfo();
}

// Byte view of the hole/trench half, addressed by file offset.
uint8_t *fykBytes(_file_header_info *h) { return reinterpret_cast<uint8_t *>(&h->fyk); }

// Both ends are included, so 912 to 923 moves 12 bytes. The offsets follow the layout of the fyk
// part; a member added or resized there changes which fields a range covers.
void copyFileRange(_file_header_info *dst, const _file_header_info *src, int from, int toInclusive)
{
    std::memcpy(fykBytes(dst) + from, reinterpret_cast<const uint8_t *>(&src->fyk) + from,
                size_t(toInclusive - from + 1));
}

// Both fields must have the same size N, or the call does not compile. The whole field is copied,
// with whatever follows the terminator.
template <std::size_t N>
void copyText(char (&dst)[N], const char (&src)[N])
{
    std::memcpy(dst, src, N);
}

template <std::size_t N>
void setLatin(char (&dst)[N], const char *text)
{
    Gb18030::copyField(QByteArray(text), dst);
}

// Pads the year to four digits and the rest to two, so month 3 and hour 9 read 03 and 09. The form
// is one that setDefaultTestDateText can parse back.
QString testDateText(int year, int month, int day, int hour, int minute)
{
    return QStringLiteral("%1-%2-%3 %4:%5")
        .arg(year, 4, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'))
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(minute, 2, 10, QLatin1Char('0'));
}

// Reads the clock once, so that date and time belong to the same moment even around midnight. Only
// nTestTimeCopy is written; nTestTime is left as it is.
void setNowTestTime(_fyk_file_header &f)
{
    const QDateTime now = QDateTime::currentDateTime();
    f.nTestTimeCopy[0] = now.date().year();
    f.nTestTimeCopy[1] = now.date().month();
    f.nTestTimeCopy[2] = now.date().day();
    f.nTestTimeCopy[3] = now.time().hour();
    f.nTestTimeCopy[4] = now.time().minute();
}

// Equal records but for the first waves, which the entries keep apart.
bool sameBesideFirstWaves(const _ana_data_info *a, const _ana_data_info *b)
{
    if (a == b)
        return true;
    const auto *x = reinterpret_cast<const unsigned char *>(a);
    const auto *y = reinterpret_cast<const unsigned char *>(b);
    // The bytes before, between and after the two first-wave arrays are compared. This relies on
    // nFirstWavePos lying before nTravelTime: in the other order the length of the middle part
    // would wrap around to a huge size_t.
    constexpr size_t pos = offsetof(_ana_data_info, nFirstWavePos);
    constexpr size_t posEnd = pos + sizeof(_ana_data_info::nFirstWavePos);
    constexpr size_t travel = offsetof(_ana_data_info, nTravelTime);
    constexpr size_t travelEnd = travel + sizeof(_ana_data_info::nTravelTime);
    return std::memcmp(x, y, pos) == 0 && std::memcmp(x + posEnd, y + posEnd, travel - posEnd) == 0 &&
           std::memcmp(x + travelEnd, y + travelEnd, sizeof(_ana_data_info) - travelEnd) == 0;
}

// Keeps a name within one path component: separators and control characters become underscores, so
// A/B gives A_B. The argument is taken by value and the caller's text stays unchanged.
QString sanitisedName(QString s)
{
    for (QChar &c : s)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char('_');
    return s;
}

// Whether the default header's date fields (test time copy, creation time) belong to its test
// date text. They do for the start time and for a locked date written "year-month-day" with an
// optional " hour:minute"; a locked free text carries no date, and files then keep their own.
bool s_defaultDateFieldsKnown = true;

// The default header's test date text, and its date fields when the text holds a date.
void setDefaultTestDateText(const QByteArray &gb18030)
{
    _fyk_file_header &d = g_pDefaultFileHeader->fyk;
    Gb18030::copyField(gb18030, d.szTestDate);
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d{1,4})-(\\d{1,2})-(\\d{1,2})(?:\\s+(\\d{1,2}):(\\d{1,2}))?\\s*$"));
    // The text is matched as the field holds it, not as it was passed in, so text and date fields
    // cannot tell different dates.
    const QRegularExpressionMatch m = pattern.match(Gb18030::decodeField(d.szTestDate));
    // Digits that match but form no date, such as month 13, give an invalid QDate, and hour 25 an
    // invalid QTime; either makes the text count as free text. A date without a time means
    // midnight.
    const QDate date = m.hasMatch() ? QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()) : QDate();
    const QTime time = m.hasMatch() && !m.captured(4).isEmpty() ? QTime(m.captured(4).toInt(), m.captured(5).toInt())
                                                                : QTime(0, 0);
    s_defaultDateFieldsKnown = date.isValid() && time.isValid();
    // The text is already stored at this point, while the date fields keep their former values.
    // setFileHeader asks the flag before it copies them.
    if (!s_defaultDateFieldsKnown) {
        qDebug("CurrentFileInfo: the locked test date holds no date; files keep their own date fields");
        return;
    }
    d.nTestTimeCopy[0] = date.year();
    d.nTestTimeCopy[1] = date.month();
    d.nTestTimeCopy[2] = date.day();
    d.nTestTimeCopy[3] = time.hour();
    d.nTestTimeCopy[4] = time.minute();
    d.nCreateTime = int32_t(QDateTime(date, time).toSecsSinceEpoch());
}

} // namespace

// One default header serves the whole process. The model's constructor fills it, and setFileHeader
// copies from it into each header it installs.
FileHeaderPtr g_pDefaultFileHeader = makeZeroHeader();
// A flag of 1 makes setFileHeader put the default header's text over the one in a file of kind 0.
// loadLockedReportDefaults sets all six from the settings.
uint8_t deviceTypeLocked = 0;
uint8_t testMethodLocked = 0;
uint8_t reportTitleLocked = 0;
uint8_t testDateLocked = 0;
uint8_t testPersonLocked = 0;
uint8_t testUnitLocked = 0;

// ===================================================================== construction

CurrentFileInfo *CurrentFileInfo::instance()
{
    // Constructed at the first call. The model's own methods open their Edit with this instead of
    // going through instance, which also works while the constructor is still running, as in the
    // call of reset.
    static CurrentFileInfo model;
    return &model;
}

DocumentNotifier *CurrentFileInfo::notifier()
{
    return DocumentNotifier::instance();
}

void CurrentFileInfo::setCurrentSectionIndex(int direction)
{
    // The signal goes out at once and not with the gathered announcements. The test for an equal
    // value stops a listener that sets the same direction again from starting an endless exchange.
    if (direction == m_nCurSectionIdx)
        return;
    m_nCurSectionIdx = direction;
    emit notifier()->currentDirectionChanged(direction);
}

CurrentFileInfo::CurrentFileInfo()
{
    // The notifier is made with the model, on the thread that first asks for the model.
    notifier();
    m_pCzData = CzDataPtr::create();
    _file_header_info *d = g_pDefaultFileHeader.data();
    _fyk_file_header &f = d->fyk;
    // Clears 504 bytes, offsets 368 to 871 with both ends. It runs before the single defaults are
    // set, so that those lying in the range survive.
    std::memset(fykBytes(d) + 368, 0, 871 - 368 + 1);
    for (float &w : f.fWallDistance)
        w = 0.6f;
    if (f.nPoleLength < 0)
        f.nPoleLength = 235;
    setLatin(f.szDeviceName, kDeviceName);
    // Has to run before the loop that fills nAnaTestTime, because it sets the nTestTimeCopy values
    // that loop copies.
    loadLockedReportDefaults();

    // Analysis-part defaults.
    f.dDepth = 100.0f;
    f.nDiameter = 1000;
    f.nReserved886 = 100;
    f.nProbeDiameter = 120;
    f.fBuildDepthAna = 100.0f;
    f.nPoleLengthCopy = 235;
    f.nReserved912 = 1;
    f.fReserved916 = 355.0f;
    f.fReserved920 = 1.5f;
    f.nSampleLenCopy = 400;
    f.nSampleRateCopy = 200;
    f.nDelayCopy = 200;
    f.nReserved950 = 20;
    f.nReserved952 = 1;
    f.fEncoderSpacingCopy = 0.9333f;
    f.nMudZeroOffset = 32;
    f.nReserved966 = 70;
    f.nReserved968 = 10;
    f.nReserved970 = 2;
    f.nReserved972 = 1;
    f.nReserved974 = 1;
    for (int i = 0; i < 5; ++i)
        f.nAnaTestTime[i] = int16_t(f.nTestTimeCopy[i]);
    f.drySetCopy.nDrySampleRate = 100;
    f.drySetCopy.fDrySoundSpeed = 340.0f;
    setAnalysisDisplayDefaults(f);
    // The report options start at their defaults, and the default header carries a copy.
    for (int i = 0; i < REPORT_OPTION_COUNT; ++i) {
        ReportOptions.bytes()[i] = defaultReportOption(i);
        f.reportOptions[i] = defaultReportOption(i);
    }
    // The raw dry set mirrors its analysis copy.
    std::memcpy(fykBytes(d) + 348, &f.drySetCopy, sizeof(_dry_param_set));
    // The first reset is silent: nobody has heard of a document yet, and a listener that asked
    // the model from it would re-enter the model's construction and hang.
    ++m_nEditDepth;
    reset();
    --m_nEditDepth;
    // The Edit inside reset was not the outermost, so it announced nothing and left its notes
    // behind. Dropped here, they cannot make the first real edit announce a replaced document.
    m_pending = Pending();
}

void loadLockedReportDefaults()
{
    const QString setting = QLatin1String(ConfigKey::GROUP_SETTING);
    // A key that is absent from the settings counts as not locked.
    auto flag = [&](const char *key) -> uint8_t { return readConfig(setting, QLatin1String(key), false).toBool() ? 1 : 0; };
    testUnitLocked = flag(ConfigKey::TEST_UNIT_LOCKED);
    testPersonLocked = flag(ConfigKey::TEST_PERSON_LOCKED);
    testDateLocked = flag(ConfigKey::TEST_DATE_LOCKED);
    reportTitleLocked = flag(ConfigKey::REPORT_TITLE_LOCKED);
    testMethodLocked = flag(ConfigKey::TEST_METHOD_LOCKED);
    deviceTypeLocked = flag(ConfigKey::DEVICE_TYPE_LOCKED);

    _fyk_file_header &f = g_pDefaultFileHeader->fyk;
    auto text = [&](uint8_t locked, const char *key, const char *def) {
        // An unlocked field takes the built-in text even if the settings still store one for it. A
        // locked field without a stored text also falls back to the built-in one, but a text
        // stored as empty stays empty.
        return locked ? readConfig(setting, QLatin1String(key), QString::fromUtf8(def)).toString() : QString::fromUtf8(def);
    };
    Gb18030::encodeField(text(testUnitLocked, ConfigKey::TEST_UNIT, ""), f.szUnit);
    Gb18030::encodeField(text(testPersonLocked, ConfigKey::TEST_PERSON, ""), f.szName);
    Gb18030::encodeField(text(reportTitleLocked, ConfigKey::REPORT_TITLE, kDefaultTitle), f.szTitle);
    Gb18030::encodeField(text(testMethodLocked, ConfigKey::TEST_METHOD, kDefaultMethod), f.szTestMethod);
    Gb18030::encodeField(text(deviceTypeLocked, ConfigKey::DEVICE_TYPE, ""), f.szDeviceType);

    // The start time, unless a locked date was kept: files opened in later runs take that one.
    setNowTestTime(f);
    f.nCreateTime = int32_t(QDateTime::currentSecsSinceEpoch());
    Gb18030::encodeField(testDateText(f.nTestTimeCopy[0], f.nTestTimeCopy[1], f.nTestTimeCopy[2],
                                      f.nTestTimeCopy[3], f.nTestTimeCopy[4]),
                         f.szTestDate);
    s_defaultDateFieldsKnown = true;
    // Runs last, over the start time set above. A locked text with a date replaces both text and
    // date fields; a free text replaces the text alone, and the fields stay at the start time.
    if (testDateLocked)
        setDefaultTestDateText(Gb18030::encode(readConfig(setting, QLatin1String(ConfigKey::TEST_DATE), QString()).toString()));
}

CurrentFileInfo::~CurrentFileInfo() = default;

void CurrentFileInfo::reset()
{
    Edit edit(this, false);
    // With this note set, announce sends documentReplaced in place of the separate header, record
    // and image signals.
    m_pending.replaced = true;
    m_pending.history = true;
    // The next document starts clean at its first entry.
    m_nNextEntryId = 0;
    m_nCleanId = 0;
    m_bCleanIntact = true;
    m_bHeaderDirty = false;
    m_bStepPending = false;
    m_pFileHeader.reset();
    m_listAnaData.clear();
    m_listWaveGroups.clear();
    m_listHistory.clear();
    m_nCurrent = -1;
    m_nCurSectionIdx = 0;
    m_nAutoAdjustHeightIdx = -1;
    // Counters of the previous file must not reach the images of the next one.
    m_nRemovedDryCount = 0;
    m_nRemovedMudCount = 0;
    for (int d = 0; d < 4; ++d) {
        // New image objects are made instead of clearing the old ones, so code that still holds a
        // pointer from colorImage or grayImage keeps the picture it has.
        m_colorImage[d] = QSharedPointer<QImage>::create();
        m_grayImage[d] = QSharedPointer<QImage>::create();
    }
    releaseSmartAdjustMemory();
}

void CurrentFileInfo::appendAnaData(const AnaDataPtr &record)
{
    // Records are to be appended before the first access through anaDataList or a similar method.
    // Once the first entry exists, the model reads that entry and no longer this list.
    if (record)
        m_listAnaData.append(record);
}

void CurrentFileInfo::appendWaveGroup(const WaveGroupPtr &group)
{
    // Groups are matched to records by position. If the two counts differ when the first entry is
    // made, ensureHistory keeps none of the groups.
    if (group)
        m_listWaveGroups.append(group);
}

// ===================================================================== header install

void CurrentFileInfo::setFileHeader(FileHeaderPtr header, bool isORGFile)
{
    qDebug("CurrentFileInfo::setFileHeader: isORGFile ... %d", int(isORGFile));
    if (!header)
        return;
    Edit edit(this, false);
    m_pending.header = true;
    const _file_header_info *D = g_pDefaultFileHeader.data();
    const _fyk_file_header &df = D->fyk;
    _file_header_info *h = header.data();
    _fyk_file_header &f = h->fyk;

    // There are three cases. A file of kind 0 opened as raw has its analysis fields built from its
    // raw fields and the defaults; one opened as analysis keeps its own and takes only locked
    // texts; kind 1 gets the defaults for the fyk part. The header passed in is changed in place
    // and then becomes the document's header.
    if (h->nFileKind == 0 && isORGFile) {
        // A negative value turns into a very large unsigned one, so this single test refuses
        // everything outside 0 to 7.
        if (uint32_t(f.nXDirection) > 7)
            f.nXDirection = df.nXDirection;
        if (f.nPoleLength < 1)
            f.nPoleLength = df.nPoleLength;
        // Must come before the project copy is written, since that begins at offset 368 and would
        // be wiped.
        std::memset(fykBytes(h) + 368, 0, 871 - 368 + 1);
        copyText(f.szDeviceName, df.szDeviceName);
        // Title and method fall back to built-in texts when they are not locked. Device type, unit
        // and person have no such fallback and are left as they stand.
        if (reportTitleLocked)
            copyText(f.szTitle, df.szTitle);
        else
            setLatin(f.szTitle, kDefaultTitle);
        if (deviceTypeLocked)
            copyText(f.szDeviceType, df.szDeviceType);
        if (testMethodLocked)
            copyText(f.szTestMethod, df.szTestMethod);
        else
            setLatin(f.szTestMethod, kDefaultMethod);
        if (testDateLocked) {
            copyText(f.szTestDate, df.szTestDate);
            if (s_defaultDateFieldsKnown) {
                // Only year, month and day are taken over; the hour and minute in elements 3 and 4
                // are not.
                for (int i = 0; i < 3; ++i)
                    f.nTestTimeCopy[i] = df.nTestTimeCopy[i];
                f.nCreateTime = df.nCreateTime;
            } else {
                f.nCreateTime = int32_t(QDateTime::currentSecsSinceEpoch());
            }
        } else {
            setNowTestTime(f);
            // The text is built from nTestTime as the file holds it. The present clock goes into
            // nTestTimeCopy and nCreateTime only.
            Gb18030::encodeField(testDateText(f.nTestTime[0], f.nTestTime[1], f.nTestTime[2], f.nTestTime[3], f.nTestTime[4]),
                                 f.szTestDate);
            f.nCreateTime = int32_t(QDateTime::currentSecsSinceEpoch());
        }
        if (testUnitLocked)
            copyText(f.szUnit, df.szUnit);
        if (testPersonLocked)
            copyText(f.szName, df.szName);
        // The project copy takes 80 bytes from szProject (its 50 and 30 of szNumber).
        std::memcpy(fykBytes(h) + 368, fykBytes(h) + 24, 80);
        // Writes all 50 bytes of the number, because the 80-byte copy above reaches only its first
        // 30.
        std::memcpy(f.szNumberCopy, f.szNumber, 50);

        f.dDepth = f.fDesignDepth;
        f.fBuildDepthAna = f.fBuildDepth;
        f.nProbeDiameter = truncTo<int16_t>(f.fProbeDiameter);
        // A value above 500 is taken as millimetres and turned into metres: 1200 becomes 1.2,
        // while 500 stays. This has to precede the next step, which derives nDiameter from a value
        // in metres.
        if (f.fDesignDiameter > 500)
            f.fDesignDiameter = float(double(f.fDesignDiameter) * 0.001);
        f.nDiameter = metresToMillimetres16(f.fDesignDiameter);
        if (f.nPoleLength < 0)
            f.nPoleLengthCopy = f.nPoleLength;
        f.nReserved886 = 100;

        // The default ranges go in before the sample, delay and encoder copies that follow, so
        // that wherever they cover the same bytes the file's own values win.
        copyFileRange(h, D, 912, 923);
        copyFileRange(h, D, 944, 1007);
        f.nSampleLenCopy = f.nSampleLen;
        f.nSampleRateCopy = f.nSampleRate;
        f.nDelayCopy = f.nDelay;
        f.fEncoderSpacingCopy = f.fEncoderSpacing;
        f.nDiameterRange = f.nHoleMode;
        std::memcpy(&f.drySetCopy, fykBytes(h) + 348, sizeof(_dry_param_set));

        copyFileRange(h, D, 1200, 1395);
        // The range is inclusive and covers every group: 100 groups give 0 to 99. With no groups
        // the end is -1.
        f.nCalcStart = 0;
        f.nCalcEnd = f.nGroupCount - 1;

        shapeFromHoleType(f.nHoleType, f.nHoleShape, f.nTrenchType);

        f.fMudSoundSpeedCopy = f.fSoundSpeed;
        f.fTestDepth = f.fBuildDepth;
        if (f.nGroupCount == f.drySetCopy.nDryCount)
            f.drySetCopy.fDrySoundSpeed = f.fSoundSpeed;

        // At most 24 bytes are read, so the field needs no terminator. The last 11 characters are
        // compared as text, which orders equal-length digits like numbers after the same three
        // letters. A shorter version text is compared whole.
        const std::string version(f.szVersion, qstrnlen(f.szVersion, 24));
        const std::string suffix = version.size() >= 11 ? version.substr(version.size() - 11) : version;
        if (!(suffix < std::string("VER20150625"))) {
            for (int k = 0; k < 4; ++k)
                f.nWallDistanceMM[k] = truncTo<int16_t>(f.fWallDistance[k]);
            f.nXDirectionCopy = f.nXDirection;
        }
        // A distance below 1 or not smaller than the diameter is replaced by half the diameter.
        // With nDiameter 1000, both 0 and 1000 become 500, while 999 stays.
        for (int k = 0; k < 4; ++k)
            if (f.nWallDistanceMM[k] < 1 || f.nWallDistanceMM[k] >= f.nDiameter)
                f.nWallDistanceMM[k] = int16_t(f.nDiameter / 2);

        copyFileRange(h, D, 1072, 1119);
        copyFileRange(h, D, 5552, 5583);
    } else if (h->nFileKind == 0) {
        if (reportTitleLocked)
            copyText(f.szTitle, df.szTitle);
        if (deviceTypeLocked)
            copyText(f.szDeviceType, df.szDeviceType);
        if (testMethodLocked)
            copyText(f.szTestMethod, df.szTestMethod);
        if (testDateLocked) {
            copyText(f.szTestDate, df.szTestDate);
            // A locked free text replaces the date text alone; nTestTimeCopy and nCreateTime then
            // remain the file's own.
            if (s_defaultDateFieldsKnown) {
                for (int i = 0; i < 3; ++i)
                    f.nTestTimeCopy[i] = df.nTestTimeCopy[i];
                f.nCreateTime = df.nCreateTime;
            }
        }
        if (testUnitLocked)
            copyText(f.szUnit, df.szUnit);
        if (testPersonLocked)
            copyText(f.szName, df.szName);
    } else if (h->nFileKind == 1) {
        // Fills offsets 0 to 5583 of the fyk part, both included, so that code reading those
        // fields for a kind 1 file finds the defaults there.
        copyFileRange(h, D, 0, 5583);
    }
    m_pFileHeader = header;
}

// ===================================================================== small accessors

QSharedPointer<QImage> CurrentFileInfo::colorImage(int direction) const
{
    // A direction outside 0 to 3 gives a new empty image and not a null pointer, so the caller may
    // use the result without testing the index first.
    if (direction < 0 || direction > 3)
        return QSharedPointer<QImage>::create();
    return m_colorImage[direction];
}

QSharedPointer<QImage> CurrentFileInfo::grayImage(int direction) const
{
    if (direction < 0 || direction > 3)
        return QSharedPointer<QImage>::create();
    return m_grayImage[direction];
}

int CurrentFileInfo::imageWidth(int direction) const
{
    if (direction < 0 || direction > 3 || !m_colorImage[direction])
        return 0;
    return m_colorImage[direction]->width();
}

QSize CurrentFileInfo::grayImageSize(int direction) const
{
    // The size of a null image is 0 by 0, whereas a default QSize would be -1 by -1.
    if (direction < 0 || direction > 3 || !m_grayImage[direction])
        return QImage().size();
    return m_grayImage[direction]->size();
}

double CurrentFileInfo::zoomScale() const
{
    return m_pFileHeader ? double(m_pFileHeader->fyk.nZoomScale) : 1.0;
}

void CurrentFileInfo::setGrayImageMode(bool gray)
{
    Edit edit(this, false);
    // The stored flag means colour and the argument means gray, so equality here says that the
    // mode is about to change. The header is noted for announcement only then, and m_bHeaderDirty
    // is not set: switching the mode does not make the document modified.
    if (m_pFileHeader && (m_pFileHeader->fyk.bColorImage != 0) == gray)
        m_pending.header = true;
    if (m_pFileHeader)
        m_pFileHeader->fyk.bColorImage = gray ? 0 : 1;
}

void CurrentFileInfo::getSectionFlags(bool *hasXX, bool *hasYY) const
{
    bool xx = false, yy = false;
    if (m_pFileHeader) {
        // Axis 1 gives XX alone, axis 2 gives YY alone, and any other value gives both. Without a
        // header both flags are false. Either pointer may be null.
        const int axis = getTrenchAxis(m_pFileHeader);
        xx = axis != 2;
        yy = axis != 1;
    }
    if (hasXX)
        *hasXX = xx;
    if (hasYY)
        *hasYY = yy;
}

void CurrentFileInfo::setCzData(const CzDataPtr &data)
{
    Edit edit(this, false);
    if (data)
        m_pending.allRecords = true;
    if (data)
        m_pCzData = data;
}

bool CurrentFileInfo::isCzDataEmpty() const
{
    return !m_pCzData || m_pCzData->isEmpty();
}

// ===================================================================== history

void CurrentFileInfo::ensureHistory()
{
    // Callers such as anaDataList dereference current() straight after this call, so on return an
    // entry must exist and be current.
    if (!m_listHistory.isEmpty())
        return;
    Entry e;
    // The loaded records become the first entry as they are: nothing else holds them.
    e.records = QSharedPointer<AnaDataConstList>::create(m_listAnaData);
    e.groups = QSharedPointer<WaveGroupList>::create();
    if (m_listWaveGroups.size() == m_listAnaData.size()) {
        *e.groups = m_listWaveGroups;
    } else if (!m_listWaveGroups.isEmpty()) {
        qWarning("CurrentFileInfo: %d raw groups for %d records; raw groups are not kept",
                 int(m_listWaveGroups.size()), int(m_listAnaData.size()));
    }
    // Every record is registered as owned by this entry, which lets detachRecord hand it out for
    // writing without a copy.
    for (const AnaDataConstPtr &r : m_listAnaData)
        e.owned.insert(r.data());
    // The first waves are not read yet. All rows are marked, and syncFirstWaves fills the array
    // when it is first needed.
    markStale(e, -1, -1);
    e.id = m_nNextEntryId++;
    m_listAnaData.clear();
    m_listWaveGroups.clear();
    if (m_pFileHeader) {
        e.dryStart = m_pFileHeader->fyk.nDryStart;
        e.dryCount = m_pFileHeader->fyk.nDryCount;
    }
    m_listHistory.append(e);
    m_nCurrent = 0;
}

CurrentFileInfo::Entry *CurrentFileInfo::current()
{
    // The pointer leads into m_listHistory and may not be kept across a change of that list. Since
    // beforeWrite can push an undo step, the editing methods fetch the current entry after calling
    // it.
    return (m_nCurrent >= 0 && m_nCurrent < m_listHistory.size()) ? &m_listHistory[m_nCurrent] : nullptr;
}

const CurrentFileInfo::Entry *CurrentFileInfo::current() const
{
    return (m_nCurrent >= 0 && m_nCurrent < m_listHistory.size()) ? &m_listHistory.at(m_nCurrent) : nullptr;
}

const AnaDataConstList &CurrentFileInfo::currentRecords() const
{
    static const AnaDataConstList empty;
    const Entry *e = current();
    // A const method cannot make the first entry, so until there is one the loaded list is read
    // directly.
    return e ? *e->records : (m_listHistory.isEmpty() ? m_listAnaData : empty);
}

const AnaDataConstList *CurrentFileInfo::anaDataList()
{
    ensureHistory();
    // The pointer belongs to the entry that is current now. After an undo step it still leads to
    // the older entry's list, so it should be fetched again.
    return current()->records.data();
}

const WaveGroupList *CurrentFileInfo::waveGroupList()
{
    ensureHistory();
    return current()->groups.data();
}

int CurrentFileInfo::groupCount()
{
    return anaDataList()->size();
}

bool CurrentFileInfo::isEmpty()
{
    return anaDataList()->isEmpty();
}

AnaDataConstPtr CurrentFileInfo::anaData(int index) const
{
    const AnaDataConstList &list = currentRecords();
    if (index < 0 || index >= list.size())
        return AnaDataConstPtr();
    return list.at(index);
}

CurrentFileInfo::SharedRecords CurrentFileInfo::shareRecords()
{
    ensureHistory();
    // With nothing owned any more, detachRecord copies a record before its next write, and the
    // reader's records keep their samples. First waves take another road: they are written in
    // place unless the lease below is still held.
    current()->owned.clear();
    SharedRecords shared;
    shared.records = *current()->records;
    // The model keeps only a weak pointer to the lease. It ends by itself when the last copy of
    // the shared result is gone.
    shared.lease = std::make_shared<int>(0);
    m_leases.push_back(shared.lease);
    return shared;
}

bool CurrentFileInfo::recordsLeased()
{
    // Leases that have ended are removed on the way. One that is left counts for the whole model,
    // whichever entry it was taken from.
    m_leases.erase(std::remove_if(m_leases.begin(), m_leases.end(),
                                  [](const std::weak_ptr<const void> &l) { return l.expired(); }),
                   m_leases.end());
    // A lease seen released: the reader's last reads happened before it let go.
    std::atomic_thread_fence(std::memory_order_acquire);
    return !m_leases.empty();
}

AnaDataPtr CurrentFileInfo::detachRecord(Entry &e, int index)
{
    const AnaDataConstPtr &cur = e.records->at(index);
    // owned holds the addresses of records that no other entry or reader shares. Such a record is
    // returned as it is. Any other is copied, the copy takes its row in this entry, and whoever
    // shares the old record keeps it unchanged.
    if (e.owned.contains(cur.data()))
        return qSharedPointerConstCast<_ana_data_info>(cur);
    AnaDataPtr copy(new _ana_data_info);
    std::memcpy(copy.data(), cur.data(), sizeof(_ana_data_info));
    (*e.records)[index] = copy;
    e.owned.insert(copy.data());
    return copy;
}

_ana_data_info *CurrentFileInfo::firstWavesWritable(int index, bool leased)
{
    // Must come before the write: the undo step it may push reads the old first waves out of the
    // records. An unowned record is copied only for a reader's sake, because entries keep their
    // first waves apart and switchEntry puts them back.
    beforeWrite(index, index);
    Entry &e = *current();
    // Read through the const list: a write into it would copy the whole list for one record.
    const AnaDataConstList &records = *e.records;
    const _ana_data_info *r = records.at(index).data();
    if (leased && !e.owned.contains(r))
        return detachRecord(e, index).data();
    return const_cast<_ana_data_info *>(r);
}

bool CurrentFileInfo::FirstWaves::operator==(const FirstWaves &o) const
{
    return std::memcmp(this, &o, sizeof(FirstWaves)) == 0;
}

CurrentFileInfo::FirstWaves CurrentFileInfo::firstWavesOf(const _ana_data_info *r)
{
    FirstWaves w;
    std::memcpy(w.pos, r->nFirstWavePos, sizeof w.pos);
    std::memcpy(w.travel, r->nTravelTime, sizeof w.travel);
    return w;
}

void CurrentFileInfo::putFirstWaves(_ana_data_info *r, const FirstWaves &w)
{
    std::memcpy(r->nFirstWavePos, w.pos, sizeof w.pos);
    std::memcpy(r->nTravelTime, w.travel, sizeof w.travel);
}

void CurrentFileInfo::markStale(const Entry &e, int first, int last)
{
    // One inclusive range is widened instead of keeping single rows: after rows 2 and 90, all of 2
    // to 90 are read again. A negative first means all rows, with INT_MAX cut to the list's size
    // later. A first above last means that nothing is stale.
    if (first < 0) {
        first = 0;
        last = INT_MAX;
    }
    if (e.staleFirst > e.staleLast) {
        e.staleFirst = first;
        e.staleLast = last;
    } else {
        e.staleFirst = std::min(e.staleFirst, first);
        e.staleLast = std::max(e.staleLast, last);
    }
}

void CurrentFileInfo::syncFirstWaves(const Entry &e) const
{
    // Meant for the current entry only. Shared records hold the first waves of whichever entry is
    // current, so reading them for another entry would store the wrong values in it.
    const AnaDataConstList &records = *e.records;
    const int n = records.size();
    // A different size means that the array was never filled or that rows came or went; every row
    // is read then.
    if (int(e.firstWaves.size()) != n) {
        e.firstWaves.resize(size_t(n));
        e.staleFirst = 0;
        e.staleLast = n - 1;
    }
    const int last = std::min(e.staleLast, n - 1);
    for (int i = std::max(0, e.staleFirst); i <= last; ++i)
        if (const _ana_data_info *r = records.at(i).data())
            e.firstWaves[size_t(i)] = firstWavesOf(r);
    e.staleFirst = 0;
    e.staleLast = -1;
}

AnaDataPtr CurrentFileInfo::editAnaData(int index)
{
    ensureHistory();
    if (index < 0 || index >= current()->records->size())
        return AnaDataPtr();
    // The returned record may be written until the next undo step or shareRecords. After either it
    // can be shared, and must be asked for again.
    beforeWrite(index, index);
    return detachRecord(*current(), index);
}

AnaDataList CurrentFileInfo::editAnaDataList()
{
    ensureHistory();
    // All rows count as changed, and each record the entry does not own is copied. For a single
    // record editAnaData costs far less.
    beforeWrite(-1, -1);
    Entry *e = current();
    AnaDataList out;
    out.reserve(e->records->size());
    for (int i = 0; i < e->records->size(); ++i)
        out.append(detachRecord(*e, i));
    return out;
}

bool CurrentFileInfo::swapGroups(int i, int j)
{
    ensureHistory();
    const int n = current()->records->size();
    if (i < 0 || j < 0 || i >= n || j >= n)
        return false;
    if (i == j)
        return true;
    // Passing false takes no undo step of its own; inside an outer Edit that asked for one,
    // beforeWrite still takes it.
    Edit edit(this, false);
    beforeWrite(std::min(i, j), std::max(i, j));
    Entry *e = current();
    // Only the pointers change places. Each record brings its nDepthIndex along to its new row.
    e->records->swapItemsAt(i, j);
    if (e->groups->size() == n)
        e->groups->swapItemsAt(i, j);
    return true;
}

void CurrentFileInfo::setFirstWavePos(int direction, int groupIndex, int samplePos)
{
    const AnaDataConstPtr cur = anaData(groupIndex);
    if (cur && direction >= 0 && direction < CHANNEL_COUNT)
        setFirstWave(direction, groupIndex, samplePos, cur->nTravelTime[direction]);
}

void CurrentFileInfo::setFirstWave(int direction, int groupIndex, int samplePos, int travelTime)
{
    if (direction < 0 || direction > 3)
        return;
    const AnaDataConstPtr cur = anaData(groupIndex);
    if (!cur)
        return;
    // For 400 samples the last position is 399, so 450 becomes 399 and -5 becomes 0. A record
    // without samples has last = -1, which the outer max turns into 0.
    const int last = std::min(int(cur->nSampleLen), MAX_SAMPLE_LEN) - 1;
    const int pos = std::max(0, std::min(samplePos, last));
    // A pen stroke writes many unchanged positions: those cost nothing.
    if (cur->nFirstWavePos[direction] == pos && cur->nTravelTime[direction] == travelTime)
        return;
    Edit edit(this, false);
    _ana_data_info *w = firstWavesWritable(groupIndex, recordsLeased());
    w->nFirstWavePos[direction] = pos;
    w->nTravelTime[direction] = travelTime;
}

// The header is the truth for the current entry: the opening road and the dialogs may change
// the dry part after the entry was made.
void CurrentFileInfo::captureHeaderState()
{
    Entry *e = current();
    if (!e || !m_pFileHeader || m_pFileHeader->nFileKind != 0)
        return;
    e->dryStart = m_pFileHeader->fyk.nDryStart;
    e->dryCount = m_pFileHeader->fyk.nDryCount;
}

void CurrentFileInfo::pushUndoState()
{
    Edit edit(this, false);
    m_pending.history = true;
    // Without a history this only makes the first entry and adds no step, so the write that
    // follows could not be undone. deleteGroups and pasteGroups avoid that by calling groupCount
    // before they open their Edit.
    if (m_listHistory.isEmpty()) {
        ensureHistory();
        return;
    }
    captureHeaderState();
    // Entries after the current one are dropped, which ends redo. The current entry is then the
    // last one, and the code below relies on that.
    while (m_listHistory.size() > m_nCurrent + 1)
        m_listHistory.removeLast();
    // A last step that changed nothing is not kept twice.
    if (m_listHistory.size() >= 2 && sameState(m_listHistory.last(), m_listHistory.at(m_listHistory.size() - 2)))
        return;
    while (m_listHistory.size() >= kHistoryLimit)
        m_listHistory.removeFirst();
    // Taken after the removals, which can move entries in memory; for the same reason it is not
    // used after the append below.
    Entry &src = m_listHistory.last();
    // The entry left behind needs its first waves complete now, because later writes may change
    // them inside the shared records.
    syncFirstWaves(src);
    Entry copy;
    // A new id keeps the copy apart from the saved entry, so writing into the copy leaves the
    // saved one intact. The list of pointers is copied, not the records.
    copy.id = m_nNextEntryId++;
    copy.records = QSharedPointer<AnaDataConstList>::create(*src.records);
    copy.firstWaves = src.firstWaves;
    copy.groups = QSharedPointer<WaveGroupList>::create(*src.groups);
    copy.dryStart = src.dryStart;
    copy.dryCount = src.dryCount;
    copy.removedDry = src.removedDry;
    copy.removedMud = src.removedMud;
    // From here on both entries hold the same records: neither may write them in place.
    src.owned.clear();
    m_listHistory.append(copy);
    m_nCurrent = m_listHistory.size() - 1;
}

bool CurrentFileInfo::canUndo() const
{
    return m_nCurrent > 0;
}

bool CurrentFileInfo::canRedo() const
{
    return m_nCurrent >= 0 && m_nCurrent < m_listHistory.size() - 1;
}

void CurrentFileInfo::applyEntryState(const Entry &e)
{
    if (!m_pFileHeader)
        return;
    _fyk_file_header &f = m_pFileHeader->fyk;
    f.nGroupCount = e.records->size();
    // Medium 0 leaves the header's dry fields alone. Otherwise the raw fields and their analysis
    // copies are set together, so that the two agree.
    if (m_pFileHeader->nFileKind == 0 && holeMediumFromHoleMode(f.nHoleMode) != 0) {
        f.nDryStart = e.dryStart;
        f.nDryCount = e.dryCount;
        f.drySetCopy.nDryStart = e.dryStart;
        f.drySetCopy.nDryCount = e.dryCount;
    }
    m_nRemovedDryCount = e.removedDry;
    m_nRemovedMudCount = e.removedMud;
    updateGroupRangesFromHeader();
}

// The group ranges follow the header's dry start and count and the record count, by the same
// rules the opening road uses, so that every record keeps its own medium's parameters.
void CurrentFileInfo::updateGroupRangesFromHeader()
{
    if (!m_pFileHeader || m_pFileHeader->nFileKind != 0)
        return;
    const _fyk_file_header &f = m_pFileHeader->fyk;
    setGroupRanges(holeMediumFromHoleMode(f.nHoleMode), f.nGroupCount, f.nDryStart, f.nDryCount);
}

bool CurrentFileInfo::undo()
{
    if (!m_pFileHeader || !canUndo())
        return false;
    Edit edit(this, false);
    m_pending.history = true;
    // The result says whether the images have to be drawn again. It is false also when there was
    // nothing to undo, and after a step that changed first waves alone.
    return switchEntry(m_nCurrent - 1);
}

bool CurrentFileInfo::redo()
{
    if (!m_pFileHeader || !canRedo())
        return false;
    Edit edit(this, false);
    m_pending.history = true;
    return switchEntry(m_nCurrent + 1);
}

bool CurrentFileInfo::switchEntry(int index)
{
    // The dry range and the first waves of the entry being left must be stored while it is still
    // current. Further down both the header and the shared records take the values of the other
    // entry.
    captureHeaderState();
    const Entry &from = m_listHistory.at(m_nCurrent);
    Entry &to = m_listHistory[index];
    syncFirstWaves(from);
    const _fyk_file_header header = m_pFileHeader->fyk;
    const std::pair<int, int> mud = getMudGroupRange(), dry = getDryGroupRange();
    m_nCurrent = index;
    applyEntryState(to);
    const bool headerChanged = std::memcmp(&header, &m_pFileHeader->fyk, sizeof header) != 0 ||
                               mud != getMudGroupRange() || dry != getDryGroupRange();
    if (headerChanged)
        m_pending.header = true;

    // The records take the first waves of the entry made current. A record both entries hold at
    // one row has those of the entry left; any other may hold those of some third entry.
    const AnaDataConstList &a = *from.records;
    const AnaDataConstList &b = *to.records;
    const bool sameRows = a.size() == b.size();
    // recordsLeased is asked at most once, and only if some record has to be written.
    bool leased = false, leaseAsked = false;
    std::vector<int> firstWaveRows;
    // An entry left was synced as it was left: its array covers its rows.
    Q_ASSERT(to.firstWaves.size() == size_t(b.size()) && to.staleFirst > to.staleLast);
    for (int i = 0; i < b.size() && i < int(to.firstWaves.size()); ++i) {
        const _ana_data_info *rb = b.at(i).data();
        if (!rb)
            continue;
        const FirstWaves &w = to.firstWaves[size_t(i)];
        if (sameRows && a.at(i).data() == rb) {
            if (from.firstWaves[size_t(i)] == w)
                continue;
            // This row is remembered because both entries hold the same address there, and the
            // comparison by address further down would pass over it.
            firstWaveRows.push_back(i);
        } else if (firstWavesOf(rb) == w) {
            continue;
        }
        if (!leaseAsked) {
            leased = recordsLeased();
            leaseAsked = true;
        }
        // While a reader holds a lease, a record this entry does not own is copied before it is
        // written. The copy has another address, but its samples are equal, so it does not count
        // as a sample change below.
        putFirstWaves(leased && !to.owned.contains(rb) ? detachRecord(to, i).data() : const_cast<_ana_data_info *>(rb), w);
    }

    // Entries share every record neither of them wrote: the records that differ are those held
    // at different addresses (both entries stay alive, so an address is never a reused one), or
    // at one address with other first waves.
    const bool pairedGroups = from.groups->size() == a.size() && to.groups->size() == b.size();
    if (!sameRows || from.removedDry != to.removedDry || from.removedMud != to.removedMud ||
        (!pairedGroups && *from.groups != *to.groups)) {
        noteRecords(-1, -1);
        return true;
    }
    // The images are drawn from the samples alone (and the header): a step that changed first
    // waves or travel times leaves them as they are.
    bool samplesChanged = headerChanged;
    int first = -1, last = -1;
    if (!firstWaveRows.empty()) {
        first = firstWaveRows.front();
        last = firstWaveRows.back();
    }
    for (int i = 0; i < a.size(); ++i) {
        const _ana_data_info *ra = a.at(i).data();
        const _ana_data_info *rb = b.at(i).data();
        const bool otherGroup = pairedGroups && from.groups->at(i) != to.groups->at(i);
        if (ra != rb || otherGroup) {
            first = first < 0 ? i : std::min(first, i);
            last = std::max(last, i);
            // A different raw group at the row counts as a sample change. The whole nData array is
            // compared, not only the first nSampleLen samples.
            samplesChanged = samplesChanged || otherGroup || ra->nSampleLen != rb->nSampleLen ||
                             std::memcmp(ra->nData, rb->nData, sizeof ra->nData) != 0;
        }
    }
    if (first >= 0)
        noteRecords(first, last);
    return samplesChanged;
}

// ===================================================================== announcements

CurrentFileInfo::Edit::Edit(bool undoStep)
    : Edit(CurrentFileInfo::instance(), undoStep)
{
}

CurrentFileInfo::Edit::Edit(CurrentFileInfo *model, bool undoStep)
    : m_pModel(model)
{
    m_pModel->beginEdit(undoStep);
}

CurrentFileInfo::Edit::~Edit()
{
    m_pModel->endEdit();
}

void CurrentFileInfo::beginEdit(bool undoStep)
{
    // Only the outermost edit decides on the step; inner operations write into it.
    if (m_nEditDepth++ == 0)
        m_bStepPending = undoStep;
}

void CurrentFileInfo::endEdit()
{
    if (--m_nEditDepth > 0)
        return;
    // A step that was asked for but never used is dropped here, so an edit that wrote no records
    // adds no entry to the history.
    m_bStepPending = false;
    announce();
}

void CurrentFileInfo::beforeWrite(int first, int last)
{
    // The step is taken at the first write and the request cleared, so ten writes in one edit make
    // one undo step. It has to happen before the write, while the records still hold the old
    // state.
    if (m_bStepPending) {
        m_bStepPending = false;
        pushUndoState();
    }
    ensureHistory();
    // A write into the saved entry itself spoils it as the thing to compare with. If a step was
    // pushed just above, the current entry has a new id and the saved one stays intact.
    if (current()->id == m_nCleanId)
        m_bCleanIntact = false;
    markStale(*current(), first, last);
    noteRecords(first, last);
    // A write outside any edit (through editAnaData) is announced once the event loop runs.
    if (m_nEditDepth == 0 && !m_bAnnounceQueued && QCoreApplication::instance()) {
        // The flag lets one queued call serve all writes made until announceQueued lowers it.
        m_bAnnounceQueued = true;
        QMetaObject::invokeMethod(notifier(), "announcePending", Qt::QueuedConnection);
    }
}

void CurrentFileInfo::noteRecords(int first, int last)
{
    // Keeps one inclusive range: changes at rows 3 and 8 are announced as 3 to 8. Once all records
    // are noted, announce ignores the range.
    if (first < 0) {
        m_pending.allRecords = true;
    } else if (m_pending.firstRecord < 0) {
        m_pending.firstRecord = first;
        m_pending.lastRecord = last;
    } else {
        m_pending.firstRecord = std::min(m_pending.firstRecord, first);
        m_pending.lastRecord = std::max(m_pending.lastRecord, last);
    }
}

void CurrentFileInfo::noteImages(int direction)
{
    // -2 stands for no image and -1 for more than one direction. Noting 1 twice leaves 1, and
    // noting 3 after that gives -1.
    if (m_pending.images == -2)
        m_pending.images = direction;
    else if (m_pending.images != direction)
        m_pending.images = -1;
}

void CurrentFileInfo::announceQueued()
{
    m_bAnnounceQueued = false;
    // Inside an open edit nothing is sent; the notes wait for the end of the outermost scope.
    if (m_nEditDepth == 0)
        announce();
}

void CurrentFileInfo::announce()
{
    // The notes are taken out and cleared before the first signal, so a listener that edits the
    // model starts fresh ones and its changes are announced on their own.
    const Pending p = m_pending;
    m_pending = Pending();
    DocumentNotifier *n = notifier();
    if (p.replaced) {
        emit n->documentReplaced();
    } else {
        if (p.header)
            emit n->headerChanged();
        if (p.allRecords)
            emit n->recordsChanged(-1, -1);
        else if (p.firstRecord >= 0)
            emit n->recordsChanged(p.firstRecord, p.lastRecord);
        if (p.images != -2)
            emit n->imagesRebuilt(p.images);
    }
    if (p.history || p.replaced)
        emit n->historyChanged();
    const bool modified = isModified();
    if (modified != m_bAnnouncedModified) {
        // Stored before the signal, so that a listener causing another announcement does not get
        // the same state twice.
        m_bAnnouncedModified = modified;
        emit n->modifiedChanged(modified);
    }
}

// ===================================================================== modified state

bool CurrentFileInfo::sameState(const Entry &a, const Entry &b) const
{
    if (a.records->size() != b.records->size() || *a.groups != *b.groups || a.dryStart != b.dryStart ||
        a.dryCount != b.dryCount)
        return false;
    const Entry *cur = current();
    // Only the current entry can have stale first waves, since an entry is synced when it is left.
    if (&a == cur)
        syncFirstWaves(a);
    if (&b == cur)
        syncFirstWaves(b);
    if (a.firstWaves != b.firstWaves)
        return false;
    // Here the records are compared without their first waves, which were compared through the
    // arrays above. A shared record may hold those of a different entry.
    for (int i = 0; i < a.records->size(); ++i) {
        const _ana_data_info *ra = a.records->at(i).data();
        const _ana_data_info *rb = b.records->at(i).data();
        if (ra != rb && (!ra || !rb || !sameBesideFirstWaves(ra, rb)))
            return false;
    }
    return true;
}

bool CurrentFileInfo::isModified() const
{
    if (m_bHeaderDirty)
        return true;
    const Entry *cur = current();
    if (!cur)
        return false;
    // On the saved entry itself, the document is modified as soon as something was written into
    // it.
    if (cur->id == m_nCleanId)
        return !m_bCleanIntact;
    if (!m_bCleanIntact)
        return true;
    // Undo and redo may lead back to the saved records by another entry, and a snapshot that
    // nothing was written into still holds them.
    for (const Entry &e : m_listHistory)
        if (e.id == m_nCleanId)
            return !sameState(*cur, e);
    // The saved entry is gone, dropped by the history limit or by a new step after an undo. With
    // nothing left to compare, the document counts as modified.
    return true;
}

void CurrentFileInfo::markSaved()
{
    // The scope is opened for what its end does: announce notices that the state has turned and
    // sends modifiedChanged.
    Edit edit(this, false);
    ensureHistory();
    m_nCleanId = current()->id;
    m_bCleanIntact = true;
    m_bHeaderDirty = false;
}

void CurrentFileInfo::markHeaderModified()
{
    if (!m_pFileHeader)
        return;
    Edit edit(this, false);
    m_pending.header = true;
    // Undo and redo do not lower this flag; markSaved and reset do.
    m_bHeaderDirty = true;
}

bool CurrentFileInfo::editFileHeader(const std::function<void(_file_header_info &)> &edit, bool marksModified)
{
    if (!m_pFileHeader || !edit)
        return false;
    Edit scope(this, false);
    // Holding a pointer of its own keeps the header alive even if the function passed in installs
    // another one in the model.
    const FileHeaderPtr header = m_pFileHeader;
    const auto before = std::make_unique<_file_header_info>(*header);
    edit(*header);
    // Only a change of at least one byte counts. Otherwise nothing is noted and the result is
    // false.
    if (std::memcmp(before.get(), header.data(), sizeof(_file_header_info)) == 0)
        return false;
    m_pending.header = true;
    if (marksModified)
        m_bHeaderDirty = true;
    return true;
}

// ===================================================================== clipboard

void CurrentFileInfo::copyGroups(int first, int last)
{
    // A reversed range is refused and leaves the former clipboard in place.
    if (last < first)
        return;
    const AnaDataConstList &list = *anaDataList();
    const WaveGroupList &groups = *waveGroupList();
    if (list.isEmpty())
        return;
    // Both ends are brought into the list: with 10 records, 8 to 20 copies 8 and 9.
    first = std::max(0, std::min(first, int(list.size()) - 1));
    last = std::max(0, std::min(last, int(list.size()) - 1));
    m_listClipboard.clear();
    m_listClipboardGroups.clear();
    const int base = list.at(first)->nDepthIndex;
    for (int i = first; i <= last; ++i) {
        AnaDataPtr copy(new _ana_data_info);
        std::memcpy(copy.data(), list.at(i).data(), sizeof(_ana_data_info));
        // Depth indexes are stored relative to the first copied record, so 50, 51 and 53 become 0,
        // 1 and 3. pasteGroups adds the index of the new place.
        copy->nDepthIndex -= base;
        m_listClipboard.append(copy);
        if (groups.size() == list.size())
            m_listClipboardGroups.append(groups.at(i));
    }
}

bool CurrentFileInfo::deleteGroups(int a, int b)
{
    const int first = std::min(a, b), last = std::max(a, b);
    if (!m_pFileHeader)
        return false;
    const int size = groupCount();
    if (first < 0 || last >= size)
        return false;
    Edit edit(this, true);
    beforeWrite(-1, -1);
    m_pending.header = true;
    Entry *e = current();
    AnaDataConstList &list = *e->records;
    const int count = last - first + 1;
    const bool paired = e->groups->size() == list.size();

    // The first record after the block takes the block's first depth index.
    const int shift = last + 1 < list.size() ? list.at(first)->nDepthIndex - list.at(last + 1)->nDepthIndex : 0;
    // Goes backwards so that the rows still to be removed keep their numbers. The address leaves
    // owned as well, or a later record allocated at the same address could pass as owned.
    for (int i = last; i >= first; --i) {
        e->owned.remove(list.at(i).data());
        list.removeAt(i);
        if (paired)
            e->groups->removeAt(i);
    }
    // The shift was read before the removal. With depth indexes 10 to 14 and rows 1 to 2 deleted,
    // it is 11 - 13 = -2, and the remaining 13 and 14 become 11 and 12.
    for (int i = first; i < list.size() && shift != 0; ++i)
        detachRecord(*e, i)->nDepthIndex += shift;

    // Keep the dry part in step with the records that remain.
    const int dryEnd = e->dryStart + e->dryCount;   // exclusive
    // The overlap of the block with the dry part. For dry rows 10 to 29 and rows 5 to 14 deleted,
    // removedDry and removedBefore are both 5, so the dry part becomes 15 rows from row 5.
    const int removedDry = std::max(0, std::min(last + 1, dryEnd) - std::max(first, e->dryStart));
    const int removedBefore = std::max(0, std::min(last + 1, e->dryStart) - first);
    if (e->dryCount > 0 || e->dryStart > 0) {
        e->dryStart -= removedBefore;
        e->dryCount -= removedDry;
    }
    e->removedDry = removedDry;
    e->removedMud = count - removedDry;
    applyEntryState(*e);
    return true;
}

void CurrentFileInfo::pasteGroups(int position)
{
    if (!m_pFileHeader || m_listClipboard.isEmpty())
        return;
    // A paste refused for its position takes no undo step.
    if (position < 0 || position > groupCount())
        return;
    Edit edit(this, true);
    beforeWrite(-1, -1);
    m_pending.header = true;
    Entry *e = current();
    AnaDataConstList &list = *e->records;
    const int size = list.size();
    // Groups stay only if both the entry and the clipboard have one for each record. A partly
    // filled list could no longer be matched by row, so it is emptied instead.
    const bool paired = e->groups->size() == size && m_listClipboardGroups.size() == m_listClipboard.size();
    if (!paired && !e->groups->isEmpty()) {
        qWarning("CurrentFileInfo::pasteGroups: raw groups cannot be kept paired; dropped");
        e->groups->clear();
    }

    // Depth step of the list around the insertion, 1 when it cannot be told.
    auto stepAt = [&](int i) {
        if (i >= 1 && i < size) {
            const int s = list.at(i)->nDepthIndex - list.at(i - 1)->nDepthIndex;
            if (s > 0)
                return s;
        }
        return 0;
    };
    // Tries the gap at the insertion, then the one after it, then the one before. The second
    // serves a paste at row 0, the third a paste at the end.
    int step = stepAt(position);
    if (step == 0)
        step = stepAt(position + 1);
    if (step == 0)
        step = stepAt(position - 1);
    if (step == 0)
        step = 1;
    // The first pasted record takes the index of the one it displaces. At the end it continues one
    // step after the last record, and an empty list starts at 0.
    int c = 0;
    if (position < size)
        c = list.at(position)->nDepthIndex;
    else if (size > 0)
        c = list.at(size - 1)->nDepthIndex + step;

    const int span = m_listClipboard.last()->nDepthIndex;
    for (int k = 0; k < m_listClipboard.size(); ++k) {
        // Pastes a fresh copy of each record, so the clipboard can be pasted again and later edits
        // do not reach it.
        AnaDataPtr copy(new _ana_data_info);
        std::memcpy(copy.data(), m_listClipboard.at(k).data(), sizeof(_ana_data_info));
        copy->nDepthIndex = c + m_listClipboard.at(k)->nDepthIndex;
        list.insert(position + k, copy);
        e->owned.insert(copy.data());
        if (paired)
            e->groups->insert(position + k, m_listClipboardGroups.at(k));
    }
    const int inserted = m_listClipboard.size();
    // For indexes 10, 12, 14 and a clipboard of 0 and 2 pasted at row 1, step is 2 and the new
    // records get 12 and 14. The shift is 2 + 2 = 4, which moves the old 12 and 14 to 16 and 18.
    const int shift = span + step;
    for (int i = position + inserted; i < list.size(); ++i)
        detachRecord(*e, i)->nDepthIndex += shift;

    // Records pasted into the dry part (or at either end of a dry-only hole) are dry; pasted
    // above the dry part they push it down.
    const int medium = holeMediumFromHoleMode(m_pFileHeader->fyk.nHoleMode);
    if (medium != 0) {
        // With dry rows 10 to 29 and three records pasted, row 9 moves the start to 13 and row 10
        // raises the count to 23. Row 30 changes neither, unless the medium is 1.
        const int dryEnd = e->dryStart + e->dryCount;
        if (position < e->dryStart)
            e->dryStart += inserted;
        else if (position < dryEnd || (medium == 1 && position == dryEnd))
            e->dryCount += inserted;
    }
    e->removedDry = 0;
    e->removedMud = 0;
    applyEntryState(*e);
}

int CurrentFileInfo::groupIndexAtDepth(double depthMetres, bool fromTop)
{
    if (!m_pFileHeader)
        return 0;
    const AnaDataConstList &list = *anaDataList();
    // An empty list gives -1, while a document without a header gives 0, so a caller has to test
    // for -1 before using the index.
    if (list.isEmpty())
        return -1;
    const double spacing = m_pFileHeader->fyk.fEncoderSpacing;
    const int base = list.at(0)->nDepthIndex;
    const double target = depthMetres * 1000.0;
    const int n = list.size();
    // From the top it is the first row at or below the target, otherwise the last row at or above
    // it, with 1 mm to spare. For spacing 1, indexes 0, 10, 20 and a depth of 0.015 m, the results
    // are row 2 and row 1. A target past the end gives the last row either way.
    if (fromTop) {
        for (int i = 0; i < n; ++i)
            if ((list.at(i)->nDepthIndex - base) * spacing >= target)
                return i;
        return n - 1;
    }
    for (int i = n - 1; i >= 0; --i)
        if (target + 1 >= (list.at(i)->nDepthIndex - base) * spacing)
            return i;
    return 0;
}

// ===================================================================== texts and names

QString fromGb18030(const char *text, int maxLen)
{
    if (!text)
        return QString();
    QTextCodec *codec = Gb18030::codec();
    if (!codec)
        return QString();
    // Stops at the first zero byte or after maxLen bytes, so a full field without a terminator is
    // read correctly. A maxLen of 0 or less gives an empty text.
    const int len = maxLen > 0 ? int(qstrnlen(text, uint(maxLen))) : 0;
    return codec->toUnicode(text, len);
}

std::string toGb18030(const char *utf8)
{
    QTextCodec *codec = Gb18030::codec();
    if (!codec || !utf8)
        return std::string();
    const QByteArray bytes = codec->fromUnicode(QString::fromUtf8(utf8));
    return std::string(bytes.constData(), size_t(bytes.size()));
}

namespace {
template <std::size_t N>
void setDefaultText(char (&field)[N], const std::string &text)
{
    Gb18030::copyField(QByteArray(text.data(), int(text.size())), field);
}
}

// These setters change the default header alone. The open document keeps its texts, and a file
// installed later takes the new one if the field is locked.
void setDefaultTestUnit(const std::string &t) { setDefaultText(g_pDefaultFileHeader->fyk.szUnit, t); }
void setDefaultTestPerson(const std::string &t) { setDefaultText(g_pDefaultFileHeader->fyk.szName, t); }
// Takes its own road because the date fields and the flag that tells whether they are known must
// follow the text.
void setDefaultTestDate(const std::string &t) { setDefaultTestDateText(QByteArray(t.data(), int(t.size()))); }
void setDefaultReportTitle(const std::string &t) { setDefaultText(g_pDefaultFileHeader->fyk.szTitle, t); }
void setDefaultTestMethod(const std::string &t) { setDefaultText(g_pDefaultFileHeader->fyk.szTestMethod, t); }
void setDefaultDeviceType(const std::string &t) { setDefaultText(g_pDefaultFileHeader->fyk.szDeviceType, t); }

bool setDefaultTableParams(const _fyk_file_header &src)
{
    _fyk_file_header &d = g_pDefaultFileHeader->fyk;
    bool changed = false;
    // Each field is compared before it is written, so the result tells the caller whether anything
    // differed at all.
    auto take = [&changed](auto &dst, const auto &value) {
        if (!(dst == value)) {
            dst = value;
            changed = true;
        }
    };
    take(d.fDiameterTolerance, src.fDiameterTolerance);
    take(d.fVerticalityTolerance, src.fVerticalityTolerance);
    take(d.nTableDepthRange, src.nTableDepthRange);
    take(d.nTableDataKind, src.nTableDataKind);
    take(d.nTableOutputMode, src.nTableOutputMode);
    take(d.fTableInterval, src.fTableInterval);
    return changed;
}

void setProjectName(FileHeaderPtr &header, const QString &name)
{
    if (!header)
        return;
    // For kind 0 the name goes into both the raw field and its analysis copy, so that the two
    // agree. Nothing is announced or marked as modified here; that is left to the caller.
    if (header->nFileKind == 0) {
        Gb18030::encodeField(name, header->fyk.szProject);
        Gb18030::encodeField(name, header->fyk.szProjectCopy);
    } else if (header->nFileKind == 1) {
        Gb18030::encodeField(name, header->cz.szProject);
    }
}

void setHoleNumber(FileHeaderPtr &header, const QString &number)
{
    if (!header)
        return;
    if (header->nFileKind == 0) {
        Gb18030::encodeField(number, header->fyk.szNumber);
        Gb18030::encodeField(number, header->fyk.szNumberCopy);
    } else if (header->nFileKind == 1) {
        Gb18030::encodeField(number, header->cz.szNumber);
    }
}

QString getProjectName(FileHeaderPtr header)
{
    if (!header)
        return QString();
    if (header->nFileKind == 0)
        return Gb18030::decodeField(header->fyk.szProject);
    if (header->nFileKind == 1)
        return Gb18030::decodeField(header->cz.szProject);
    return QString();
}

QString getHoleNumber(FileHeaderPtr header)
{
    if (!header)
        return QString();
    if (header->nFileKind == 0)
        return Gb18030::decodeField(header->fyk.szNumber);
    if (header->nFileKind == 1)
        return Gb18030::decodeField(header->cz.szNumber);
    return QString();
}

QString getFileSuffix(FileHeaderPtr header)
{
    if (header && header->nFileKind == 0)
        return QStringLiteral(".fyk");
    if (header && header->nFileKind == 1)
        return QStringLiteral(".tcz");
    return QString();
}

QString getInfoPicImagePath(FileHeaderPtr header)
{
    // Project A/B with hole 7 gives A_B_7_infopic.jpg in the cache folder. All three texts go into
    // one call of arg, so a percent marker inside a name is not replaced in its turn.
    return QStringLiteral("%1%2_%3_infopic.jpg")
        .arg(cacheDir(), sanitisedName(getProjectName(header)), sanitisedName(getHoleNumber(header)));
}
