/*
 * Writes generated recordings to a temporary folder, opens them through the loader and hands the
 * result to a page or a single view. The loader fills the one shared document model, and the push
 * functions take the record list from that model, not from the hole they are given. Push a hole
 * before loading the next, or its header and flags meet another recording's list.
 */
#include "common/views/ViewFixture.h"

#include "core/DocumentNotifier.h"
#include "views/CkWaveWidgetBase.h"
#include "views/ShowCkWaveDataWidget.h"

namespace viewfixture {

synth::HolePlan defaultPlan(int points)
{
    synth::HolePlan plan;
    plan.points = points;
    plan.storeTrueFirstWave = true;
    return plan;
}

ViewFixture::ViewFixture()
    : m_header(makeFileHeaderInfo())
{
}

Hole ViewFixture::loadHole(const synth::HolePlan &plan, synth::FileVersion version, const QString &name)
{
    Hole hole;
    // The plan is fitted to the version first, so that truth and file come from the same plan.
    hole.plan = synth::planFor(plan, version);
    hole.truth = synth::computeTruth(hole.plan);
    hole.path = m_dir.filePath(name);
    hole.header = m_header;
    if (!m_dir.isValid() || !synth::writeFyk(hole.path, hole.plan, version)) {
        qWarning("viewfixture: cannot write %s", qPrintable(hole.path));
        return hole;
    }
    WaveGroupList groups;
    hole.result = DocumentLoader::loadFyk(hole.path, m_header, &groups);
    return hole;
}

void pushToPage(ShowCkWaveDataWidget &page, const Hole &hole)
{
    CurrentFileInfo *model = CurrentFileInfo::instance();
    page.clearData();
    page.setFileHeader(hole.header);
    page.setWaveList(*model->anaDataList());
    page.refresh3DModel();
    page.setShowSection(hole.result.sectionDisplay);
    page.setGrayImageMode(!hole.result.colour);
    page.setViewMode(hole.result.colour ? 2 : 1);
    page.refreshViews(true);
}

void repushToPage(ShowCkWaveDataWidget &page)
{
    CurrentFileInfo *model = CurrentFileInfo::instance();
    page.setFileHeader(model->fileHeader());
    page.setWaveList(*model->anaDataList());
    page.refreshViews(false);
}

void pushToView(CkWaveWidgetBase &view, const FileHeaderPtr &header)
{
    view.setFileHeader(header);
    view.setWaveList(*CurrentFileInfo::instance()->anaDataList());
    view.setFocusWaveIndex(0);
}

template <class Push, class Header>
void ModelFollower::follow(Push push, Header header)
{
    DocumentNotifier *n = CurrentFileInfo::notifier();
    // Copies push, because the connections outlive this call; this is captured too, so the
    // follower must stay where it is.
    const auto repush = [this, push] {
        ++m_nPushes;
        push();
    };
    m_connections << QObject::connect(n, &DocumentNotifier::recordsChanged, [repush](int, int) { repush(); })
                  << QObject::connect(n, &DocumentNotifier::imagesRebuilt, [repush](int) { repush(); })
                  << QObject::connect(n, &DocumentNotifier::documentReplaced, [repush] { repush(); })
                  << QObject::connect(n, &DocumentNotifier::headerChanged, [header] { header(); });
}

ModelFollower::ModelFollower(CkWaveWidgetBase &view)
{
    CkWaveWidgetBase *v = &view;
    follow(
        [v] {
            CurrentFileInfo *model = CurrentFileInfo::instance();
            v->setFileHeader(model->fileHeader());
            v->setWaveList(*model->anaDataList());
            v->update();
        },
        [v] { v->setFileHeader(CurrentFileInfo::instance()->fileHeader()); });
}

ModelFollower::~ModelFollower()
{
    // The connections have no context object, so Qt does not drop them when follower or view dies.
    // Without this loop a later announcement would call through dead pointers; the view must
    // outlive its follower.
    for (const QMetaObject::Connection &c : m_connections)
        QObject::disconnect(c);
}

} // namespace viewfixture
