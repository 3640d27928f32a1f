/*
 * Checks the return code and the resulting pixels of BitBlt on small in-memory images. Flat
 * colours, in places with a few marked pixels, show which pixels were written and where they came
 * from. The table-driven tests run once per row, with the _data slot filling the table that its
 * partner fetches from. A copy that is clipped, even down to nothing, still returns 0; a wrong
 * image format or raster operation gives a non-zero code.
 */
#include "BitBlt.h"
#include "TestRegistry.h"

#include <QTest>

#include <climits>

namespace {

QImage Filled(int w, int h, QRgb colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

class BitBltTest : public QObject {
    Q_OBJECT

private slots:
    void operations_data() {
        QTest::addColumn<uint>("op");
        QTest::addColumn<uint>("expected");
        QTest::newRow("copy") << uint(SRCCOPY) << 0xff0f0f0fu;
        // Channel by channel on destination 00ff00 and source 0f0f0f: green is ff & 0f = 0f, red
        // and blue are 00 & 0f = 00.
        QTest::newRow("and") << uint(SRCAND) << 0xff000f00u;
        QTest::newRow("or") << uint(SRCPAINT) << 0xff0fff0fu;
    }

    void operations() {
        QFETCH(uint, op);
        QFETCH(uint, expected);
        QImage dest = Filled(4, 4, 0xff00ff00);
        const QImage src = Filled(4, 4, 0xff0f0f0f);
        QCOMPARE(BitBlt(dest, 1, 1, 2, 2, src, 0, 0, RasterOp(op)), 0);
        QCOMPARE(dest.pixel(1, 1), expected);
        QCOMPARE(dest.pixel(2, 2), expected);
        // The block covers (1, 1) to (2, 2), so the corners just outside it must keep the
        // destination colour.
        QCOMPARE(dest.pixel(0, 0), 0xff00ff00u);
        QCOMPARE(dest.pixel(3, 3), 0xff00ff00u);
    }

    void sourceOffset() {
        QImage src = Filled(10, 1, 0xff000000);
        src.setPixel(7, 0, 0xffabcdef);
        QImage dest = Filled(3, 1, 0xff000000);
        // Destination column 1 reads source column 6 + 1 = 7, the marked pixel.
        QCOMPARE(BitBlt(dest, 0, 0, 3, 1, src, 6, 0, SRCCOPY), 0);
        QCOMPARE(dest.pixel(1, 0), 0xffabcdefu);
    }

    void clipping_data() {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("sx");
        QTest::addColumn<int>("sy");
        QTest::addColumn<int>("changed");
        QTest::newRow("inside") << 0 << 0 << 2 << 2 << 0 << 0 << 4;
        QTest::newRow("past the right edge") << 3 << 0 << 5 << 1 << 0 << 0 << 1;
        QTest::newRow("left of the image") << -3 << 0 << 4 << 1 << 0 << 0 << 1;
        QTest::newRow("source beyond") << 0 << 0 << 4 << 4 << 3 << 3 << 1;
        // Destination (i, j) reads source (i - 3, j - 3), so only (3, 3) has a source pixel behind
        // it.
        QTest::newRow("source before") << 0 << 0 << 4 << 4 << -3 << -3 << 1;
        QTest::newRow("wholly outside") << 10 << 10 << 4 << 4 << 0 << 0 << 0;
        QTest::newRow("negative size") << 0 << 0 << -4 << 4 << 0 << 0 << 0;
        // Both starts are equally far out, so column 0 still reads source column 0 and all 16
        // pixels change. In the next row column 0 would read source column 1000000, so nothing
        // does.
        QTest::newRow("huge, both moved")
            << -1000000 << -1000000 << 2000000 << 2000000 << -1000000 << -1000000 << 16;
        QTest::newRow("huge, source moved away") << -1000000 << 0 << 2000000 << 4 << 0 << 0 << 0;
        // The block ends at INT_MIN + INT_MAX = -1, left of the image, while the source end
        // INT_MAX + INT_MAX does not fit an int, so clipping cannot rely on plain int sums.
        QTest::newRow("extremes") << INT_MIN << INT_MIN << INT_MAX << INT_MAX << INT_MAX << INT_MAX
                                  << 0;
        QTest::newRow("extreme size") << 0 << 0 << INT_MAX << INT_MAX << 0 << 0 << 16;
    }

    void clipping() {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(int, sx);
        QFETCH(int, sy);
        QFETCH(int, changed);
        QImage dest = Filled(4, 4, 0xff000000);
        const QImage src = Filled(4, 4, 0xffffffff);
        QCOMPARE(BitBlt(dest, x, y, w, h, src, sx, sy, SRCCOPY), 0);
        int count = 0;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                count += dest.pixel(i, j) == 0xffffffffu;
        QCOMPARE(count, changed);
    }

    void sameImage() {
        QImage image = Filled(4, 1, 0xff000000);
        image.setPixel(0, 0, 0xff111111);
        image.setPixel(1, 0, 0xff222222);
        // The ranges overlap: a plain left-to-right copy would overwrite pixel 1 before reading it
        // and put 0x111111 into pixel 2 as well.
        QCOMPARE(BitBlt(image, 1, 0, 2, 1, image, 0, 0, SRCCOPY), 0);
        QCOMPARE(image.pixel(1, 0), 0xff111111u);
        QCOMPARE(image.pixel(2, 0), 0xff222222u);
    }

    void refusals() {
        QImage dest = Filled(2, 2, 0xff000000);
        QImage argb(2, 2, QImage::Format_ARGB32);
        QVERIFY(BitBlt(dest, 0, 0, 2, 2, argb, 0, 0, SRCCOPY) != 0);
        QVERIFY(BitBlt(dest, 0, 0, 2, 2, QImage(), 0, 0, SRCCOPY) != 0);
        // Using one image for both sides is allowed, as sameImage shows, so only the operation
        // code can cause this refusal.
        QVERIFY(BitBlt(dest, 0, 0, 2, 2, dest, 0, 0, RasterOp(0x42)) != 0);
    }
};

ORVIK_TEST(BitBltTest)
#include "tst_bitblt.moc"
