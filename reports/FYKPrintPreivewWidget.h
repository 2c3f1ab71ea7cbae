#pragma once
// The A4 test-report page of the open file as a widget tree laid out in millimetres at the
// resolution of the device it is painted on: title, information form, images row (section
// images, depth ruler, offset curves or sediment chart, 3D picture) and result form. The tree
// decides positions, sizes, texts and visibility only; each cell carries a "class" property by
// which the page is painted. A page is built for one use and is never shown.
//
// Form cells are shown (visible, "dummyInVisible" false), reserved ("dummyInVisible" true: the
// place stays taken and only the cell's bottom rule is drawn) or hidden (the grid closes the
// gap; a row of hidden cells takes no height).
//
// Building a page with the footer, the results and the largest offsets switched on writes those
// offsets and their depths into the header it is given (a plain write, not an edit of the
// document); the image export therefore builds its page from a copy of the header.

#include "core/FykRecords.h"
#include "platform/AtomicFile.h"
#include "views/SnapshotLabels.h"

#include <QPointF>
#include <QRect>
#include <QSharedPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <mutex>

class QGridLayout;
class QHBoxLayout;
class QImage;
class QLabel;
class QPainter;
class QVBoxLayout;

class FYKPrintPreivewWidget : public QWidget
{
    Q_OBJECT
public:
    // Every form cell, the information form's first, then the result form's, then the volume
    // pair that no layout places.
    enum Cell {
        ProjectTitle, ProjectValue, NumberTitle, NumberValue,
        DeviceTitle, DeviceValue, MethodTitle, MethodValue,
        DesignSizeTitle, DesignSizeValue, DesignDepthTitle, DesignDepthValue,
        BuildDepthTitle, BuildDepthValue, LevelTitle, LevelValue,

        MeasuredDepthTitle, MeasuredDepthValue, SedimentTitle, SedimentValue,
        VerticalityTitle, VerticalityValue, AverageTitle, AverageValue, MinimumTitle, MinimumValue,
        LeadCell, YyAverageTitle, YyAverageValue, YyMinimumTitle, YyMinimumValue,
        XOffsetTitle, XOffsetValue, XDepthTitle, XDepthValue,
        YOffsetTitle, YOffsetValue, YDepthTitle, YDepthValue, MaximumTitle, MaximumValue,
        QualityTitle, QualityValue,
        UnitTitle, UnitValue,
        TesterTitle, TesterValue, DateTitle, DateValue,

        VolumeTitle, VolumeValue,
        CellCount
    };
    // The four holders of the images row, left to right.
    enum Holder { GrayImage, DepthRuler, HdvImage, HistogramImage, HolderCount };
    // A cell's place in its grid; grid is null for the volume pair.
    struct Place {
        QGridLayout *grid;
        int row;
        int column;
        int span;
    };

    // The callers set the print factor to resolution / 96 first; 300 for picture files, else
    // the printer's resolution. A null header gives the page with its initial texts.
    FYKPrintPreivewWidget(QSharedPointer<_file_header_info> header, int resolution, QWidget *parent = nullptr);
    ~FYKPrintPreivewWidget() override;

    int resolution() const { return m_nResolution; }
    QSharedPointer<_file_header_info> header() const { return m_pHeader; }
    // trunc(resolution × mm / 25.4).
    int mmToPx(double mm) const;
    // resolution / 96.
    double printFactor() const;

    // Children, each made on first use with its kind, text, "class" and initial visibility.
    QLabel *titleLabel();
    QLabel *cell(Cell c);
    QLabel *holder(Holder h);
    QVBoxLayout *pageLayout();
    QWidget *contentWidget();
    QVBoxLayout *contentLayout();
    QWidget *infoFormWidget();
    QGridLayout *infoGrid();
    QWidget *imagesWidget();
    QHBoxLayout *imagesLayout();
    QWidget *resultFormWidget();
    QGridLayout *resultGrid();

    // Where the layouts put cell c (grid null for a cell no layout holds).
    Place place(Cell c);

    // Lays the whole tree out at the page's size without showing it, so that every child's
    // geometry is final (the constructor does it once).
    void layOutPage();

    // ---- painting
    // The images the page draws through, each into a holder's rectangle in page coordinates:
    // one section image (section 0 X-X', 1 Y-Y'), the offset curves of a hole/trench file and
    // the sediment chart. An empty callable leaves its holder blank.
    struct Painters {
        std::function<void(QPainter &, const QRect &, int section, bool gray, const FileHeaderPtr &)> section;
        std::function<void(QPainter &, const QRect &, const FileHeaderPtr &)> offsetCurves;
        std::function<void(QPainter &, const QRect &, const FileHeaderPtr &)> sedimentChart;
    };
    // The views' painters (the offset curves blank until their painter exists).
    static Painters defaultPainters();
    // What every page paints through from now on (tests put recording fakes here).
    static void setPainters(const Painters &painters);
    static const Painters &painters();

    // The depth scale shared by the ruler and the 3D picture: R metres over the rows from top
    // (y1 + s48) to y2, the ReportDepthScale the section images and the offset curves use.
    // Not valid (nothing drawn) when R or the height is 0 or less.
    struct DepthScale {
        bool valid = false;
        double depth = 0.0; // R
        int top = 0;
        int height = 0;     // H
        double step = 1.0;  // S
        int ticks = 0;      // n
        double pitch = 0.0; // P
        int yEnd = 0;       // the row of depth R
    };
    static DepthScale depthScale(double depth, int top, int y2, int s30);
    // The ruler's texts: one per tick (empty where a tick has no label), then the end label.
    static QStringList rulerTexts(const DepthScale &scale, bool threeDecimals);
    // The depth of the open file's last record in metres (0 without records).
    static double recordedDepth(const FileHeaderPtr &header);

    // Paints page (a FYKPrintPreivewWidget, laid out) 1:1 onto painter by its cells' classes.
    static void renderReportPage(QSharedPointer<_file_header_info> header, QPainter *painter, QWidget *page);

    // ---- the sheet every output paints
    // Every output lays the page out at this resolution and paints it at its own device's
    // scale: a printout is the same page as the picture of it, whatever the printer's resolution.
    static constexpr int kLayoutResolution = 300;
    // Paints page (built at kLayoutResolution) onto painter, whose device has resolution dpi and
    // puts the sheet's top-left corner at origin in the painter's coordinates.
    static void paintSheet(const FileHeaderPtr &header, QPainter *painter, QWidget *page, int resolution,
                           const QPointF &origin = QPointF());
    // Where device puts the top-left corner of its sheet in its painter's coordinates: a printer
    // or PDF writer starts its painter at the corner of its printable area, inside its margins.
    static QPointF sheetOrigin(const QPaintDevice *device, int resolution);
    // Loads the 3D snapshot picture, cut to its content, with the labels it carries (places in
    // the cut picture); a file that does not load changes nothing.
    void setHistogramImage(const QString &path);
    std::shared_ptr<QImage> histogramImage();
    QVector<SnapshotLabels::Label> histogramLabels();
    // The smallest part holding every pixel that is not white (an all-white picture unchanged).
    static QImage cropToContent(const QImage &image);
    // The images row's height fixed to its width × 7016 / 7323, and the page laid out again.
    void fixImagesHeight();
    // The images row in page coordinates.
    static QRect imagesRect(QWidget *page);
    // The whole A4 page at 300 dpi / only its images row, painted once and written to path
    // (format by suffix) through a temporary beside it; false, with an earlier file of that name
    // as it was and the cause in failure, when the picture was not written. The 3D column shows
    // the snapshot file histogram (the export's own; none when empty).
    static bool saveReportImage(QSharedPointer<_file_header_info> header, const QString &path,
                                platform::WriteFailure *failure = nullptr, const QString &histogram = QString());
    static bool saveImages(QSharedPointer<_file_header_info> header, const QString &path,
                           const QString &histogram = QString());
    // The picture size of an A4 sheet at resolution: its millimetres to the nearest pixel.
    static QSize a4Pixels(int resolution);

    // The title texts of the hole shapes (1 trench, 2 square pile, any other value a hole) for
    // the cells whose title follows the shape; an empty text for other cells.
    static QString shapeTitle(Cell c, int holeShape);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    enum Kind { TitleKind, FormTitleKind, FormValueKind };
    QLabel *makeLabel(const QString &text, Kind kind);
    void showCell(Cell c);
    void reserveCell(Cell c);
    void hideCell(Cell c);
    void showPair(Cell title);
    void reservePair(Cell title);
    void hidePair(Cell title);

    void fillPage();
    // Smaller fonts for the forms and the title where their texts would not fit the page's width.
    void fitTexts();
    void fillInformation(const _file_header_info &h, int depthDecimals);
    void fillResults(const _file_header_info &h, int depthDecimals, int verticalityDecimals);
    void setHolders(const _file_header_info &h);
    // The smallest rectangle holding every pixel that is not white; null when there is none.
    static QRect contentRect(const QImage &image);

    QLabel *m_pTitleLabel = nullptr;
    QLabel *m_pCells[CellCount] = {};
    QLabel *m_pHolders[HolderCount] = {};
    QVBoxLayout *m_pPageLayout = nullptr;
    QWidget *m_pContentWidget = nullptr;
    QVBoxLayout *m_pContentLayout = nullptr;
    QWidget *m_pInfoFormWidget = nullptr;
    QGridLayout *m_pInfoGrid = nullptr;
    QWidget *m_pImagesWidget = nullptr;
    QHBoxLayout *m_pImagesLayout = nullptr;
    QWidget *m_pResultFormWidget = nullptr;
    QGridLayout *m_pResultGrid = nullptr;

    int m_nResolution = 0;
    QSharedPointer<_file_header_info> m_pHeader;
    // The 3D picture of the histogram holder, guarded for the painters.
    std::mutex m_mutexHistogram;
    std::shared_ptr<QImage> m_pHistogramImage;
    QVector<SnapshotLabels::Label> m_histogramLabels;
};
