/*
 * Runs command-line programs on files and turns what they print or write into Qt values. The
 * readers all go through one helper that captures standard output and reports success in a flag;
 * when the flag is false they drop the output and return an empty value. The two Python readers
 * find their scripts under the directory named by the FYK_TEST_SOURCE_DIR environment variable, so
 * it must be set before they are called.
 */
#include "ReadBack.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// Sets ok to true only if the program starts within 10 seconds, ends within timeoutMs and exits
// normally with code 0. The output is returned even on failure, so callers must look at ok, which
// may not be null; log may be.
QString run(const QString &program, const QStringList &arguments, int timeoutMs, bool *ok, QString *log = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments);
    *ok = process.waitForStarted(10000) && process.waitForFinished(timeoutMs) && process.exitStatus() == QProcess::NormalExit
          && process.exitCode() == 0;
    // After a timeout the child is still alive. It is stopped and reaped here, before its output
    // is read and the QProcess is destroyed.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
    }
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    // The four-argument arg() substitutes in one pass, so a "%1" inside the program's output is
    // left as it is.
    if (log)
        *log = QStringLiteral("%1 %2\n%3\n%4").arg(program, arguments.join(' '), out,
                                                 QString::fromUtf8(process.readAllStandardError()));
    return out;
}

}

namespace ReadBack {

bool convertToPdf(const QStringList &files, const QString &outDir, QString *log)
{
    // The directory is deleted when the function returns, so it has to outlive the run below.
    QTemporaryDir profile;
    if (!profile.isValid())
        return false;
    bool ok = false;
    // UserInstallation takes a URL, not a path, hence fromLocalFile.
    QStringList arguments{QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                          QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                          QStringLiteral("pdf"), QStringLiteral("--outdir"), outDir};
    arguments += files;
    run(QStringLiteral("soffice"), arguments, 180000, &ok, log);
    // Exit code 0 alone does not count as success: each input must have its PDF. completeBaseName
    // drops only the last suffix, so "a.b.docx" is looked for as "a.b.pdf".
    for (const QString &file : files)
        ok = ok && QFileInfo::exists(QDir(outDir).filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".pdf")));
    return ok;
}

QString pdfText(const QString &pdf)
{
    bool ok = false;
    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, 60000, &ok);
    return ok ? text : QString();
}

QVector<PdfWord> pdfWords(const QString &pdf)
{
    bool ok = false;
    const QString html = run(QStringLiteral("pdftotext"),
                             {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                              QStringLiteral("1"), pdf, QStringLiteral("-")},
                             60000, &ok);
    QVector<PdfWord> words;
    if (!ok)
        return words;
    // Matches the attributes in exactly this order; a word element written otherwise is passed
    // over without an error.
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString text = m.captured(5);
        text.replace(QStringLiteral("&apos;"), QStringLiteral("'")).replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        // The ampersand is decoded last. Done first, it would turn "&amp;lt;" into "&lt;" and then
        // wrongly into "<".
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        words.push_back({text, QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                      QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return words;
}

QString pdfImages(const QString &pdf)
{
    bool ok = false;
    const QString text = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}, 60000, &ok);
    return ok ? text : QString();
}

QString pdfInfo(const QString &pdf)
{
    bool ok = false;
    const QString text = run(QStringLiteral("pdfinfo"), {pdf}, 60000, &ok);
    return ok ? text : QString();
}

QImage pdfPicture(const QString &pdf, int dpi)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return QImage();
    // With -singlefile pdftoppm adds only ".png" to this base, no page number, which gives the
    // name loaded below.
    const QString base = dir.filePath(QStringLiteral("page"));
    bool ok = false;
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-aa"), QStringLiteral("no"), QStringLiteral("-aaVector"),
         QStringLiteral("no"), QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-f"), QStringLiteral("1"),
         QStringLiteral("-l"), QStringLiteral("1"), pdf, base},
        120000, &ok);
    if (!ok)
        return QImage();
    // The pixels are in memory before the temporary directory goes away; a file that cannot be
    // read stays a null image.
    return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

QJsonObject docx(const QString &path, QString *log)
{
    const QString script = QString::fromLocal8Bit(qgetenv("FYK_TEST_SOURCE_DIR")) + QStringLiteral("/tests/common/office/docx_dump.py");
    bool ok = false;
    const QString out = run(QStringLiteral("/usr/bin/python3"), {script, path}, 60000, &ok, log);
    if (!ok)
        return QJsonObject();
    // Output that is not a JSON object also ends as an empty object, so look at log to tell it
    // from a failed run.
    return QJsonDocument::fromJson(out.toUtf8()).object();
}

QJsonObject xlsx(const QString &path, QString *log)
{
    const QString script = QString::fromLocal8Bit(qgetenv("FYK_TEST_SOURCE_DIR")) + QStringLiteral("/tests/common/office/xlsx_dump.py");
    bool ok = false;
    const QString out = run(QStringLiteral("/usr/bin/python3"), {script, path}, 60000, &ok, log);
    if (!ok)
        return QJsonObject();
    return QJsonDocument::fromJson(out.toUtf8()).object();
}

QString squeezed(QString text)
{
    // Normalising comes first because it turns the ideographic and no-break spaces into plain
    // ones, which the \s below then matches.
    text = text.normalized(QString::NormalizationForm_KC);
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

QStringList rowTexts(const QJsonArray &row)
{
    QStringList out;
    // A cell without "text" adds an empty string, so positions in the list still match the row's
    // cells.
    for (const QJsonValue &cell : row)
        out.append(cell.toObject().value(QStringLiteral("text")).toString());
    return out;
}

}
