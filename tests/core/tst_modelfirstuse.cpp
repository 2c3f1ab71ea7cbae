// The model's very first use: a listener connected to its announcements before the model exists,
// which reads the model when it hears of a change, neither hangs in the model's construction nor
// hears of the empty start; it hears of every later change. Its own process: the model must not
// have been used before.
#include "core/CurrentFileInfo.h"
#include "core/DocumentNotifier.h"

#include <QtTest>

class TstModelFirstUse : public QObject
{
    Q_OBJECT
private slots:
    void listenerBeforeTheModel()
    {
        int heard = 0;
        int counted = -1;
        QObject::connect(DocumentNotifier::instance(), &DocumentNotifier::documentReplaced, [&] {
            ++heard;
            counted = CurrentFileInfo::instance()->groupCount();
        });
        QVERIFY(CurrentFileInfo::instance()->isEmpty());
        QCOMPARE(heard, 0);
        CurrentFileInfo::instance()->reset();
        QCOMPARE(heard, 1);
        QCOMPARE(counted, 0);
    }
};

QTEST_GUILESS_MAIN(TstModelFirstUse)
#include "tst_modelfirstuse.moc"
