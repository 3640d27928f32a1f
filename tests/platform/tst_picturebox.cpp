/*
 * Checks that a PictureBox keeps two images apart: the picture last set, and a backing image that
 * drawing changes and the screen shows. Setting a picture resets the backing image and the size at
 * once, but the Paint signal waits for the event loop. The tests therefore let the loop run before
 * they count signals.
 */
#include "BitBlt.h"
#include "PictureBox.h"
#include "TestRegistry.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class PictureBoxTest : public QObject {
    Q_OBJECT

private slots:
    void settingThePicture() {
        PictureBox box;
        QSignalSpy paints(&box, &PictureBox::Paint);
        QImage picture(30, 20, QImage::Format_RGB32);
        picture.fill(0xff336699);
        box.SetPicture(picture);
        QCOMPARE(box.size(), QSize(30, 20));
        QCOMPARE(box.Image().pixel(5, 5), 0xff336699u);
        // Drawing goes to the backing image only.
        QImage dot(1, 1, QImage::Format_RGB32);
        dot.fill(0xffffffff);
        QCOMPARE(BitBlt(box, 5, 5, 1, 1, dot, 0, 0, SRCCOPY), 0);
        QCOMPARE(box.Image().pixel(5, 5), 0xffffffffu);
        QCOMPARE(box.Picture().pixel(5, 5), 0xff336699u);
        // Paint comes later, from the event loop, once for two requests.
        box.SetPicture(picture);
        QCOMPARE(box.Image().pixel(5, 5), 0xff336699u);
        QCOMPARE(paints.count(), 0);
        QTRY_COMPARE(paints.count(), 1);
        // Gives a second Paint time to arrive; QTRY_COMPARE stops at the first match and would
        // miss it.
        QTest::qWait(20);
        QCOMPARE(paints.count(), 1);
    }

    void firstShowPaints() {
        PictureBox box;
        QSignalSpy paints(&box, &PictureBox::Paint);
        box.show();
        QTRY_COMPARE(paints.count(), 1);
        box.hide();
        // Only the first show asks for a Paint, so showing the box again must leave the count at
        // 1.
        box.show();
        QTest::qWait(20);
        QCOMPARE(paints.count(), 1);
    }

    void screenShowsTheBackingImage() {
        PictureBox box;
        QImage picture(10, 10, QImage::Format_RGB32);
        picture.fill(0xff000000);
        box.SetPicture(picture);
        QImage dot(2, 2, QImage::Format_RGB32);
        dot.fill(0xff00ff00);
        BitBlt(box, 4, 4, 2, 2, dot, 0, 0, SRCCOPY);
        // grab renders the widget without a show, and converting to RGB32 gives pixel values with
        // alpha 0xff that compare directly with the constants.
        const QImage shown = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.pixel(4, 4), 0xff00ff00u);
        QCOMPARE(shown.pixel(0, 0), 0xff000000u);
    }

    void unreadablePictureKeepsTheOld() {
        PictureBox box;
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(0xff123456);
        box.SetPicture(picture);
        QTemporaryDir folder;
        QVERIFY(box.LoadPicture(folder.filePath("missing.bmp")) != 0);
        QFile junk(folder.filePath("junk.bmp"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        // The text begins with the BMP signature BM, so a look at the first two bytes is not
        // enough to reject it.
        junk.write("BM not really a picture");
        // Closing writes out the buffered bytes before LoadPicture opens the file by name.
        junk.close();
        QVERIFY(box.LoadPicture(junk.fileName()) != 0);
        QCOMPARE(box.Picture().pixel(0, 0), 0xff123456u);
        QCOMPARE(box.size(), QSize(8, 8));
    }
};

ORVIK_TEST(PictureBoxTest)
#include "tst_picturebox.moc"
