/*
 * Checks how the settings text is read into a Declarations and written back from the main window.
 * The read rows put a text on disk, or none, let a splash window load it and compare the fields
 * with the values expected for good, odd and missing input. The save tests go the other way: they
 * set the fields, move a loaded main window, run its save handler, and then look at the text or
 * load it again. A SettingsFolder comes first in each test, since its File() names the place that
 * is written and read.
 */
#include "GameFixture.h"
#include "TestRegistry.h"
#include "frmSplash.h"

#include <QFile>
#include <QTest>

using namespace Orvik;

namespace {

// A failing QVERIFY returns from this helper only, so the test is marked as failed but its caller
// goes on. The QFile closes when the function ends, which puts the text on disk before the
// settings are loaded.
void WriteSettings(const QString& path, const QByteArray& text) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

class SettingsTest : public QObject {
    Q_OBJECT

private slots:
    void read_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("xPos");
        QTest::addColumn<int>("yPos");
        QTest::addColumn<int>("soundOn");
        QTest::addColumn<int>("port");
        QTest::addColumn<int>("pieces");
        QTest::addColumn<int>("board");
        QTest::addColumn<QString>("location");

        // A setting that a row's text does not mention is expected at its default: edges -1, sound
        // -1, port 1024, both styles 1 and this address.
        const QString fallback = QStringLiteral("http://veskchat.example/");
        // The empty array makes read() write no file at all, so this row stands for a missing
        // file, not an empty one.
        QTest::newRow("no file") << QByteArray() << -1 << -1 << -1 << 1024 << 1 << 1 << fallback;
        QTest::newRow("written form")
            << QByteArray("[Window Position]\nXPos= 3000\nYPos= 1500\n[SoundEnabled]\n"
                          "Enabled=False\n[Network Settings]\nPort= 2000\n[Piece Type]\n"
                          "Pieces= 0\n[Board Type]\nBoard= 0\n[VeskChat]\n"
                          "Location=https://chat.example/room\n")
            << 3000 << 1500 << 0 << 2000 << 0 << 0 << QString("https://chat.example/room");
        // Sound is on (-1) for "True" and also for "Truex", but off (0) for "true" and for the
        // number -1. Case matters, and trailing text does not.
        QTest::newRow("sound True") << QByteArray("[SoundEnabled]\nEnabled=True\n") << -1 << -1
                                    << -1 << 1024 << 1 << 1 << fallback;
        QTest::newRow("sound true") << QByteArray("[SoundEnabled]\nEnabled=true\n") << -1 << -1 << 0
                                    << 1024 << 1 << 1 << fallback;
        QTest::newRow("sound Truex") << QByteArray("[SoundEnabled]\nEnabled=Truex\n") << -1 << -1
                                     << -1 << 1024 << 1 << 1 << fallback;
        QTest::newRow("sound -1") << QByteArray("[SoundEnabled]\nEnabled=-1\n") << -1 << -1 << 0
                                  << 1024 << 1 << 1 << fallback;
        QTest::newRow("port at the top of 16 bits")
            << QByteArray("[Network Settings]\nPort=32767\n") << -1 << -1 << -1 << 32767 << 1 << 1
            << fallback;
        QTest::newRow("port beyond 16 bits") << QByteArray("[Network Settings]\nPort=65536\n") << -1
                                             << -1 << -1 << 0 << 1 << 1 << fallback;
        // Rounding comes before the range check: 32767.5 becomes 32768, one past the top of a
        // signed 16-bit value, and the port ends as 0 rather than the default 1024.
        QTest::newRow("port rounded past 16 bits")
            << QByteArray("[Network Settings]\nPort=32767.5\n") << -1 << -1 << -1 << 0 << 1 << 1
            << fallback;
        QTest::newRow("port negative") << QByteArray("[Network Settings]\nPort=-32768\n") << -1
                                       << -1 << -1 << -32768 << 1 << 1 << fallback;
        // A half goes to the even neighbour: 1024.5 gives 1024 here, while 1025.5 gives 1026 in
        // the next row.
        QTest::newRow("port half to even down") << QByteArray("[Network Settings]\nPort=1024.5\n")
                                                << -1 << -1 << -1 << 1024 << 1 << 1 << fallback;
        QTest::newRow("port half to even up") << QByteArray("[Network Settings]\nPort=1025.5\n")
                                              << -1 << -1 << -1 << 1026 << 1 << 1 << fallback;
        QTest::newRow("port not a number") << QByteArray("[Network Settings]\nPort=abc\n") << -1
                                           << -1 << -1 << 0 << 1 << 1 << fallback;
        QTest::newRow("x of 200, y of -1") << QByteArray("[Window Position]\nXPos=200\nYPos=-1\n")
                                           << 200 << -1 << -1 << 1024 << 1 << 1 << fallback;
        QTest::newRow("x beyond 32 bits") << QByteArray("[Window Position]\nXPos=99999999999\n")
                                          << 0 << -1 << -1 << 1024 << 1 << 1 << fallback;
        // 0.5 rounds to the even 0, which is a valid style, so the board does not fall back to 1.
        QTest::newRow("board half rounds to 0") << QByteArray("[Board Type]\nBoard=0.5\n") << -1
                                                << -1 << -1 << 1024 << 1 << 0 << fallback;
        QTest::newRow("styles out of range")
            << QByteArray("[Piece Type]\nPieces=2\n[Board Type]\nBoard=-1\n") << -1 << -1 << -1
            << 1024 << 1 << 1 << fallback;
        // Unlike the port, a style that does not fit 16 bits ends as the default 1. A 0 would
        // wrongly pick the other style.
        QTest::newRow("styles beyond 16 bits")
            << QByteArray("[Piece Type]\nPieces=99999\n[Board Type]\nBoard=-70000\n") << -1 << -1
            << -1 << 1024 << 1 << 1 << fallback;
        QTest::newRow("location in capitals")
            << QByteArray("[VeskChat]\nLocation=HTTP://X.EXAMPLE/\n") << -1 << -1 << -1 << 1024 << 1
            << 1 << QString("HTTP://X.EXAMPLE/");
        QTest::newRow("location of another kind")
            << QByteArray("[VeskChat]\nLocation=ftp://x.example/\n") << -1 << -1 << -1 << 1024 << 1
            << 1 << fallback;
        QTest::newRow("location cut to 99")
            << QByteArray("[VeskChat]\nLocation=http://") + QByteArray(150, 'a') + "\n"
            << -1 << -1 << -1 << 1024 << 1 << 1 << QString("http://" + QString(92, 'a'));
        // The length is given because the text starts with a zero byte. Without it the array would
        // end there, be empty, and read() would write no file.
        QTest::newRow("garbage") << QByteArray("\x00\xff[[[\n=\n]]]]\r\r\n\x01=\x02", 17) << -1
                                 << -1 << -1 << 1024 << 1 << 1 << fallback;
        // About a million digits with no line end must neither hang nor fail the load; the port is
        // simply too big and becomes 0.
        QTest::newRow("huge line without end")
            << QByteArray("[Network Settings]\nPort=") + QByteArray(1 << 20, '5') << -1 << -1 << -1
            << 0 << 1 << 1 << fallback;
    }

    void read() {
        QFETCH(QByteArray, file);
        SettingsFolder folder;
        if (!file.isEmpty())
            WriteSettings(folder.File(), file);
        Declarations decl;
        std::unique_ptr<frmMain> none;
        frmSplash splash(decl, none);
        // Called directly, without Form_Load, so that no sound or timer takes part.
        splash.LoadInitFile();
        // QTEST needs the same type as the column, hence the casts of the narrower fields to int.
        QTEST(int(decl.WindowXPos), "xPos");
        QTEST(int(decl.WindowYPos), "yPos");
        QTEST(int(decl.SoundOn), "soundOn");
        QTEST(int(decl.Port), "port");
        QTEST(int(decl.PieceType), "pieces");
        QTEST(int(decl.BoardType), "board");
        QTEST(decl.ChatLocation, "location");
    }

    void saveWritesTheWrittenForm() {
        SettingsFolder folder;
        WriteSettings(folder.File(), "; kept\n[VeskChat]\nLocation=http://mine.example/\n");
        Declarations decl;
        StartValues(decl);
        decl.Port = 1024;
        decl.PieceType = 0;
        decl.BoardType = 1;
        decl.SoundOn = FlagTrue;
        auto window = LoadedMain(decl);
        // Positions are saved in twips, 15 to a pixel here: 100 * 15 = 1500 and 60 * 15 = 900.
        window->move(100, 60);
        window->mnuSaveSettings_Click();
        QFile file(folder.File());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        // Saving adds its sections after what was there; the comment line and the chat address
        // stay as they were.
        QVERIFY(text.startsWith("; kept\n[VeskChat]\nLocation=http://mine.example/\n"));
        QVERIFY(text.contains("[Window Position]\nXPos= 1500\nYPos= 900\n"));
        QVERIFY(text.contains("[SoundEnabled]\nEnabled=True\n"));
        QVERIFY(text.contains("[Network Settings]\nPort= 1024\n"));
        QVERIFY(text.contains("[Piece Type]\nPieces= 0\n"));
        QVERIFY(text.contains("[Board Type]\nBoard= 1\n"));
    }

    void saveAndReadBack() {
        SettingsFolder folder;
        Declarations saved;
        StartValues(saved);
        // Sound, port and both styles differ from the defaults, so a load that ignored the file
        // would be noticed.
        saved.SoundOn = 0;
        saved.Port = -7;
        saved.PieceType = 0;
        saved.BoardType = 0;
        auto window = LoadedMain(saved);
        window->move(40, 30);
        window->mnuSaveSettings_Click();

        Declarations read;
        std::unique_ptr<frmMain> none;
        frmSplash splash(read, none);
        splash.LoadInitFile();
        QCOMPARE(read.WindowXPos, 40 * 15);
        QCOMPARE(read.WindowYPos, 30 * 15);
        QCOMPARE(read.SoundOn, Flag(0));
        QCOMPARE(read.Port, std::int16_t(-7));
        QCOMPARE(read.PieceType, std::int16_t(0));
        QCOMPARE(read.BoardType, std::int16_t(0));
        // No address was in the file, and saving did not add one that reads back differently from
        // the default.
        QCOMPARE(read.ChatLocation, read.DefaultChatLocation);

        // The next start places the window at the saved edges.
        read.TwipsX = 15;
        read.TwipsY = 15;
        // The 600 and 450 twips read back, divided by 15, give the pixels 40 and 30 again.
        auto again = LoadedMain(read);
        QCOMPARE(again->pos(), QPoint(40, 30));
    }
};

ORVIK_TEST(SettingsTest)
#include "tst_settings.moc"
