#pragma once
// Views get their data the way the program gives it: a generated recording is written to a file,
// opened through the real loader (model, header record, group ranges, section images) and pushed
// into the page as the document controller does after a load.

#include "core/CurrentFileInfo.h"
#include "core/DocumentLoader.h"
#include "core/FykRecords.h"
#include "tools/synth/Synth.h"

#include <QList>
#include <QMetaObject>
#include <QString>
#include <QTemporaryDir>

class CkWaveWidgetBase;
class ShowCkWaveDataWidget;

namespace viewfixture {

// Worked values of the generator's default hole (S 400, 200 kHz, delay 192 us, zero offset 32 us,
// 1500 m/s, probe 120 mm, 50 mm spacing, depth index 20 + i), from the distance formulas.
constexpr double kMudStart = 0.18;       // m, distance of sample 0 from the probe centre
constexpr double kMudEnd = 1.68;         // m, distance of the sample after the last
constexpr double kMetresPerSample = 0.00375;
constexpr int kSampleOffset = 48;        // image columns before sample 0
constexpr int kImageWidth = 448;         // S + sample offset

// The default hole with its true first-wave positions stored, of the given number of points.
synth::HolePlan defaultPlan(int points = 60);

struct Hole {
    QString path;
    synth::HolePlan plan;
    synth::HoleTruth truth;
    DocumentLoader::FykResult result;
    FileHeaderPtr header;                // the one header record of the open document
    bool ok() const { return result.status == DocumentLoader::Status::Loaded; }
};

class ViewFixture
{
public:
    ViewFixture();
    // Writes plan as a file of version into the fixture's folder and opens it through the
    // loader; every load reuses the fixture's header record, as the window does.
    Hole loadHole(const synth::HolePlan &plan, synth::FileVersion version = synth::FileVersion::Ana20,
                  const QString &name = QStringLiteral("hole.fyk"));
    QString dir() const { return m_dir.path(); }
    FileHeaderPtr header() const { return m_header; }

private:
    QTemporaryDir m_dir;
    FileHeaderPtr m_header;
};

// The page calls the controller makes after a load, in its order: clear, header, the model's
// record list, 3D model, section mask, image kind, view mode, refresh with the focus reset.
void pushToPage(ShowCkWaveDataWidget &page, const Hole &hole);

// The model's header and current list handed to the page again, then a refresh that keeps the
// focus (what the page does itself on the model's announcements), without a change of the model.
void repushToPage(ShowCkWaveDataWidget &page);

// What the page hands each view it holds: the header, then the model's current record list,
// then the focus of a fresh file (record 0).
void pushToView(CkWaveWidgetBase &view, const FileHeaderPtr &header);

// Follows the model's announcements for one view outside a page, as its page would: records
// changed, images rebuilt or another document → the model's header and list handed over and a
// repaint; header changed → the header alone. Stops when destroyed. (A page follows the model
// itself.)
class ModelFollower
{
public:
    explicit ModelFollower(CkWaveWidgetBase &view);
    ~ModelFollower();
    ModelFollower(const ModelFollower &) = delete;
    ModelFollower &operator=(const ModelFollower &) = delete;
    int pushes() const { return m_nPushes; } // re-pushes made so far

private:
    template <class Push, class Header>
    void follow(Push push, Header header);
    QList<QMetaObject::Connection> m_connections;
    int m_nPushes = 0;
};

} // namespace viewfixture
