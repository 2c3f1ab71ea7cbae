#pragma once
// Synthetic recordings with known walls.
//
// A described hole (sampling set, geometry, shape, dry part) is turned into .fyk files of
// every version and into .tcz sediment files, written byte for byte from the packed records
// alone, so that the readers, decoders and converters can be checked against files they did
// not make themselves. The wall distances are chosen on the sample grid, so every derived
// value (onset sample, wall distance, diameter, verticality, volume) has an exact expectation.
//
// Defaults give the ground-truth hole: S 400, 200 kHz, delay 192 us, zero offset 32 us,
// 1500 m/s, probe 120 mm -> first sample at 0.18 m, 3.75 mm per sample; N 400 points at
// 50 mm, depth index 20 + i; radius 0.6 + 0.05 sin(2 pi z / 10), centre drifting 0.5 % in X.

#include <QByteArray>
#include <QString>
#include <QVector>

#include <array>
#include <functional>
#include <optional>

namespace synth {

enum class FileVersion {
    Raw16,   // "KAROVLIN ORG VER20170821", 16-bit codes
    Raw14,   // "KAROVLIN A14", 14-bit codes
    Ana10,   // "KAROVLIN FYK VER20170821" (or "KAROVLIN T14" with sample14), 1.0 structure + points
    Ana20,   // "KAROVLIN FYK VER20240101", header + raw groups + analysis records
};

// Parses "raw16", "raw14", "v10", "v20"; false for anything else.
bool parseVersion(const QString &name, FileVersion *out);

enum class Shape { Round = 0, Trench = 1, SquarePile = 2 };

// Wall distances (m) of one point per direction 0 Y', 1 X, 2 Y, 3 X', before quantisation.
using WallFunction = std::function<std::array<double, 4>(int point, double depthBelowFirst)>;

struct HolePlan {
    // Sampling, mud set (analysis copies are written with the same values).
    int points = 400;             // N
    int samples = 400;            // S, 1..4096
    int sampleRate = 200;         // kHz
    int delay = 192;              // us
    int zeroOffset = 32;          // us
    float soundSpeed = 1500.0f;   // m/s
    float probeDiameter = 120.0f; // mm
    float encoderSpacing = 50.0f; // mm per depth index
    int firstDepthIndex = 20;     // depth index of point 0

    // Shape: hole, trench (sub-type 0..5), square pile.
    Shape shape = Shape::Round;
    int trenchType = 0;
    int designDiameterMM = 1200;

    // Geometry (m): radius profile and centre drift, unless `walls` is set.
    double radius = 0.6;
    double radiusAmplitude = 0.05;
    double radiusPeriod = 10.0;   // m; <= 0 for a constant radius
    double inclinationX = 0.005;  // centre offset per metre of depth
    double inclinationY = 0.0;
    bool staircaseCentre = false; // centre X moves in whole samples (exact verticality variant)
    WallFunction walls;           // optional override

    // Dry part over mud (mixed hole): the first dryCount points are in air.
    int dryCount = 0;
    int drySampleRate = 100;
    int dryDelay = 0;
    int dryZeroOffset = 0;
    float drySoundSpeed = 340.0f;

    // Echo burst: s[j] = round(amp sin(2 pi (j - b) / period)) for b <= j < b + length.
    int burstAmplitude = 2000;
    int burstPeriod = 8;
    int burstLength = 60;

    // 14-bit samples (raw "A14"; analysis texts "T14").
    bool sample14 = false;
    // Version text written instead of the version's own (at most 24 bytes, zero-padded).
    QByteArray versionText;

    // What analysis files store per record: the true onsets (with travel times) or `storedFirstWave`.
    bool storeTrueFirstWave = false;
    int storedFirstWave = -100;
    // Distinct reserved words A/B per record and direction (A = 1000 i + 10 k + 1, B = ... + 2).
    bool fillReservedWords = false;
    // What a raw header carries in fWallDistance (order X, X', Y, Y'). The instrument writes its
    // preset first-wave positions, sample indices: by default the first point's onsets, or
    // `presetWall` when given. `rawWallInMetres` writes the mouth wall distances in metres
    // instead, the form analysis headers carry.
    std::optional<std::array<float, 4>> presetWall;
    bool rawWallInMetres = false;
    // Header's point count when it should differ from the points written (-1: the points).
    int headerCountOverride = -1;
    // Raw groups an analysis 2.0 file holds when they should differ from its records, as other
    // tools write them after deleting or pasting points (-1: one per point). Fewer are the
    // first ones; more repeat the last point's group.
    int groupsOverride = -1;

    QString project = QStringLiteral("Synthetic project");
    QString number = QStringLiteral("SZ-1");
};

// The geometry behind one point, and what a correct reader must find.
struct PointTruth {
    int depthIndex = 0;
    float depthMM = 0.0f;            // raw group depth
    bool dry = false;
    double start = 0.0;              // m, distance of sample 0
    double step = 0.0;               // m per sample
    double radius = 0.0;             // m
    double cx = 0.0, cy = 0.0;       // m, centre offset from the probe
    std::array<int, 4> onset{};      // first burst sample per direction
    std::array<double, 4> wall{};    // quantised wall distance per direction, m (= start + onset * step)
    std::array<int, 4> travelTime{}; // onset * period + delay - zero offset, us
};

struct HoleTruth {
    QVector<PointTruth> points;
    double mudStart = 0.0, mudStep = 0.0;
    double dryStart = 0.0, dryStep = 0.0;
};

// The plan as a file of that version holds it: Raw14 implies sample14, Raw16 clears it.
// Use it before expectedAmplitude when the version decides the sample width.
HolePlan planFor(const HolePlan &plan, FileVersion version);

// Quantised geometry and onsets of every point.
HoleTruth computeTruth(const HolePlan &plan);

// Decoded amplitude a correct reader yields for sample j of direction dir at point i
// (16-bit: the burst; 14-bit: 1225 + burst / 2, as 14-bit codes are unsigned).
int expectedAmplitude(const HolePlan &plan, const HoleTruth &truth, int point, int dir, int j);

// Raw instrument code that decodes exactly to amplitude a (16-bit: -2448..2450; 14-bit: 1..2449).
uint16_t encode16(int a);
uint16_t encode14(int a);

// Whole file images and writers. False when the plan is unusable or the file cannot be written.
QByteArray fykBytes(const HolePlan &plan, FileVersion version);
bool writeFyk(const QString &path, const HolePlan &plan, FileVersion version);

// Presets.
HolePlan performancePlan();       // 2,000 points x 4,096 samples
HolePlan mixedHolePlan();         // first 40 points dry (hole mode 7)
HolePlan smallPlan(int points, int samples); // tiny files for unit and fuzz seeds

// Sediment files.
enum class TczProfile {
    Ramp,     // point i: pressure 1000 + 10 i, angle 0.01 i (counts and offsets easy to check)
    Sediment  // a probe sinking into sediment: pressure rising to about 180, angle 2..15 degrees
};
struct TczPlan {
    int points = 200;
    float step = 20.0f;           // fCzStep, mm/s
    int thickness = 150;          // nCzThickness, mm
    bool oldHeader = false;       // the older 256-byte header form
    int countField = -1;          // count written into the header (-1: points)
    QString project = QStringLiteral("Synthetic project");
    QString number = QStringLiteral("SZ-1");
    TczProfile profile = TczProfile::Ramp;
};
// Point i holds value i and the pressure and angle of the plan's profile.
QByteArray tczBytes(const TczPlan &plan);
bool writeTcz(const QString &path, const TczPlan &plan);

} // namespace synth
