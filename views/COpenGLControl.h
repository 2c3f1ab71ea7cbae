#pragma once
// The 3D view of the open hole, trench or square pile: the model of stacked sections coloured
// by echo strength, tilted, with a depth ruler at the left and, under the mouse, a plan view of
// that section with its figures. Left drag turns, right drag zooms, the wheel scrolls, a
// double-click resets, a press picks the section under the mouse for the other views.
// saveImage renders the report's picture, also from a widget that was never shown.
//
// Drawn with the OpenGL 1.x fixed-function pipeline (the round model's faces from vertex arrays
// made once per model); it needs a compatibility context. Without one (no display) it draws nothing and saveImage fails.

#include "views/HoleCamera3D.h"
#include "views/HoleModel3D.h"
#include "views/SnapshotLabels.h"

#include <QOpenGLWidget>

#include <memory>
#include <vector>

class QImage;
class QOpenGLFunctions_2_0;

class COpenGLControl : public QOpenGLWidget
{
    Q_OBJECT

public:
    COpenGLControl();
    ~COpenGLControl() override;

    // The model follows the open file: rebuilt (and the view reset) when the document, its
    // records or its header change. Building it takes long on a long hole, so a view that is not
    // shown builds it when it is first shown, saved or asked for its model; without a header the
    // model stays as it is.
    void refreshFromCurrentFile();
    // Redraws; the model is rebuilt only when the file changed since it was built.
    void refresh(bool);
    // Forgets the model: the view is white until the next refresh.
    void clearData();
    // The report picture at the widget's size, saved by the path's suffix; false when there is
    // no GL context or the file cannot be written. Its direction labels are not drawn into it:
    // the file carries their places (SnapshotLabels) for the page to draw them at its own size.
    // The view on screen stays as it was: its frame, camera and labels.
    bool saveImage(const QString &path);

    const HoleModel3D &model() const;
    const HoleCamera3D &camera() const;

    // Gets the view ready while it is not shown, once the window has shown itself, in steps
    // between which the window answers: the GL context is made; the renderer's programs for each
    // kind of drawing the view does are made by a tiny draw each, whether a file is open or not;
    // once a hole is open, its model and faces are built on a thread of their own, then its
    // faces (half, then all) and one whole frame are drawn unseen. A first switch to the view
    // then waits for none of it. Runs a moment later, when the window is idle; nothing where
    // there is no GL (the offscreen platform) or when the view is shown.
    void prepareAhead();
    // True once the context is made ahead or by a first showing.
    bool hasContext() const { return isValid(); }
    // True once the renderer's programs are made, ahead or by a frame of a model on screen.
    bool programsMade() const { return m_nWarmSteps >= kWarmStepCount; }
    // True once prepareAhead is done: the programs made, the open hole's model and faces taken
    // and a frame of them drawn.
    bool preparedAhead() const { return m_bPreparedAhead; }

signals:
    void focusWaveIndexChanged(qlonglong index);

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void showEvent(QShowEvent *event) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void pushScreenModelTransform(); // glPushMatrix included; the caller pops
    void drawRoundScreen();
    void drawWallScreen();
    void drawWallPrint();
    void drawRoundPrint();
    // The tube pieces from section s down to s + 1 for every listed s (the last section's
    // ring when s is the last), from the mesh built once per model.
    void drawTubePieces(const std::vector<int> &sections);
    void buildTubeMesh();
    // The round model's faces and their colours as drawTubePieces draws them (none for a wall
    // model).
    static void makeTubeMesh(const HoleModel3D &model, std::vector<float> &vertices, std::vector<float> &colours);
    // The model of a hole/trench header and its records; false (the model left as it is) for
    // another kind of file or without a header.
    static bool buildModel(const FileHeaderPtr &header, const AnaDataConstList *list, HoleModel3D &model);
    void drawWallPiece(int s);
    void drawAxisLine();
    void drawRoundFocusAxes(int s, float lineWidth);
    void drawWallFocusLabels(int s);
    void drawRuler();
    void drawPlanView();
    void drawText(double x, double y, double z, const QString &text);
    int textWidth(const QString &text) const;
    void resetViewFromHeader();
    // Builds the model from the open file when it is stale.
    void ensureModel() const;
    // The work of prepareAhead, when its moment has come: one short step per call.
    void prepareNow();
    // prepareNow in ms, unless it is already waiting or the view is shown.
    void prepareIn(int ms);
    // One of the tiny draws that make the renderer's programs: step 0 the model's faces, 1 the
    // lines and strips of a colour, 2 the labels.
    void warmStep(int step);
    // A frame of the model into the view's own framebuffer, not shown: half the round model's
    // faces or all of them (with the axis and the cross), or the whole frame.
    enum class UnseenPart { HalfFaces, Faces, Whole };
    void drawUnseen(UnseenPart part);
    static constexpr int kWarmStepCount = 3;
    // Starts building the model and its faces from the open file on a thread of its own; takes
    // what a finished one built when the file is still the one it was built from. False while
    // one runs.
    bool buildModelAside();
    // The report picture at the widget's size and its labels; null without a GL context.
    QImage renderPrintPicture(QVector<SnapshotLabels::Label> *labels);

    QOpenGLFunctions_2_0 *m_gl = nullptr;
    mutable HoleModel3D m_model;
    mutable HoleCamera3D m_camera;
    // A new view has no model of the open file yet.
    mutable bool m_bModelStale = true;
    bool m_bPrintMode = false;
    // The round model's faces as triangle strips, 4 per section (HoleModel3D::tubeStrip), with a
    // colour per vertex; rebuilt on the first paint after the model changed.
    std::vector<float> m_tubeVertices;
    std::vector<float> m_tubeColours;
    mutable bool m_bTubeMeshStale = true;
    // The labels of the picture being rendered, in GL window coordinates.
    QVector<SnapshotLabels::Label> m_printLabels;
    int m_nTextHeight = 18;
    // prepareAhead: asked for (the window has shown), waiting for its moment, the programs made
    // so far, done.
    bool m_bPrepareAsked = false;
    bool m_bPreparePending = false;
    int m_nWarmSteps = 0;
    UnseenPart m_unseenDrawn = UnseenPart::HalfFaces; // the next drawn ahead
    // What paintGL draws (drawUnseen); the whole frame but there.
    UnseenPart m_unseenPart = UnseenPart::Whole;
    bool m_bPreparedAhead = false;
    // Counts the file's changes: a model built aside from an older state is not taken.
    quint64 m_nFileState = 0;
    struct AsideBuild;
    std::unique_ptr<AsideBuild> m_pAside;
};
