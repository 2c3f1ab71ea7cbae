#include "app/AppStart.h"

#include "app/MainWindow.h"
#include "core/ConfigIni.h"
#include "core/CurrentFileInfo.h"
#include "core/FykGlobals.h"
#include "core/SysConfig.h"
#include "platform/DesktopOpener.h"
#include "platform/FileSizeSignal.h"
#include "platform/MemoryReuse.h"
#include "platform/DataDirs.h"
#include "platform/ui/FontSetup.h"
#include "platform/ui/SingleInstance.h"
#include "widgets/ModalSeam.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QScreen>
#include <QTextCodec>
#include <QTranslator>
#include <algorithm>

void fykInitResources()
{
    Q_INIT_RESOURCE(fyk);
}

QTranslator &appTranslator()
{
    static QTranslator s_translator;
    return s_translator;
}

QString catalogueFor(const QString &lang)
{
    if (lang == QLatin1String(ConfigKey::LANG_ZH))
        return QStringLiteral(":/Resources/translations/lan_chs.qm");
    if (lang == QLatin1String(ConfigKey::LANG_EN))
        return QStringLiteral(":/Resources/translations/lan_en.qm");
    return QString();
}

QTranslator &qtTranslator()
{
    static QTranslator s_translator;
    return s_translator;
}

QString qtCatalogueFor(const QString &lang)
{
    if (lang == QLatin1String(ConfigKey::LANG_ZH))
        return QLibraryInfo::location(QLibraryInfo::TranslationsPath) + QLatin1String("/qtbase_zh_CN.qm");
    return QString();
}

void switchTranslator(const QString &lang)
{
    static bool s_qtInstalled = false;
    QTranslator &translator = appTranslator();
    QCoreApplication::removeTranslator(&translator);
    QCoreApplication::removeTranslator(&qtTranslator());
    const QString catalogue = catalogueFor(lang);
    if (!catalogue.isEmpty()) {
        translator.load(catalogue); // a missing catalogue leaves the source texts
        const QString qtCatalogue = qtCatalogueFor(lang);
        s_qtInstalled = !qtCatalogue.isEmpty() && qtTranslator().load(qtCatalogue);
        if (!qtCatalogue.isEmpty() && !s_qtInstalled)
            qWarning("switchTranslator: Qt's catalogue %s cannot be loaded; its dialogs stay in English",
                     qUtf8Printable(qtCatalogue));
    }
    // Ours goes in last, so that it is asked first.
    if (s_qtInstalled)
        QCoreApplication::installTranslator(&qtTranslator());
    QCoreApplication::installTranslator(&translator);
    // Every reader of the language in this run (the Word report's template among them) takes
    // the one the texts speak, whatever config.ini holds or another instance stores there.
    if (!catalogue.isEmpty())
        holdForThisRun(QLatin1String(ConfigKey::GROUP_SETTING), QLatin1String(ConfigKey::LANG), lang);
}

double computeScreenScale(int width, int height, double dpi)
{
    if (height <= 1080 && width <= 1920)
        return 1.0;
    const double sx = width / 1920.0;
    const double sy = height / 1080.0;
    const double d = dpi / 96.0;
    return (std::min({sx, sy, d}) + std::max({sx, sy, d})) * 0.5;
}

QString startPathFromArgs(int argc, char *argv[])
{
    if (argc != 2 || !argv || !argv[1])
        return QString();
#ifdef Q_OS_UNIX
    return QString::fromUtf8(argv[1]); // Linux file names are UTF-8 whatever the locale says
#else
    return QFile::decodeName(argv[1]);
#endif
}

bool applyStyleSheet(QApplication &app, double factor)
{
    QFile file(QStringLiteral(":/Resources/qss/default.qss"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    app.setStyleSheet(scaleStyleSheet(QString::fromUtf8(bytes), float(factor)));
    return true;
}

void applyApplicationFont(QApplication &app)
{
    installFontSubstitutions();
    QFont font = app.font();
    font.setPixelSize(scaled(13, false));
    font.setFamily(QStringLiteral("微软雅黑"));
    font.setWeight(QFont::Normal);
    QApplication::setFont(font);
}

int runApplication(int argc, char *argv[])
{
    // A save or log write past the file-size limit fails and is reported; it never ends the program.
    platform::ignoreFileSizeSignal();
    // Each open reuses the memory the previous recording let go instead of faulting it in anew.
    platform::keepFreedMemory(platform::kKeptFreedMemory);
    const QString startPath = startPathFromArgs(argc, argv);
    QApplication app(argc, argv);
    fykInitResources();
    // Outputs are handed to the desktop without copying the program (and its recording).
    platform::DesktopOpener::install();
    if (qEnvironmentVariableIsSet("FYK_AUTO_ANSWER_DIALOGS")) {
        Modal::setHandler(&Modal::autoAnswer);
        Modal::setMenuHandler(&Modal::autoAnswerMenu);
    }

    // The model singleton, and its reading of config.ini, exists before any window.
    CurrentFileInfo::instance();

    const QString lang = readConfig(QLatin1String(ConfigKey::GROUP_SETTING), QLatin1String(ConfigKey::LANG),
                                    QLatin1String(ConfigKey::DEFAULT_LANG))
                             .toString();
    switchTranslator(lang);

    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));

    // The guard comes before any directory or log file is made, and after the translator,
    // so that its box speaks the chosen language.
    SingleInstanceGuard guard;
    if (!guard.tryAcquire()) {
        installFontSubstitutions();
        Modal::message(nullptr, QMessageBox::Information, QObject::tr("警告"),
                       QObject::tr("已经有一个实例正在运行!"), QMessageBox::Ok);
        return 0;
    }

    createDataDirs();
    loadSysConfig(etcDir() + QLatin1String(SYS_CONFIG_FILE_NAME));

    double factor = 1.0;
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect geometry = screen->geometry();
        factor = computeScreenScale(geometry.width(), geometry.height(), screen->logicalDotsPerInch());
    }
    setScreenScaleFactor(factor);

    applyStyleSheet(app, factor);
    applyApplicationFont(app);

    MainWindow window(startPath);
    window.show();
    return app.exec();
}
