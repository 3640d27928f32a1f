// The generated pictures and sounds: sizes, file formats, and the pixel rules the game's masked
// drawing depends on (a sprite draws only where its mask is black).
#include "TestRegistry.h"

#include <QFile>
#include <QImage>
#include <QTest>
#include <QtEndian>

namespace {

// Converting to Format_RGB32 gives the pixel tests one 32-bit layout whatever depth the PNG was
// stored in. pictureSizes does without this step, since it asks only for size and presence.
QImage Resource(const QString& name) {
    return QImage(QStringLiteral(":/art/") + name + QStringLiteral(".png"))
        .convertToFormat(QImage::Format_RGB32);
}

// ORVIK_DATA_DIR has to be a string literal macro, because it is joined to the slash at compile
// time.
QString DataFile(const char* name) {
    return QStringLiteral(ORVIK_DATA_DIR "/") + QLatin1String(name);
}

// A Format_RGB32 pixel reads with 0xff in its top byte, so white comes back as 0xffffffff. Masking
// that byte off lets the tests compare with plain values such as 0xffffff and 0.
QRgb Rgb(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xffffffU;
}

// QRect's bottom() and right() are the last row and column inside, hence the <= in both loops: a
// 50 x 50 rectangle at 0,0 runs from 0 to 49 and sums 2500 pixels. The rectangle must not be
// empty, as its area is the divisor, and must lie within the image.
double MeanLuminance(const QImage& image, const QRect& rect) {
    double sum = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            sum += qGray(image.pixel(x, y));
        }
    }
    return sum / (rect.width() * rect.height());
}

} // namespace

// Qt Test pairs each slot with the one of the same name ending in _data and runs it once for every
// row that slot adds. The class has no fields, so no test depends on another having run.
class ArtTest : public QObject {
    Q_OBJECT

private slots:
    void boards_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("marble") << DataFile("board.bmp");
        QTest::newRow("plain") << DataFile("board2.bmp");
    }

    void boards() {
        QFETCH(QString, file);
        QFile bmp(file);
        QVERIFY(bmp.open(QIODevice::ReadOnly));
        // A BMP starts with a 14-byte file header and a 40-byte info header, 54 bytes in all. The
        // raw bytes are checked because QImage would load other colour depths just as well.
        const QByteArray header = bmp.read(54);
        QCOMPARE(header.left(2), QByteArray("BM"));
        // The bit count sits 14 bytes into the info header, at 14 + 14 = 28. It is stored low byte
        // first, so it is decoded explicitly and not by the host's byte order.
        QCOMPARE(qFromLittleEndian<quint16>(header.constData() + 28), quint16(24));
        const QImage board(file);
        // Eight squares of 50 pixels fill 400 x 400; the remaining 18 columns at the right belong
        // to no square and are not measured below.
        QCOMPARE(board.size(), QSize(418, 400));
        // Every light square, (column + row) even, is lighter than every dark one.
        double darkest = 255;
        // The two extremes start at the wrong ends of the scale so that the first mean of each
        // kind replaces them. darkest ends as the lowest mean among the light squares, lightest as
        // the highest among the dark ones.
        double lightest = 0;
        for (int row = 1; row <= 8; ++row) {
            for (int column = 1; column <= 8; ++column) {
                // Columns and rows count from 1, pixels from 0: square (3, 1) covers x 100 to 149
                // and y 0 to 49.
                const double mean =
                    MeanLuminance(board, QRect(50 * (column - 1), 50 * (row - 1), 50, 50));
                if ((column + row) % 2 == 0) {
                    darkest = std::min(darkest, mean);
                } else {
                    lightest = std::max(lightest, mean);
                }
            }
        }
        // The worst pair decides, not the average. If the lightest dark square has a mean of 120,
        // the darkest light square must be above 160.
        QVERIFY2(darkest > lightest + 40,
                 qPrintable(QString("light %1, dark %2").arg(darkest).arg(lightest)));
    }

    // shortest and longest are limits in seconds, and a length equal to either one still passes.
    void sounds_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<double>("shortest");
        QTest::addColumn<double>("longest");
        QTest::newRow("splash") << DataFile("Splash.wav") << 2.5 << 3.0;
        QTest::newRow("move") << DataFile("move.wav") << 0.03 << 0.5;
        QTest::newRow("move done") << DataFile("move2.wav") << 0.05 << 0.8;
        QTest::newRow("invalid") << DataFile("invalid.wav") << 0.05 << 0.8;
        QTest::newRow("check") << DataFile("check.wav") << 0.05 << 1.0;
        QTest::newRow("check notice") << DataFile("CheckWiz.wav") << 1.5 << 2.0;
        QTest::newRow("checkmate notice") << DataFile("CheckMateWiz.wav") << 2.0 << 3.0;
    }

    void sounds() {
        QFETCH(QString, file);
        QFETCH(double, shortest);
        QFETCH(double, longest);
        QFile wave(file);
        QVERIFY(wave.open(QIODevice::ReadOnly));
        const QByteArray bytes = wave.readAll();
        // The fixed header takes 12 bytes for RIFF and WAVE, 24 for the format chunk and 8 for the
        // data chunk's head. This check also keeps the reads at fixed offsets below inside the
        // buffer.
        QVERIFY(bytes.size() > 44);
        const char* data = bytes.constData();
        // Both helpers hold only the pointer, so bytes must stay alive and unmodified while they
        // are used.
        const auto u16 = [data](int at) { return qFromLittleEndian<quint16>(data + at); };
        const auto u32 = [data](int at) { return qFromLittleEndian<quint32>(data + at); };
        QCOMPARE(bytes.mid(0, 4), QByteArray("RIFF"));
        // The RIFF size leaves out its own 8 leading bytes: a file of 44144 bytes must say 44136.
        QCOMPARE(u32(4), quint32(bytes.size() - 8));
        // Asking for the format chunk straight after WAVE pins the offsets of all the fields read
        // afterwards.
        QCOMPARE(bytes.mid(8, 8), QByteArray("WAVEfmt "));
        QCOMPARE(u32(16), quint32(16));
        QCOMPARE(u16(20), quint16(1)); // PCM
        QCOMPARE(u16(22), quint16(1)); // mono
        const quint32 rate = u32(24);
        QVERIFY(rate == 22050 || rate == 44100);
        // Bytes per second are the rate times one channel of two bytes, so 22050 must give 44100.
        // The next two fields repeat the same facts as 2 bytes a frame and 16 bits a sample.
        QCOMPARE(u32(28), rate * 2);
        QCOMPARE(u16(32), quint16(2));
        QCOMPARE(u16(34), quint16(16));
        QCOMPARE(bytes.mid(36, 4), QByteArray("data"));
        const quint32 length = u32(40);
        // The samples must run to the very end of the file, with no chunk after them. The check of
        // the last sample further down relies on this.
        QCOMPARE(length, quint32(bytes.size() - 44));
        // Two bytes make a sample: 132300 bytes at 22050 a second are 66150 samples, or 3.0
        // seconds. Dividing by 2.0 keeps the fraction.
        const double seconds = length / 2.0 / rate;
        QVERIFY2(seconds >= shortest && seconds <= longest, qPrintable(QString::number(seconds)));
        // Audible, unclipped, and silent at both ends, so that it starts and stops without a click.
        int peak = 0;
        // Each sample is widened to int before abs, because -32768 has no positive counterpart in
        // 16 bits. Such a sample gives a peak of 32768, which the upper limit below rejects.
        for (quint32 i = 0; i < length / 2; ++i) {
            peak = std::max(peak, std::abs(int(qFromLittleEndian<qint16>(data + 44 + 2 * i))));
        }
        QVERIFY(peak > 8000);
        QVERIFY(peak < 32767);
        QCOMPARE(qFromLittleEndian<qint16>(data + 44), qint16(0));
        QCOMPARE(qFromLittleEndian<qint16>(data + bytes.size() - 2), qint16(0));
    }

    void pictureSizes_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        const struct {
            const char* name;
            int width;
            int height;
        } pictures[] = {{"picPlayer1_0", 270, 45},
                        {"picPlayer1_1", 270, 45},
                        {"picPlayer2_0", 270, 45},
                        {"picPlayer2_1", 270, 45},
                        {"picPlayerMask_0", 270, 45},
                        {"picPlayerMask_1", 270, 45},
                        {"PicTakenP1", 100, 20},
                        {"PicTakenP2", 100, 20},
                        {"PicTakenMask", 100, 20},
                        {"picSelect", 50, 50},
                        {"picSelectMask", 50, 50},
                        {"ImgSplash", 320, 200},
                        {"imgPlayer1Turn", 200, 23},
                        {"imgPlayer2Turn", 200, 23},
                        {"imgLogo", 50, 45},
                        {"ImgPieces_0", 300, 120},
                        {"ImgPieces_1", 300, 120},
                        {"imgQueened", 200, 200},
                        {"frmCheckRed", 284, 350},
                        {"frmCheckBlue", 284, 350},
                        {"frmCheckMateRed", 418, 369},
                        {"frmCheckMateBlue", 418, 369},
                        {"frmWait", 200, 150},
                        {"orvik", 64, 64},
                        {"plexan", 64, 64}};
        // The picture's name doubles as the row name, so a failure says which picture is wrong.
        for (const auto& picture : pictures) {
            QTest::newRow(picture.name)
                << QString::fromLatin1(picture.name) << QSize(picture.width, picture.height);
        }
    }

    void pictureSizes() {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        const QImage image(QStringLiteral(":/art/") + name + QStringLiteral(".png"));
        // A picture that cannot be loaded is reported here by name, before it could show up as a
        // mere size mismatch.
        QVERIFY2(!image.isNull(), qPrintable(name));
        QCOMPARE(image.size(), size);
    }

    void spriteMasks_data() {
        QTest::addColumn<QString>("red");
        QTest::addColumn<QString>("blue");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QSize>("cell");
        QTest::addColumn<int>("blankCells"); // leading cells with no sprite
        QTest::newRow("tokens") << "picPlayer1_0"
                                << "picPlayer2_0"
                                << "picPlayerMask_0" << QSize(45, 45) << 0;
        QTest::newRow("figures") << "picPlayer1_1"
                                 << "picPlayer2_1"
                                 << "picPlayerMask_1" << QSize(45, 45) << 0;
        // Six tray cells of 15 pixels use 90 of the picture's 100 columns. The first cell holds no
        // sprite, hence the 1.
        QTest::newRow("tray") << "PicTakenP1"
                              << "PicTakenP2"
                              << "PicTakenMask" << QSize(15, 20) << 1;
    }

    void spriteMasks() {
        QFETCH(QString, red);
        QFETCH(QString, blue);
        QFETCH(QString, mask);
        QFETCH(QSize, cell);
        QFETCH(int, blankCells);
        const QImage redSprites = Resource(red);
        const QImage blueSprites = Resource(blue);
        const QImage masks = Resource(mask);
        // The loops read all three pictures at the same coordinates, so they must have equal
        // sizes.
        QCOMPARE(redSprites.size(), masks.size());
        QCOMPARE(blueSprites.size(), masks.size());
        // Cells are numbered from 0, while the drawing takes cell abs(code) - 1: code 3 is found
        // at x 90 to 134 in a token picture.
        for (int piece = 0; piece < 6; ++piece) {
            int covered = 0;
            qint64 redInRed = 0;
            qint64 blueInRed = 0;
            qint64 redInBlue = 0;
            qint64 blueInBlue = 0;
            for (int y = 0; y < cell.height(); ++y) {
                for (int x = cell.width() * piece; x < cell.width() * (piece + 1); ++x) {
                    const QRgb m = Rgb(masks, x, y);
                    // The board is ANDed with the mask, so only pure black and pure white work:
                    // black clears a pixel fully, white keeps it whole, and a grey would leave
                    // some of the board's bits behind.
                    QVERIFY2(m == 0 || m == 0xffffffU,
                             qPrintable(QString("mask %1,%2").arg(x).arg(y)));
                    const QRgb r = Rgb(redSprites, x, y);
                    const QRgb b = Rgb(blueSprites, x, y);
                    if (m != 0) {
                        // Where the mask is white the board survives the AND, and the sprite is
                        // then ORed over it. Anything but black there would tint the board around
                        // the figure.
                        QVERIFY2(r == 0 && b == 0,
                                 qPrintable(QString("sprite outside mask at %1,%2").arg(x).arg(y)));
                        continue;
                    }
                    // One mask serves both sides, so one count does for both. A 45 x 45 cell has
                    // 2025 pixels and needs more than 405 covered; a 15 x 20 tray cell needs more
                    // than 60.
                    ++covered;
                    redInRed += qRed(r);
                    blueInRed += qBlue(r);
                    redInBlue += qRed(b);
                    blueInBlue += qBlue(b);
                }
            }
            if (piece < blankCells) {
                // No covered pixel means the mask is white throughout the cell, and the loop above
                // has then already found both sprites black there.
                QCOMPARE(covered, 0);
                continue;
            }
            // A real figure, mostly inside its cell, in its side's colour.
            QVERIFY2(covered > cell.width() * cell.height() / 5,
                     qPrintable(QString::number(piece)));
            // Whole-cell sums are compared, so single pixels may be neutral, such as an outline,
            // as long as the side's colour prevails.
            QVERIFY(redInRed > blueInRed);
            QVERIFY(blueInBlue > redInBlue);
        }
        // Nothing beyond the six cells.
        for (int y = 0; y < masks.height(); ++y) {
            // The token pictures end at 6 x 45 = 270, so nothing is tested there; for the tray
            // this covers columns 90 to 99.
            for (int x = 6 * cell.width(); x < masks.width(); ++x) {
                QCOMPARE(Rgb(masks, x, y), 0xffffffU);
            }
        }
    }

    void selectFrame() {
        const QImage frame = Resource(QStringLiteral("picSelect"));
        const QImage mask = Resource(QStringLiteral("picSelectMask"));
        for (int y = 0; y < 50; ++y) {
            for (int x = 0; x < 50; ++x) {
                // The frame is two pixels wide at the left and top (0, 1) and three at the right
                // and bottom (47 to 49). That leaves 2 to 46 free, exactly the 45 x 45 area a
                // token is drawn into.
                const bool onFrame = x < 2 || y < 2 || x > 46 || y > 46;
                QCOMPARE(Rgb(frame, x, y), onFrame ? 0x00ff00U : 0U);
                // The mask is the frame's inverse, black where the green is drawn and white
                // inside, so a piece under the selection stays visible.
                QCOMPARE(Rgb(mask, x, y), onFrame ? 0U : 0xffffffU);
            }
        }
    }

    void queenedPanel() {
        const QImage panel = Resource(QStringLiteral("imgQueened"));
        // qRgb sets the alpha byte, which Rgb strips, so the expected value is masked as well.
        QCOMPARE(Rgb(panel, 100, 100), qRgb(153, 153, 153) & 0xffffffU);
        QCOMPARE(Rgb(panel, 0, 0), 0U);
        QCOMPARE(Rgb(panel, 199, 199), 0U);
        // Just inside the border, the left edge must be lighter than the 153 grey of the face and
        // the right edge darker, which gives a raised look.
        QVERIFY(qGray(panel.pixel(1, 100)) > 153);
        QVERIFY(qGray(panel.pixel(198, 100)) < 153);
    }

    // Where a button, label or bar lies on a picture, the picture stays plain.
    void plainAreas_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("area");
        // The rectangle is given as x, y, width and height, so this one spans x 8 to 88 and y 300
        // to 332.
        QTest::newRow("check red") << "frmCheckRed" << QRect(8, 300, 81, 33);
        QTest::newRow("check blue") << "frmCheckBlue" << QRect(8, 300, 81, 33);
        QTest::newRow("mate red") << "frmCheckMateRed" << QRect(8, 320, 81, 33);
        QTest::newRow("mate blue") << "frmCheckMateBlue" << QRect(8, 320, 81, 33);
        QTest::newRow("wait label") << "frmWait" << QRect(16, 80, 169, 17);
        QTest::newRow("wait bar") << "frmWait" << QRect(16, 100, 160, 25);
        QTest::newRow("pieces 0") << "ImgPieces_0" << QRect(8, 80, 281, 25);
        QTest::newRow("pieces 1") << "ImgPieces_1" << QRect(8, 80, 281, 25);
    }

    void plainAreas() {
        QFETCH(QString, name);
        QFETCH(QRect, area);
        const QImage image = Resource(name);
        int lowest = 255;
        int highest = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                lowest = std::min(lowest, qGray(image.pixel(x, y)));
                highest = std::max(highest, qGray(image.pixel(x, y)));
            }
        }
        // The spread counts, not the mean, so a single stray pixel is enough to fail: greys from
        // 100 to 124 pass, 100 to 125 do not.
        QVERIFY2(highest - lowest <= 24, qPrintable(QString("%1..%2").arg(lowest).arg(highest)));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included after
// it, as the last line does.
ORVIK_TEST(ArtTest)
#include "tst_art.moc"
