// The one-line information panel as it is seen: a sunken frame around the whole widget (no
// margin), the text drawn from its left end, nothing drawn for no text.
#include "InactiveShots.h"
#include "inactive/StatusWidget.h"

#include <QImage>
#include <QLabel>
#include <QVBoxLayout>
#include <QtTest>

#include <map>

namespace {

int grayAt(const QImage &image, int x, int y)
{
    return qGray(image.pixel(x, y));
}

// Columns inside the frame (two pixels of it on each side) that hold a pixel of another colour
// than the panel's most common one: the drawn text.
struct Ink {
    int left = -1;
    int right = -1;
};

Ink inkOf(const QImage &image)
{
    std::map<QRgb, int> counts;
    for (int y = 2; y < image.height() - 2; ++y)
        for (int x = 2; x < image.width() - 2; ++x)
            ++counts[image.pixel(x, y)];
    QRgb background = 0;
    int most = -1;
    for (const auto &c : counts) {
        if (c.second > most) {
            most = c.second;
            background = c.first;
        }
    }
    Ink ink;
    for (int x = 2; x < image.width() - 2; ++x) {
        for (int y = 2; y < image.height() - 2; ++y) {
            if (image.pixel(x, y) != background) {
                if (ink.left < 0)
                    ink.left = x;
                ink.right = x;
                break;
            }
        }
    }
    return ink;
}

}

class TstStatusWidget : public QObject
{
    Q_OBJECT

private slots:
    void panelShowsItsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("shortText");
        QTest::newRow("depth and direction") << QStringLiteral("深度 12.350 m  通道 X-X'") << false;
        QTest::newRow("one letter") << QStringLiteral("A") << true;
        QTest::newRow("nothing") << QString() << true;
    }

    void panelShowsItsText()
    {
        QFETCH(QString, text);
        QFETCH(bool, shortText);
        QWidget window;
        window.resize(420, 40);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *status = new StatusWidget(&window);
        layout->addWidget(status);
        // A text shown before is replaced, never appended to.
        status->setLocalInfo(QStringLiteral("深度 99.999 m  通道 Y-Y'"));
        status->setLocalInfo(text);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *label = status->findChild<QLabel *>(QStringLiteral("labelLocalInfo"));
        QVERIFY(label);
        QCOMPARE(label->text(), text);

        const QImage image = status->grab().toImage();
        QVERIFY(!image.isNull());
        const int w = image.width(), h = image.height();
        const int background = grayAt(image, w / 2, h - 4);
        // Sunken: the frame's left and top edges darker than the panel, its right and bottom
        // edges lighter, all on the widget's own border (no margin around the frame).
        QVERIFY2(grayAt(image, 0, h / 2) < background, "left edge not dark");
        QVERIFY2(grayAt(image, w / 2, 0) < background, "top edge not dark");
        QVERIFY2(grayAt(image, w - 1, h / 2) > grayAt(image, 0, h / 2), "right edge not lighter than the left");
        QVERIFY2(grayAt(image, w / 2, h - 1) > grayAt(image, w / 2, 0), "bottom edge not lighter than the top");

        const Ink ink = inkOf(image);
        if (text.isEmpty()) {
            QCOMPARE(ink.left, -1);
        } else {
            // The text begins at the panel's left end...
            QVERIFY2(ink.left >= 0 && ink.left <= 8, qPrintable(QString::number(ink.left)));
            // ...and a short one stays there.
            if (shortText)
                QVERIFY2(ink.right < w / 4, qPrintable(QString::number(ink.right)));
        }
        QVERIFY(inactiveshots::grab(&window, QStringLiteral("statuswidget")));
    }
};

QTEST_MAIN(TstStatusWidget)
#include "tst_statuswidget.moc"
