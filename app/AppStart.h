#pragma once
// The start-up steps of the program, each callable on its own (main runs them in order).

#include <QString>

class QApplication;
class QTranslator;

// Registers the built-in resource tree (style sheet, catalogue, icons) of the static library.
void fykInitResources();

// The process-wide translator: main loads and installs it, the language switch reloads it.
QTranslator &appTranslator();
// The catalogue for a "lang" value: lan_en.qm for "en_US", lan_chs.qm for "zh_CN", else empty.
QString catalogueFor(const QString &lang);
// Qt's own translator (file dialogs, message boxes, standard buttons), beside ours.
QTranslator &qtTranslator();
// Qt's own catalogue for a "lang" value: qtbase_zh_CN.qm in Qt's translations folder for
// "zh_CN"; empty for "en_US" (Qt's own texts are English) and for any other value.
QString qtCatalogueFor(const QString &lang);
// Removes both translators, loads the catalogues of lang into them and installs them again,
// which retranslates every widget; a value of no known language keeps what is loaded. A known
// language is what every read of "lang" gives for the rest of the run.
void switchTranslator(const QString &lang);

// The screen scale factor for a primary screen of width x height pixels at dpi dots per inch:
// 1 up to 1920 x 1080, else the mean of the smallest and largest of w/1920, h/1080, dpi/96.
double computeScreenScale(int width, int height, double dpi);

// The start path: the one argument, decoded as a file name (UTF-8 on Linux); else empty.
QString startPathFromArgs(int argc, char *argv[]);

// Reads the built-in style sheet, scales its pixel sizes by factor and applies it.
// False when the style sheet cannot be read (nothing is applied then).
bool applyStyleSheet(QApplication &app, double factor);
// The application font: "微软雅黑" (mapped onto the installed CJK font), pixel size scaled(13),
// normal weight.
void applyApplicationFont(QApplication &app);

// The whole program: start-up, main window, event loop, teardown. Returns the exit code
// (0 when another instance is already running).
int runApplication(int argc, char *argv[]);
