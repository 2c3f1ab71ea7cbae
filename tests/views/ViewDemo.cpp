// A test window for the views that the hole/trench page does not show yet: it opens a recording
// through the loader, pushes it like the window and lays the views out as the page will, so that
// scripts/demo-views.sh can photograph them under Xvfb. Keys 1, 2, 3 choose the sections shown
// (X-X', Y-Y', both), as the section commands do.
//   views_demo <file.fyk>


#include "core/CurrentFileInfo.h"
#include "core/DocumentLoader.h"
#include "core/FykCompute.h"
#include "core/FykGlobals.h"
#include "platform/ui/FontSetup.h"
#include "views/CkWaveRulertWidget.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTextStream>
#include <QVBoxLayout>

#include <algorithm>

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
        layout->addStretch(1);

        // The section view's upper ruler, the wave list's ruler below: holders of fixed height
        // with the scroll bar's column kept free on the right.
        m_pUpper = addRuler(layout, true);
        layout->addSpacing(scaled(40));
        m_pLower = addRuler(layout, false);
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
        if (getMudGroupRange().first != -1 && getMudGroupRange().second != -1)
            getMudDistanceRange(m_pHeader, &lo, &hi);
        if (getDryGroupRange().first != -1 && getDryGroupRange().second != -1) {
            double ds = 0, de = 0;
            getDryDistanceRange(m_pHeader, &ds, &de);
            lo = std::min(lo, ds);
            hi = std::max(hi, de);
        }
        const int m = scaled(40);
        const QMargins margins = mask == 3 ? QMargins(m, 0, m, 0) : (mask == 1 ? QMargins(m, 0, 0, 0) : QMargins(0, 0, m, 0));
        for (CkWaveRulertWidget *r : {m_pUpper, m_pLower}) {
            r->setSectionMask(mask);
            r->setRange(float(lo), float(hi));
            r->setRulerMargins(margins.left(), margins.top(), margins.right(), margins.bottom());
        }
        m_pInfo->setText(QStringLiteral("%1 records, distance range %2 .. %3 m, sections %4 (keys 1, 2, 3)")
                             .arg(CurrentFileInfo::instance()->groupCount())
                             .arg(lo, 0, 'f', 3)
                             .arg(hi, 0, 'f', 3)
                             .arg(mask == 3 ? QStringLiteral("X-X' and Y-Y'") : (mask == 1 ? QStringLiteral("X-X'") : QStringLiteral("Y-Y'"))));
    }

    FileHeaderPtr m_pHeader;
    QLabel *m_pInfo = nullptr;
    CkWaveRulertWidget *m_pUpper = nullptr;
    CkWaveRulertWidget *m_pLower = nullptr;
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
    demo.resize(1200, 400);
    demo.show();
    return app.exec();
}
