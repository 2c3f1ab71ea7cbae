#pragma once
// The result panel above the folder list: the direction sketch of the open hole, trench or
// square pile, its number, verticality and volume, and the diameter statistics the calculation
// stored in the header. Each value can be overwritten by typing, and the reports print it.
//
// Filling the panel writes nothing: the header keeps the calculation's exact values, the panel
// shows them rounded as the reports do. A value the user types goes into the header through the
// model's header edit, which marks the document modified when the stored value changes. Each
// header handed over also leaves the sketch as the orientation picture (getInfoPicImagePath, in
// the program's cache folder); the same picture is not written again while its file is as written.
// GUI thread only.

#include "core/CurrentFileInfo.h"
#include "core/FykRecords.h"

#include <QDateTime>
#include <QImage>
#include <QWidget>

class KCDirectionWidget;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;

class CkResultInfoWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CkResultInfoWidget(QWidget *parent = nullptr);

    // Fills the panel from header and keeps it; a null header changes nothing.
    void setFileInfo(QSharedPointer<_file_header_info> header);
    // On: the diameter rows read X-X' and the Y-Y' rows are shown; off: plain rows, Y-Y' hidden.
    void setAxisLabels(bool on);
    bool axisLabels() const { return m_bAxisLabels; }
    // The focused section's direction (0 Y', 1 X, 2 Y, 3 X') is marked on the sketch.
    void setFocusSectionIndex(int sectionIdx);
    QSharedPointer<_file_header_info> fileInfo() const { return m_pHeader; }

    // The children, built on first use with the panel as parent.
    QVBoxLayout *mainLayout();
    QGroupBox *directionGroup();
    KCDirectionWidget *directionSketch();
    QLabel *nameLabel();
    QLineEdit *nameEdit();
    QLabel *verticalityLabel();
    QLineEdit *verticalityEdit();
    QLabel *volumeLabel();
    QLineEdit *volumeEdit();
    QGroupBox *diameterGroup();
    QLabel *averageLabel();
    QLineEdit *averageEdit();
    QLabel *maximumLabel();
    QLineEdit *maximumEdit();
    QLabel *minimumLabel();
    QLineEdit *minimumEdit();
    QLabel *yAverageLabel();
    QLineEdit *yAverageEdit();
    QLabel *yMaximumLabel();
    QLineEdit *yMaximumEdit();
    QLabel *yMinimumLabel();
    QLineEdit *yMinimumEdit();

protected:
    void changeEvent(QEvent *event) override;

private:
    // The header field an edit writes, by the header's verticality choice at that moment.
    float *fieldOf(QLineEdit *edit, _file_header_info &header) const;
    void onValueChanged(QLineEdit *edit, const QString &text);
    QLineEdit *makeEdit(bool integer, bool value);
    void applyShapeTexts(int shape);
    void applyAxisTexts();
    void retranslate();
    void saveSketchPicture();

    QVBoxLayout *m_pMainLayout = nullptr;
    QGroupBox *m_pDirectionGroup = nullptr;
    KCDirectionWidget *m_pDirectionSketch = nullptr;
    QFormLayout *m_pDirectionForm = nullptr;
    QLabel *m_pNameLabel = nullptr;
    QLineEdit *m_pNameEdit = nullptr;
    QLabel *m_pVerticalityLabel = nullptr;
    QLineEdit *m_pVerticalityEdit = nullptr;
    QLabel *m_pVolumeLabel = nullptr;
    QLineEdit *m_pVolumeEdit = nullptr;
    QGroupBox *m_pDiameterGroup = nullptr;
    QLabel *m_pAverageLabel = nullptr;
    QLineEdit *m_pAverageEdit = nullptr;
    QLabel *m_pMaximumLabel = nullptr;
    QLineEdit *m_pMaximumEdit = nullptr;
    QLabel *m_pMinimumLabel = nullptr;
    QLineEdit *m_pMinimumEdit = nullptr;
    QLabel *m_pYAverageLabel = nullptr;
    QLineEdit *m_pYAverageEdit = nullptr;
    QLabel *m_pYMaximumLabel = nullptr;
    QLineEdit *m_pYMaximumEdit = nullptr;
    QLabel *m_pYMinimumLabel = nullptr;
    QLineEdit *m_pYMinimumEdit = nullptr;
    QSharedPointer<_file_header_info> m_pHeader;
    bool m_bAxisLabels = false;
    // The panel is writing its own texts (fill: nothing to store) or the model is taking a typed
    // value (store: its announcement must not refill the edit under the cursor).
    bool m_bFilling = false;
    bool m_bStoring = false;
    // The orientation picture last written and its file as it was then: every open hands the
    // header over twice, and an unchanged sketch is not written (and synced) once more.
    struct WrittenPicture {
        QString path;
        QImage image;
        QDateTime modified;
        qint64 size = -1;
    };
    WrittenPicture m_written;
};
