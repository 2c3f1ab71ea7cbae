#pragma once
// The 3D model of the open hole, trench or square pile: one section per record, built from the
// wall distances and coloured by the strength of each direction's wall echo. Plain data and
// arithmetic: the GL view draws it, the tests check it without a display.
//
// Units: x and y are metres divided by norm(); z is the depth in metres divided by 10.
// Directions 0 Y', 1 X, 2 Y, 3 X'.

#include "core/CurrentFileInfo.h"

#include <array>
#include <vector>

class HoleModel3D
{
public:
    enum Mode { Round = 0 };   // 1..6: wall model of trench sub-type 0..5 (mode - 1)

    // The three control points (x, y, z) of a quadratic Bezier arc, per quadrant.
    using Quadrant = std::array<double, 9>;

    struct WallSection {
        double left = 0, centre = 0, right = 0, z = 0;
        double height = 0;
    };

    // Round model of a hole. Without a header nothing changes; when every diameter is 0 (no
    // first waves yet, say) the model is empty: its coordinates would not be finite.
    void buildRound(const FileHeaderPtr &header, const AnaDataConstList *list);
    // Wall model of a trench or square pile, mode = sub-type + 1.
    void buildWall(const FileHeaderPtr &header, const AnaDataConstList *list, int mode);
    void clear();

    int sectionCount() const { return m_nSectionCount; }
    bool isEmpty() const { return m_nSectionCount == 0; }
    int mode() const { return m_nMode; }
    bool isRound() const { return m_nMode == Round; }

    double norm() const { return m_fNorm; }
    double modelLength() const { return m_fModelLength; }
    double modelExtent() const { return m_fModelExtent; }
    // Tallest wall of the wall model (0 for the round model).
    double maxWallHeight() const { return m_fMaxWallHeight; }
    double maxX() const { return m_fMaxX; }
    double minX() const { return m_fMinX; }
    double maxY() const { return m_fMaxY; }
    double minY() const { return m_fMinY; }
    // X - X' and Y - Y' of record 0 (m): the centre offsets are measured from these.
    double refX() const { return m_dRefX; }
    double refY() const { return m_dRefY; }
    int wallDirA() const { return m_nWallDirA; }
    int wallDirB() const { return m_nWallDirB; }
    int floorDir() const { return m_nFloorDir; }
    // Largest direction-0 sample at or after the first waves of this file.
    int peakAmplitude() const { return m_nPeakAmplitude; }

    // Section s (0 <= s < sectionCount()).
    double z(int s) const;
    double centreX(int s) const;   // round model
    double centreY(int s) const;   // round model
    double radius(int s) const;    // round: the radius; wall: right - centre
    const Quadrant &quadrant(int s, int q) const { return m_quadrants[q][size_t(s)]; }
    // The face of quadrant q from section s down to section s + 1 (`toNext`; the arc of s alone,
    // a face of no area, otherwise) as GL's evaluator meshes it: the arc's Bezier points at
    // u = 0, 1/4, .. 1, each followed by its partner on the lower arc, one triangle strip of
    // kTubeStripVertices points (x, y, z) written to xyz.
    static constexpr int kTubeStripVertices = 10;
    void tubeStrip(int s, int q, bool toNext, float *xyz) const;
    const WallSection &wall(int s) const { return m_walls[size_t(s)]; }
    // Normalised level 0..255 of direction d.
    int level(int s, int d) const { return m_levels[size_t(4 * s + d)]; }

    // The echo level of direction d of one record before normalisation: the first local maximum
    // at or after the first wave, scaled to full range for 16-bit samples, through the gray map.
    // A direction without a first wave inside the record's samples gets the level of amplitude 0.
    static int sectionPeakLevel(const _fyk_file_header &header, const _ana_data_info &record, int d,
                                int peakAmplitude);
    // Largest direction-0 sample from each record's first wave on; records whose first wave lies
    // outside their samples do not count.
    static int peakAmplitudeOf(const _fyk_file_header &header, const AnaDataConstList &list);
    // Samples of a record that may be read: the header's count bounded by the record's own and
    // the slot.
    static int usableSamples(const _fyk_file_header &header, const _ana_data_info &record);

    // Face colour (r, g, b in 0..1) of one level f: (|255 - f|, |f - 128|, |f|) / 255.
    static std::array<float, 3> levelColour(int f);
    // Face colour of a round section: f = (L[X] + L[Y] + 2 L[X']) / 4.
    std::array<float, 3> sectionColour(int s) const;

    // Directions of the wall model by mode: A, B, floor, and whether the reference is X - X'
    // (1), Y - Y' (2) or none (0).
    struct WallDirections {
        int a, b, floor, reference;
    };
    static WallDirections wallDirections(int mode);

private:
    void reset(int count, int mode);
    void normaliseLevels(int low, int high);

    int m_nSectionCount = 0;
    int m_nMode = Round;
    double m_fNorm = 0;
    double m_fModelLength = 0;
    double m_fModelExtent = 0;
    double m_fMaxWallHeight = 0;
    double m_fMaxX = 0, m_fMinX = 0, m_fMaxY = 0, m_fMinY = 0;
    double m_dRefX = 0, m_dRefY = 0;
    int m_nWallDirA = 1, m_nWallDirB = 3, m_nFloorDir = 2;
    int m_nPeakAmplitude = 0;
    std::vector<Quadrant> m_quadrants[4];
    std::vector<WallSection> m_walls;
    std::vector<int> m_levels;
};
