#pragma once
// The display and report items kept in param_config.xml (in "etc/" under the data directory):
// the last opened folder and the 22 report option bytes. The values live in process-wide
// globals that views and reports read without locking; g_mutexSysConfig guards the file.

#include "FykRecords.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class QDomDocument;
class QMutex;

#pragma pack(push, 1)
// The 22 report option bytes, in file order (key k of the file is byte k - 1). A file header
// carries a copy of the block in the same order (reportOptions at header offset 5552).
struct _report_options {
    uint8_t bHeader;                    // print the page header
    uint8_t bFooter;                    // print the page footer
    uint8_t bGray;                      // print the section image
    uint8_t bLine;                      // print the section lines
    uint8_t nLineWidth;                 // width of the section lines
    uint8_t bHGrid;                     // horizontal grid lines
    uint8_t bVGrid;                     // vertical grid lines
    uint8_t bResult;                    // print the calculation result
    uint8_t bDMax;                      // result item largest diameter
    uint8_t bDMin;                      // result item smallest diameter
    uint8_t bDAvg;                      // result item average diameter
    uint8_t bDRMax;                     // result item verticality
    uint8_t bVGridSub;                  // vertical sub-grid lines
    uint8_t bCzDepth;                   // result item sediment thickness
    uint8_t bPYLines;                   // print the offset curves
    uint8_t bReportLanguage;            // 0 Chinese, 1 English
    uint8_t bQuality;                   // print the quality evaluation
    uint8_t bPXYCenterLines;            // print the X-Y centre offset curve
    uint8_t bPnt3D;                     // print the 3D column picture
    uint8_t bOffsetMax;                 // result item largest section offset
    uint8_t nDepthDecimalPlaces;        // 0: 2 decimals, otherwise 3
    uint8_t nVerticalityDecimalPlaces;  // 0: 2 decimals, otherwise 3

    uint8_t *bytes() { return reinterpret_cast<uint8_t *>(this); }
    const uint8_t *bytes() const { return reinterpret_cast<const uint8_t *>(this); }
};
#pragma pack(pop)
static_assert(sizeof(_report_options) == REPORT_OPTION_COUNT, "report options are 22 bytes");

constexpr int SYS_CONFIG_ITEM_COUNT = REPORT_OPTION_COUNT + 1; // the path, then the 22 bytes
constexpr unsigned SYS_CONFIG_ALL_ITEMS = 0xFFFF;              // item value for "every item"
constexpr const char *SYS_CONFIG_FILE_NAME = "param_config.xml";
constexpr const char *SYS_CONFIG_ROOT = "config";

extern QString strLastOpenFilePath;        // key 0: the last opened folder
extern _report_options ReportOptions;      // keys 1 to 22
extern const QStringList g_listSysConfigKeys; // the 23 element names in key order
extern const QString g_strSysConfigNode;   // "sysconfig"
extern QString g_strSysConfigPath;         // the path given to loadSysConfig
extern QDomDocument g_domSysConfig;        // the document of the file
extern QMutex g_mutexSysConfig;            // held by every file operation on the document
extern QString g_strReportTemplate;        // "report.dotm"

// The label written as a comment before the element of key k ("" outside 0..22).
QString sysConfigComment(int key);
// The default of report option byte index (0..21).
uint8_t defaultReportOption(int index);
// etcDir() + "param_config.xml".
QString sysConfigFilePath();

// Keeps the path, loads the file (creating it when missing, repairing it when an item is
// missing, its layout is wrong or it cannot be read) and fills the globals. Items present in
// the file keep their values; missing ones get their defaults. False when the file could not
// be read or written back; the globals hold usable values in every case.
bool loadSysConfig(const QString &path);
// Writes the current value of one item (low 16 bits 0..22) or of all items (0xFFFF; callers
// pass -1) into the document and saves the file; other values save the document unchanged.
// False when nothing could be saved.
bool saveSysConfig(unsigned int item);
// Loads the file and sets all 23 globals from it.
bool readSysConfig();
// Sets strLastOpenFilePath to the desktop directory and ReportOptions to the defaults.
void setDefaultSysConfig();
// Applies the defaults, creates the file (createXml; an existing file keeps its root), adds an
// empty "sysconfig" element to the root and saves all items.
bool createSysConfig(const QString &path, const QString &rootName);

// Under mutex: when the file does not exist, makes doc a new document with the declaration and
// an empty root element and writes it; an existing file is left as it is (true).
bool createXml(QMutex &mutex, QDomDocument &doc, const QString &strFileName, const QString &strRootNodeName);
// Under mutex: parses the file into doc; false when it cannot be opened or parsed.
bool loadXml(QMutex &mutex, QDomDocument &doc, const QString &path);
// Under mutex: writes doc as UTF-8 with 4-space indentation, replacing the file only once the
// whole text is written; false on any failure (the old file is then untouched).
bool saveXml(QMutex &mutex, QDomDocument &doc, const QString &path);
