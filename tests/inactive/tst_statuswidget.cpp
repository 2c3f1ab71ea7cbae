// The one-line information panel: its label, frame, margins and text.
#include "InactiveShots.h"
#include "inactive/StatusWidget.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QLabel>
#include <QtTest>

class TstStatusWidget : public QObject
{
    Q_OBJECT

private slots:
    void labelShowsTheInformation()
    {
        QWidget window;
        window.resize(420, 40);
        auto *layout = new QVBoxLayout(&window);
        auto *status = new StatusWidget(&window);
        layout->addWidget(status);

        auto *label = status->findChild<QLabel *>(QStringLiteral("labelLocalInfo"));
        QVERIFY(label);
        QCOMPARE(label->parentWidget(), status);
        QVERIFY(label->text().isEmpty());
        QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        QCOMPARE(label->frameShape(), QFrame::Panel);
        QCOMPARE(label->frameShadow(), QFrame::Sunken);
        auto *statusLayout = qobject_cast<QHBoxLayout *>(status->layout());
        QVERIFY(statusLayout);
        QCOMPARE(statusLayout->contentsMargins(), QMargins(0, 0, 0, 0));

        status->setLocalInfo(QStringLiteral("深度 12.350 m  通道 X-X'"));
        QCOMPARE(label->text(), QStringLiteral("深度 12.350 m  通道 X-X'"));
        status->setLocalInfo(QString());
        QVERIFY(label->text().isEmpty());

        status->setLocalInfo(QStringLiteral("深度 12.350 m  通道 X-X'"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(label->geometry().left(), 0);
        QVERIFY(inactiveshots::grab(&window, QStringLiteral("statuswidget")));
    }
};

QTEST_MAIN(TstStatusWidget)
#include "tst_statuswidget.moc"
