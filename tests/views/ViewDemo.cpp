// A test window for the views that the hole/trench page does not show yet: it opens a recording
// through the loader, pushes it like the window and lays the views out as the page will, so that
// scripts/demo-views.sh can photograph them under Xvfb. Keys 1, 2, 3 choose the sections shown
// (X-X', Y-Y', both), as the section commands do. The wave list takes clicks and the wheel; its
// focus comes back to it from the window, as the hole page spreads it.
//   views_demo <file.fyk>


#include "core/CurrentFileInfo.h"
#include "core/DocumentLoader.h"
#include "core/FykGlobals.h"
#include "platform/ui/FontSetup.h"
#include "views/CkWaveListWidget.h"
#include "views/CkWaveRulertWidget.h"
#include "views/WaveDistanceScale.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTextStream>
#include <QVBoxLayout>


namespace {

class ViewDemo : public QWidget
{
public:
    ViewDemo(const QString &path, const FileHeaderPtr &header, int mask) : m_pHeader(header)
    {
        setWindowTitle(QStringLiteral("views demo - %1").arg(QFileInfo(path).fileName()));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(scaled(10), scaled(10), scaled(10), scaled(10));
        m_pInfo = new QLabel(this);
        layout->addWidget(m_pInfo);

        // The wave list as the hole page pushes it after a load.
        m_pList = new CkWaveListWidget(this);
        layout->addWidget(m_pList, 1);
        m_pList->clearData();
        m_pList->setFileHeader(header);
        m_pList->setWaveList(*CurrentFileInfo::instance()->anaDataList());
        m_pList->setShowSection(mask);
        m_pList->refreshViews(true);
        connect(m_pList, &CkWaveListWidget::focusWaveIndexChanged, m_pList,
                [this](qlonglong index) { m_pList->setFocusWaveIndex(index); });

        // The section view's upper ruler: a holder of fixed height with the scroll bar's column
        // kept free on the right.
        layout->addSpacing(scaled(20));
        m_pUpper = addRuler(layout, true);
        setMask(mask);
    }

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        if (e->key() >= Qt::Key_1 && e->key() <= Qt::Key_3)
            setMask(e->key() - Qt::Key_0);
        else
            QWidget::keyPressEvent(e);
    }

private:
    CkWaveRulertWidget *addRuler(QVBoxLayout *layout, bool bottom)
    {
        auto *holder = new QWidget(this);
        holder->setFixedHeight(scaled(30));
        auto *grid = new QGridLayout(holder);
        grid->setSpacing(0);
        grid->setContentsMargins(0, 0, scaled(20), 0);
        auto *ruler = new CkWaveRulertWidget(bottom, holder);
        grid->addWidget(ruler, 0, 0);
        layout->addWidget(holder);
        return ruler;
    }

    void setMask(int mask)
    {
        double lo = 0, hi = 0;
        waveDistanceRange(m_pHeader, &lo, &hi);
        const int m = scaled(40);
        const QMargins margins = mask == 3 ? QMargins(m, 0, m, 0) : (mask == 1 ? QMargins(m, 0, 0, 0) : QMargins(0, 0, m, 0));
        m_pUpper->setSectionMask(mask);
        m_pUpper->setRange(float(lo), float(hi));
        m_pUpper->setRulerMargins(margins.left(), margins.top(), margins.right(), margins.bottom());
        m_pList->setShowSection(mask);
        m_pInfo->setText(QStringLiteral("%1 records, distance range %2 .. %3 m, sections %4 (keys 1, 2, 3)")
                             .arg(CurrentFileInfo::instance()->groupCount())
                             .arg(lo, 0, 'f', 3)
                             .arg(hi, 0, 'f', 3)
                             .arg(mask == 3 ? QStringLiteral("X-X' and Y-Y'") : (mask == 1 ? QStringLiteral("X-X'") : QStringLiteral("Y-Y'"))));
    }

    FileHeaderPtr m_pHeader;
    QLabel *m_pInfo = nullptr;
    CkWaveListWidget *m_pList = nullptr;
    CkWaveRulertWidget *m_pUpper = nullptr;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: views_demo <file.fyk>\n";
        return 2;
    }
    installFontSubstitutions();
    QFont font = app.font();
    font.setFamily(QStringLiteral("微软雅黑"));
    font.setPixelSize(scaled(13));
    QApplication::setFont(font);

    FileHeaderPtr header = makeFileHeaderInfo();
    WaveGroupList groups;
    const DocumentLoader::FykResult res = DocumentLoader::loadFyk(QString::fromLocal8Bit(argv[1]), header, &groups);
    if (res.status != DocumentLoader::Status::Loaded) {
        QTextStream(stderr) << "views_demo: cannot open " << argv[1] << "\n";
        return 1;
    }
    ViewDemo demo(QString::fromLocal8Bit(argv[1]), header, res.sectionDisplay);
    demo.resize(1400, 900);
    demo.show();
    return app.exec();
}
