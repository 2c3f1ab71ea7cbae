#pragma once
// The Word test report of the open file: a new document from the report template of the
// file's shape and the report language, its bookmarks filled with the header's texts and
// result values, table 1 trimmed by the report options, the report page's picture at "Image",
// saved under the chosen path. Runs once on an export thread and reads only the snapshot it
// was handed; reports progress (20, 40, 60, 80, 90, 100) and then 1 (written) or 0 (failed).

#include "core/DocumentSnapshot.h"
#include "platform/AtomicFile.h"
#include "reports/WordEngineNew.h"

#include <QFont>
#include <QList>
#include <QPair>
#include <QRectF>
#include <QString>
#include <QStringList>

class QImage;
class QPainter;

class FykWordOperation : public WordEngineNew
{
    Q_OBJECT
public:
    explicit FykWordOperation(QObject *parent = nullptr);
    ~FykWordOperation() override;

    // Remembers the directory and the base name of path and, with setTarget, makes path the
    // document's save target.
    void setFileName(const QString &path, bool setTarget);
    QString reportDir() const { return m_strReportDir; }
    QString reportBaseName() const { return m_strReportBaseName; }

    // What the run reads, taken on the GUI thread; set before createFykNewWordDoWorker. The
    // picture is then "images.jpg" in the snapshot's data folder.
    void setSnapshot(const DocumentSnapshot &snapshot);
    // Another picture, or none (empty): the road's word on what "images.jpg" holds.
    void setPicturePath(const QString &path) { m_strPicture = path; }
    QString picturePath() const { return m_strPicture; }

    // The whole export, on the calling thread; the outcome only through progressPrompt.
    void createFykNewWordDoWorker();

    // Why the last run failed (set before it reports 0).
    enum class Failure { None, TemplateMissing, TemplateDamaged, NotWritten };
    Failure failure() const { return m_failure; }
    // With NotWritten: why the document server could not write the file (None when it did not
    // say), as the other outputs tell it.
    platform::WriteFailure writeFailure() const { return m_writeFailure; }
    // What the last written report lacks: the bookmarks the template did not have (their texts
    // are not in the report), and whether the page's picture is not in it.
    QStringList missingBookmarks() const { return m_missingBookmarks; }
    bool pictureMissing() const { return m_bPictureMissing; }

    bool drawFlag() const { return m_bDraw; }

    // ---- image pages typed into the engine's open document, one per picture: a bold title,
    // a five-row information table from the snapshot's header and the picture in its last row.
    // Page n fills table n, so the document must hold no other table before them.
    void initWordPage();
    // A 5 x 3 information table at the selection, shaped and merged; false as soon as a server
    // object it needs is missing.
    bool createInfoTable(int tableIndex);
    void addImagePage(const QString &title, const QString &picturePath);
    // With a file, one page per page picture, titled after the project.
    void addImagePages();
    void setPagePictures(const QStringList &pictures) { m_listPagePictures = pictures; }
    // The first one goes beside the data of every page.
    void setSidePictures(const QStringList &pictures) { m_listSidePictures = pictures; }
    int tableCounter() const { return m_nTableIndex; }

    // ---- parts of a report page drawn with a painter on an A4 page of pixels
    // The values after construction (A4 at 300 dpi, fonts, no layout, no gray picture).
    void initDrawing();
    // The same, and the slots connected by name.
    void init();
    struct Block {
        double left = 0;
        double top = 0;
        double width = 0;
        double height = 0;
        QRectF rect() const { return QRectF(left, top, width, height); }
    };
    // Page size in pixels for the resolution; returns the width.
    int setResolution(int dotsPerInch);
    void setPageSize(int width, int height);
    // Fonts, margins and the three blocks (information, picture area, foot) for the painter's
    // window; compact margins are 5 mm of the page, others 20 mm.
    void initLayout(QPainter *painter, bool compact = true);
    void drawInfoBlock(QPainter *painter, const QString &title);
    void drawFootBlock(QPainter *painter, const QString &title);
    // Scale `index` (0..3) along the top edge of rect, numbered ticks above it.
    void drawScaleRuler(QPainter *painter, int index, const QRectF &rect);
    void drawFramedRuler(QPainter *painter, int index, const QRectF &rect);
    void drawFrame(QPainter *painter, const QRectF &rect);
    // Amplitudes into gray pixels of one row of the gray picture (a 24-bit RGB picture the
    // caller owns); nothing happens without a picture or for a row outside it.
    void fillGrayRow(int row, const quint16 *values, int count);
    static void putGrayPixel(int value, uchar *&pixel);
    void setGrayPicture(QImage *picture) { m_pGrayImage = picture; }
    void setScaleBounds(int index, float lower, float upper);

    int pageWidth() const { return m_nPageWidth; }
    int pageHeight() const { return m_nPageHeight; }
    float pixelsPerMm() const { return m_fPixelsPerMm; }
    float pixelsPerPt() const { return m_fPixelsPerPt; }
    QFont titleFont() const { return m_titleFont; }
    QFont textFont() const { return m_textFont; }
    QFont smallFont() const { return m_smallFont; }
    // Left, top, right, bottom.
    QList<double> margins() const { return {m_dMarginLeft, m_dMarginTop, m_dMarginRight, m_dMarginBottom}; }
    Block infoBlock() const { return m_infoBlock; }
    Block pictureBlock() const { return m_pictureBlock; }
    Block footBlock() const { return m_footBlock; }
    int infoRows() const { return m_nInfoRows; }

    // ---- the rules of the run, also for tests and benchmarks
    // "images.jpg" in the data folder fileDir ("fileDir" of config.ini as stored) with its
    // trailing "\" and "/" removed; an unset or empty folder is the application directory.
    static QString reportPicturePath(const QString &fileDir);
    // English when "lang" is exactly "en_US" or the report language option is set.
    static bool isEnglishReport(const DocumentSnapshot &snapshot);
    // "report.dotm", "report_slot.dotm" (trench) or "report_pile.dotm" (square pile), with
    // "_en" before the extension for an English report.
    static QString templateName(const DocumentSnapshot &snapshot);
    // The bookmark texts in the order they are written (a null header gives none).
    static QList<QPair<QString, QString>> bookmarkValues(const DocumentSnapshot &snapshot);

    struct TableEdit {
        bool merge;  // false: delete the row
        int row;
        int column;  // merges only
        bool operator==(const TableEdit &other) const
        {
            return merge == other.merge && row == other.row && column == other.column;
        }
    };
    // The edits of table 1 in their order, by the report options and the hole shape.
    static QList<TableEdit> tableEdits(const _report_options &options, int holeShape);

signals:
    void progressPrompt(int value);

public slots:
    void createFykImageDoWorker();

private:
    void drawBlock(QPainter *painter, const Block &block, const QString &title, bool withTitle);
    void drawTicks(QPainter *painter, int index, const QRectF &along, bool framed);

    QString m_strReportDir;
    QString m_strReportBaseName;
    DocumentSnapshot m_snapshot;
    QString m_strPicture;
    Failure m_failure = Failure::None;
    platform::WriteFailure m_writeFailure = platform::WriteFailure::None;
    QStringList m_missingBookmarks;
    bool m_bPictureMissing = false;
    bool m_bDraw = false;

    int m_nTableIndex = 0;
    QStringList m_listPagePictures;
    QStringList m_listSidePictures;

    int m_nPageWidth = 0;
    int m_nPageHeight = 0;
    float m_fPixelsPerMm = 0;
    float m_fPixelsPerPt = 0;
    QFont m_titleFont;
    QFont m_textFont;
    QFont m_smallFont;
    double m_dMarginLeft = 0;
    double m_dMarginTop = 0;
    double m_dMarginRight = 0;
    double m_dMarginBottom = 0;
    Block m_infoBlock;
    Block m_pictureBlock;
    Block m_footBlock;
    int m_nInfoRows = 0;
    float m_fScaleLower[4] = {};
    float m_fScaleUpper[4] = {};
    QImage *m_pGrayImage = nullptr;
};
