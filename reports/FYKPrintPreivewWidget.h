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

#include <QSharedPointer>
#include <QWidget>

#include <memory>
#include <mutex>

class QGridLayout;
class QHBoxLayout;
class QImage;
class QLabel;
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

    // The title texts of the hole shapes (1 trench, 2 square pile, any other value a hole) for
    // the cells whose title follows the shape; an empty text for other cells.
    static QString shapeTitle(Cell c, int holeShape);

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
    void fillInformation(const _file_header_info &h, int depthDecimals);
    void fillResults(_file_header_info &h, int depthDecimals, int verticalityDecimals);
    void setHolders(const _file_header_info &h);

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
};
