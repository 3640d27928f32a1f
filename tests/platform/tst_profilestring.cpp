/*
 * Checks reading, writing and locating INI files, using real files in one temporary folder. The
 * table rows hold whole file contents, and the write test also reads each value back, so both
 * directions must agree on the format. Reading falls back to the caller's default, which is cut to
 * the buffer size like a stored value. Writing returns 0 or a failure code and leaves unrelated
 * lines as they were.
 */
#include "ProfileString.h"
#include "TestRegistry.h"

#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <iterator>

namespace {

void WriteFile(const std::string& path, const std::string& text) {
    // Binary mode keeps CR and LF as given. The temporary stream closes at the end of the
    // statement, so the file is complete on return.
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

class ProfileStringTest : public QObject {
    Q_OBJECT

    QTemporaryDir Folder;
    std::string Path() const { return Folder.filePath("test.ini").toStdString(); }

private slots:
    // Qt Test calls init before each test function and each table row, so no row sees the file of
    // the one before. A missing file is simply ignored.
    void init() { std::remove(Path().c_str()); }

    void read_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<int>("bufferSize");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("plain") << QByteArray("[A]\nk=v\n") << QByteArray("A") << QByteArray("k")
                               << 30 << QByteArray("v");
        QTest::newRow("names without case")
            << QByteArray("[Window Position]\nXPOS=12\n") << QByteArray("window position")
            << QByteArray("xpos") << 30 << QByteArray("12");
        QTest::newRow("blanks around")
            << QByteArray("  [ A ]  \n  k  =   1024  \n") << QByteArray("A") << QByteArray("k")
            << 30 << QByteArray("1024");
        // Blanks are trimmed outside the quotes only; the pair of quotes is dropped and the blanks
        // within stay.
        QTest::newRow("quotes dropped") << QByteArray("[A]\nk=\" x \"\n") << QByteArray("A")
                                        << QByteArray("k") << 30 << QByteArray(" x ");
        QTest::newRow("missing key") << QByteArray("[A]\nother=1\n") << QByteArray("A")
                                     << QByteArray("k") << 30 << QByteArray("default");
        QTest::newRow("key of another section")
            << QByteArray("[A]\nx=1\n[B]\nk=2\n") << QByteArray("A") << QByteArray("k") << 30
            << QByteArray("default");
        QTest::newRow("key before any section") << QByteArray("k=1\n[A]\n") << QByteArray("A")
                                                << QByteArray("k") << 30 << QByteArray("default");
        QTest::newRow("first key counts") << QByteArray("[A]\nk=1\nK=2\n") << QByteArray("A")
                                          << QByteArray("k") << 30 << QByteArray("1");
        // Only the first section with a matching name is searched, so the k under [a] is not found
        // although names ignore case.
        QTest::newRow("first section counts")
            << QByteArray("[A]\nx=1\n[a]\nk=2\n") << QByteArray("A") << QByteArray("k") << 30
            << QByteArray("default");
        // A key with nothing after the equals sign still counts as found, so the default does not
        // apply.
        QTest::newRow("empty value") << QByteArray("[A]\nk=\n") << QByteArray("A")
                                     << QByteArray("k") << 30 << QByteArray("");
        QTest::newRow("CR LF lines") << QByteArray("[A]\r\nk=5\r\nj=6\r\n") << QByteArray("A")
                                     << QByteArray("j") << 30 << QByteArray("6");
        // A lone CR has to separate lines too, or the whole file would be one line and j would not
        // be found.
        QTest::newRow("CR alone ends a line") << QByteArray("[A]\rk=5\rj=6") << QByteArray("A")
                                              << QByteArray("j") << 30 << QByteArray("6");
        QTest::newRow("no line end at all") << QByteArray("[A]") << QByteArray("A")
                                            << QByteArray("k") << 30 << QByteArray("default");
        QTest::newRow("last line without end") << QByteArray("[A]\nk=last") << QByteArray("A")
                                               << QByteArray("k") << 30 << QByteArray("last");
        QTest::newRow("comment line") << QByteArray("[A]\n;k=1\nk=2\n") << QByteArray("A")
                                      << QByteArray("k") << 30 << QByteArray("2");
        // The buffer size includes room for a closing NUL, so 100 leaves 99 characters.
        QTest::newRow("cut to buffer")
            << QByteArray("[A]\nk=") + QByteArray(150, 'h') + "\n"
            << QByteArray("A") << QByteArray("k") << 100 << QByteArray(99, 'h');
        // The length 12 is passed because the text holds a NUL, where the constructor would
        // otherwise stop. The value ends at that NUL, as a C string does.
        QTest::newRow("cut at NUL") << QByteArray("[A]\nk=ab\0cd\n", 12) << QByteArray("A")
                                    << QByteArray("k") << 30 << QByteArray("ab");
        QTest::newRow("section without close") << QByteArray("[A\nk=1\n") << QByteArray("A")
                                               << QByteArray("k") << 30 << QByteArray("1");
        QTest::newRow("garbage") << QByteArray("\xff\xfe[\x01]=\n==\n[]\n=k\n", 15)
                                 << QByteArray("A") << QByteArray("k") << 30
                                 << QByteArray("default");
        // Two mebibytes on one line: reading must not depend on a fixed line length, yet only 30 -
        // 1 = 29 characters come back.
        QByteArray huge = "[A]\nk=" + QByteArray(2 * 1024 * 1024, '7');
        QTest::newRow("huge line, no end")
            << huge << QByteArray("A") << QByteArray("k") << 30 << QByteArray(29, '7');
        QTest::newRow("buffer of one") << QByteArray("[A]\nk=v\n") << QByteArray("A")
                                       << QByteArray("k") << 1 << QByteArray("");
    }

    void read() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, section);
        QFETCH(QByteArray, key);
        QFETCH(int, bufferSize);
        QFETCH(QByteArray, expected);
        WriteFile(Path(), file.toStdString());
        // No row stores the word default as a value, so getting it back proves that nothing was
        // found.
        const std::string value = GetPrivateProfileString(section.toStdString(), key.toStdString(),
                                                          "default", bufferSize, Path());
        QCOMPARE(QByteArray::fromStdString(value), expected);
    }

    void missingFileGivesDefault() {
        QCOMPARE(GetPrivateProfileString("A", "k", "1024", 30, Path()), std::string("1024"));
        // The default is cut like a stored value.
        QCOMPARE(GetPrivateProfileString("A", "k", std::string(120, 'x'), 100, Path()),
                 std::string(99, 'x'));
    }

    void write_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("after");

        // The value goes into the file with its leading blank, which is lost only on reading back.
        QTest::newRow("new file") << QByteArray() << QByteArray("Network Settings")
                                  << QByteArray("Port") << QByteArray(" 1024")
                                  << QByteArray("[Network Settings]\nPort= 1024\n");
        // The entry takes the caller's spelling, K=old becoming k=new, while the header stays [A]
        // although the call says a. The k in [B] and the odd spacing of other lines must survive.
        QTest::newRow("replace keeps the rest")
            << QByteArray("; mine\n[A]\nx = 1\nK=old\n  y=2\n[B]\nk=3\n") << QByteArray("a")
            << QByteArray("k") << QByteArray("new")
            << QByteArray("; mine\n[A]\nx = 1\nk=new\n  y=2\n[B]\nk=3\n");
        // The new entry goes right after x=1 and before the blank line, so the gap between the
        // sections stays.
        QTest::newRow("added after the last entry")
            << QByteArray("[A]\nx=1\n\n[B]\ny=2\n") << QByteArray("A") << QByteArray("k")
            << QByteArray("v") << QByteArray("[A]\nx=1\nk=v\n\n[B]\ny=2\n");
        // The old last line first needs a line end of its own, or the result would be x=1k=v.
        QTest::newRow("added to the last section without line end")
            << QByteArray("[A]\nx=1") << QByteArray("A") << QByteArray("k") << QByteArray("v")
            << QByteArray("[A]\nx=1\nk=v\n");
        QTest::newRow("new section after a file without line end")
            << QByteArray("[A]\nx=1") << QByteArray("B") << QByteArray("k") << QByteArray("v")
            << QByteArray("[A]\nx=1\n[B]\nk=v\n");
        // Added lines take over the CR LF the file already uses; the new file in the first row
        // gets plain LF.
        QTest::newRow("line ends of the file")
            << QByteArray("[A]\r\nx=1\r\n") << QByteArray("B") << QByteArray("k")
            << QByteArray("True") << QByteArray("[A]\r\nx=1\r\n[B]\r\nk=True\r\n");
        QTest::newRow("empty section header")
            << QByteArray("[A]\n") << QByteArray("A") << QByteArray("k") << QByteArray("v")
            << QByteArray("[A]\nk=v\n");
    }

    void write() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, section);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, after);
        // Rows without earlier content leave the file absent, so the write has to create it.
        if (!before.isEmpty())
            WriteFile(Path(), before.toStdString());
        QCOMPARE(WritePrivateProfileString(section.toStdString(), key.toStdString(),
                                           value.toStdString(), Path()),
                 0);
        QCOMPARE(QByteArray::fromStdString(ReadFile(Path())), after);
        // What was written reads back, blanks around it aside.
        QCOMPARE(QByteArray::fromStdString(GetPrivateProfileString(
                     section.toStdString(), key.toStdString(), "", 100, Path())),
                 value.trimmed());
    }

    void writeRefusesWhatWouldBreakLines() {
        WriteFile(Path(), "[A]\nk=1\n");
        // Written as given, this value would end its line and open a section B. In the next two
        // calls a ] would cut the section name short and an = would move the split between key and
        // value.
        QVERIFY(WritePrivateProfileString("A", "k", "1\n[B]\nx=2", Path()) != 0);
        QVERIFY(WritePrivateProfileString("A]x", "k", "1", Path()) != 0);
        QVERIFY(WritePrivateProfileString("A", "k=j", "1", Path()) != 0);
        QVERIFY(WritePrivateProfileString("A", "", "1", Path()) != 0);
        // A refusal must leave the existing file byte for byte as it was.
        QCOMPARE(ReadFile(Path()), std::string("[A]\nk=1\n"));
    }

    void writeFailsOnUnwritableFolder() {
        const std::string folderAsFile = Folder.filePath("plain").toStdString();
        WriteFile(folderAsFile, "x");
        // The parent of test.ini is a regular file, so nothing can be created below it. Unlike
        // removed write permission, this stops root as well.
        QVERIFY(WritePrivateProfileString("A", "k", "1", folderAsFile + "/test.ini") != 0);
    }

    void bareNameLivesInConfigFolder() {
        // A bare name is placed in the XDG_CONFIG_HOME folder, or in .config under HOME once that
        // variable is cleared below. A full path comes back unchanged.
        qputenv("XDG_CONFIG_HOME", Folder.path().toUtf8());
        QCOMPARE(ProfileFilePath("orvik.ini"), Folder.filePath("orvik.ini").toStdString());
        qputenv("XDG_CONFIG_HOME", "");
        qputenv("HOME", "/home/someone");
        QCOMPARE(ProfileFilePath("orvik.ini"), std::string("/home/someone/.config/orvik.ini"));
        QCOMPARE(ProfileFilePath("/etc/x.ini"), std::string("/etc/x.ini"));
    }
};

ORVIK_TEST(ProfileStringTest)
#include "tst_profilestring.moc"
