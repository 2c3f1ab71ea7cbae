#include "SysConfig.h"

#include "platform/AtomicFile.h"
#include "platform/DataDirs.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QTextStream>
#include <QtGlobal>

#include <algorithm>

namespace {

struct ItemInfo {
    const char *key;
    const char *comment;
    uint8_t defaultValue; // unused for key 0
};

// Key order of the file; key k > 0 is ReportOptions byte k - 1.
const ItemInfo kItems[SYS_CONFIG_ITEM_COUNT] = {
    {"strLastOpenFilePath", "上一次打开文件路径", 0},
    {"bHeader", "表头", 1},
    {"bFooter", "表尾", 1},
    {"bGray", "影像图", 1},
    {"bLine", "剖面线", 0},
    {"nLineWidth", "线宽", 3},
    {"bHGrid", "水平网络", 1},
    {"bVGrid", "垂直网络", 1},
    {"bResult", "结果", 1},
    {"bDMax", "最大孔径", 1},
    {"bDMin", "最小孔径", 1},
    {"bDAvg", "平均孔径", 1},
    {"bDRMax", "最大垂直度", 1},
    {"bVGridSub", "垂直子网格", 1},
    {"bCzDepth", "沉渣厚度", 1},
    {"bPYLines", "偏移曲线", 1},
    {"bReportLanguage", "报告语言", 0},
    {"bQuality", "质量评价", 1},
    {"bPXYCenterLines", "XY中心线", 1},
    {"bPnt3D", "3D柱状图", 0},
    {"bOffsetMax", "通道最大偏移", 0},
    {"nDepthDecimalPlaces", "孔深精确位数", 0},
    {"nVerticalityDecimalPlaces", "垂直度精确位数", 0},
};

const char *const kDeclarationData = "version=\"1.0\" encoding=\"utf-8\"";

QStringList makeKeyList()
{
    QStringList keys;
    for (const ItemInfo &item : kItems)
        keys << QString::fromLatin1(item.key);
    return keys;
}

QString desktopDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

QString itemValue(int key)
{
    if (key == 0)
        return strLastOpenFilePath;
    return QString::number(ReportOptions.bytes()[key - 1]);
}

// Stores the text of an item's element into its global. Numbers outside a byte are clamped.
void applyItemText(int key, const QString &text)
{
    if (key == 0) {
        strLastOpenFilePath = text;
        return;
    }
    const int value = text.trimmed().toInt(); // not a number: 0
    ReportOptions.bytes()[key - 1] = uint8_t(std::clamp(value, 0, 255));
}

// The document with the declaration and an empty root element.
void makeEmptyDocument(QDomDocument &doc, const QString &rootName)
{
    doc = QDomDocument();
    doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"), QLatin1String(kDeclarationData)));
    doc.appendChild(doc.createElement(rootName));
}

// Writes doc to path as UTF-8, atomically. The caller holds the mutex.
bool writeDocument(QDomDocument &doc, const QString &path)
{
    // The declaration is always the canonical one: a parsed declaration comes back with
    // single quotes, and a file edited by hand may have none at all.
    QDomNode first = doc.firstChild();
    if (first.isProcessingInstruction() && first.nodeName() == QLatin1String("xml"))
        first.toProcessingInstruction().setData(QLatin1String(kDeclarationData));
    else
        doc.insertBefore(doc.createProcessingInstruction(QStringLiteral("xml"), QLatin1String(kDeclarationData)),
                         first);
    platform::AtomicFile file(path);
    if (!file.open()) {
        qWarning("saveXml: cannot open %s: %s", qUtf8Printable(path), qUtf8Printable(file.errorString()));
        return false;
    }
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    // The declaration says utf-8, so the document is written in that encoding.
    doc.save(stream, 4, QDomNode::EncodingFromDocument);
    stream.flush();
    // The stream's last bytes reach the file only in its flush; the commit then checks every
    // write, the sync and the rename.
    if (stream.status() != QTextStream::Ok || !file.commit()) {
        qWarning("saveXml: cannot write %s: %s", qUtf8Printable(path), qUtf8Printable(file.errorString()));
        return false;
    }
    return true;
}

// Writes the current value of item key into the "sysconfig" element.
void writeItem(QDomDocument &doc, QDomElement &sysconfig, int key)
{
    const QString name = g_listSysConfigKeys.at(key);
    const QString value = itemValue(key);
    QDomElement element = sysconfig.firstChildElement(name);
    if (element.isNull()) {
        sysconfig.appendChild(doc.createComment(QString::fromUtf8(kItems[key].comment)));
        element = doc.createElement(name);
        element.appendChild(doc.createTextNode(value));
        sysconfig.appendChild(element);
        return;
    }
    QDomNode first = element.firstChild();
    QDomText text = first.toText();
    if (text.isNull()) {
        // No text (or something else) inside: the element gets exactly the value.
        while (!element.firstChild().isNull())
            element.removeChild(element.firstChild());
        text = doc.createTextNode(value);
        element.appendChild(text);
    } else {
        text.setData(value);
    }
    if (key == 0)
        qDebug("上一次打开文件路径: newText.isNull() ... %d, %s", int(text.isNull()),
               text.nodeName().toLocal8Bit().constData());
}

// Replaces the file (and the document) by a fresh one holding every current value.
bool rebuildSysConfig(const QString &path)
{
    makeEmptyDocument(g_domSysConfig, QLatin1String(SYS_CONFIG_ROOT));
    QDomElement root = g_domSysConfig.documentElement();
    QDomElement sysconfig = g_domSysConfig.createElement(g_strSysConfigNode);
    root.appendChild(sysconfig);
    for (int key = 0; key < SYS_CONFIG_ITEM_COUNT; ++key)
        writeItem(g_domSysConfig, sysconfig, key);
    return saveXml(g_mutexSysConfig, g_domSysConfig, path);
}

}

QString strLastOpenFilePath = desktopDir();
_report_options ReportOptions = {};
const QStringList g_listSysConfigKeys = makeKeyList();
const QString g_strSysConfigNode = QStringLiteral("sysconfig");
QString g_strSysConfigPath;
QDomDocument g_domSysConfig;
QMutex g_mutexSysConfig;
QString g_strReportTemplate = QStringLiteral("report.dotm");

QString sysConfigComment(int key)
{
    if (key < 0 || key >= SYS_CONFIG_ITEM_COUNT)
        return QString();
    return QString::fromUtf8(kItems[key].comment);
}

uint8_t defaultReportOption(int index)
{
    if (index < 0 || index >= REPORT_OPTION_COUNT)
        return 0;
    return kItems[index + 1].defaultValue;
}

QString sysConfigFilePath()
{
    return etcDir() + QLatin1String(SYS_CONFIG_FILE_NAME);
}

bool createXml(QMutex &mutex, QDomDocument &doc, const QString &strFileName, const QString &strRootNodeName)
{
    QMutexLocker lock(&mutex);
    qDebug("createXml: strFileName, strRootNodeName ... %s, %s\r\n", strFileName.toLocal8Bit().constData(),
           strRootNodeName.toLocal8Bit().constData());
    if (QFile::exists(strFileName))
        return true;
    makeEmptyDocument(doc, strRootNodeName);
    return writeDocument(doc, strFileName);
}

bool loadXml(QMutex &mutex, QDomDocument &doc, const QString &path)
{
    QMutexLocker lock(&mutex);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("loadXml: cannot open %s: %s", qUtf8Printable(path), qUtf8Printable(file.errorString()));
        doc = QDomDocument();
        return false;
    }
    QString error;
    int line = 0;
    int column = 0;
    if (!doc.setContent(&file, true, &error, &line, &column)) {
        qWarning("loadXml: %s is not valid XML (line %d, column %d: %s)", qUtf8Printable(path), line, column,
                 qUtf8Printable(error));
        doc = QDomDocument();
        return false;
    }
    return true;
}

bool saveXml(QMutex &mutex, QDomDocument &doc, const QString &path)
{
    QMutexLocker lock(&mutex);
    return writeDocument(doc, path);
}

void setDefaultSysConfig()
{
    strLastOpenFilePath = desktopDir();
    for (int i = 0; i < REPORT_OPTION_COUNT; ++i)
        ReportOptions.bytes()[i] = defaultReportOption(i);
}

bool readSysConfig()
{
    if (!loadXml(g_mutexSysConfig, g_domSysConfig, g_strSysConfigPath))
        return false;
    const QDomElement sysconfig = g_domSysConfig.documentElement().firstChildElement();
    for (int key = 0; key < SYS_CONFIG_ITEM_COUNT; ++key)
        applyItemText(key, sysconfig.firstChildElement(g_listSysConfigKeys.at(key)).text());
    return true;
}

bool createSysConfig(const QString &path, const QString &rootName)
{
    // The defaults first, so that they hold even when the file cannot be written.
    setDefaultSysConfig();
    if (!createXml(g_mutexSysConfig, g_domSysConfig, path, rootName))
        return false;
    QDomElement root = g_domSysConfig.documentElement();
    if (root.isNull()) {
        qWarning("createSysConfig: %s has no root element", qUtf8Printable(path));
        return false;
    }
    root.appendChild(g_domSysConfig.createElement(g_strSysConfigNode));
    if (!saveXml(g_mutexSysConfig, g_domSysConfig, path))
        return false;
    return saveSysConfig(SYS_CONFIG_ALL_ITEMS);
}

bool loadSysConfig(const QString &path)
{
    g_strSysConfigPath = path;
    if (!QFile::exists(path))
        return createSysConfig(path, QLatin1String(SYS_CONFIG_ROOT));

    if (!loadXml(g_mutexSysConfig, g_domSysConfig, path)) {
        // Unreadable: the defaults hold, and the file is written anew so that later saves keep.
        qWarning("loadSysConfig: %s cannot be read, it is rebuilt with the defaults", qUtf8Printable(path));
        setDefaultSysConfig();
        return rebuildSysConfig(path);
    }

    QDomElement root = g_domSysConfig.documentElement();
    const QDomElement element = root.firstChildElement();
    qDebug("第一个子节点 element.tagName() ... %s", element.tagName().toLocal8Bit().constData());
    if (element.isNull() || element.tagName() != g_strSysConfigNode) {
        while (!root.firstChild().isNull())
            root.removeChild(root.firstChild());
        return createSysConfig(path, QLatin1String(SYS_CONFIG_ROOT));
    }

    bool allPresent = true;
    for (const QString &key : g_listSysConfigKeys) {
        if (element.firstChildElement(key).isNull()) {
            allPresent = false;
            break;
        }
    }
    qDebug("flag ... %d", int(allPresent));
    if (allPresent)
        return readSysConfig();

    // Some items are missing (a file from an older version, or edited by hand): the stored
    // items keep their values, only the missing ones take their defaults.
    setDefaultSysConfig();
    for (int key = 0; key < SYS_CONFIG_ITEM_COUNT; ++key) {
        const QDomElement item = element.firstChildElement(g_listSysConfigKeys.at(key));
        if (!item.isNull())
            applyItemText(key, item.text());
        else
            qWarning("loadSysConfig: item %s is missing, it takes its default", kItems[key].key);
    }
    return saveSysConfig(SYS_CONFIG_ALL_ITEMS);
}

bool saveSysConfig(unsigned int item)
{
    const unsigned int low = item & 0xFFFFu;
    qDebug("保存系统配置 ... %d", int(int16_t(uint16_t(low))));

    if (g_strSysConfigPath.isEmpty()) {
        qWarning("saveSysConfig: no configuration file has been loaded");
        return false;
    }
    if (!loadXml(g_mutexSysConfig, g_domSysConfig, g_strSysConfigPath)) {
        // The file went missing or was damaged since it was loaded: write it anew with every
        // current value rather than lose what the user just chose.
        qWarning("saveSysConfig: %s cannot be read, it is rebuilt", qUtf8Printable(g_strSysConfigPath));
        return rebuildSysConfig(g_strSysConfigPath);
    }
    QDomElement sysconfig = g_domSysConfig.documentElement().firstChildElement(g_strSysConfigNode);
    if (sysconfig.isNull()) {
        qWarning("saveSysConfig: %s has no %s element, nothing is saved", qUtf8Printable(g_strSysConfigPath),
                 qUtf8Printable(g_strSysConfigNode));
        return false;
    }
    const bool all = low == SYS_CONFIG_ALL_ITEMS;
    qDebug("flag ... %d", int(all));
    if (all) {
        for (int key = 0; key < SYS_CONFIG_ITEM_COUNT; ++key)
            writeItem(g_domSysConfig, sysconfig, key);
    } else if (low < unsigned(SYS_CONFIG_ITEM_COUNT)) {
        writeItem(g_domSysConfig, sysconfig, int(low));
    }
    return saveXml(g_mutexSysConfig, g_domSysConfig, g_strSysConfigPath);
}
