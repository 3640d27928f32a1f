/*
 * Tests the file helpers on real files in temporary folders, and the time of day with time sources
 * that the test sets itself. Each slot that needs files makes its own folder, so none relies on
 * what another left. The working folder and the time source belong to the whole process, so the
 * slots that change them set them back at the end.
 */
#include "FileServices.h"
#include "TestRegistry.h"
#include "TimeOfDay.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdint>
#include <utility>

class FileServicesTest : public QObject {
    Q_OBJECT

    static void Touch(const QString& path, const QByteArray& content = "x") {
        QFile file(path);
        // A failure here marks the test as failed but returns from Touch only, so the calling slot
        // goes on.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

private slots:
    void deleteByPattern() {
        QTemporaryDir folder;
        for (const char* name : {"a.dat", "b.dat", "c.txt", "game.001", "game.0010"})
            Touch(folder.filePath(name));
        QDir().mkdir(folder.filePath("d.dat"));
        const std::string base = folder.path().toStdString() + "/";
        QCOMPARE(DeleteFiles(base + "*.dat"), 0);
        QVERIFY(!QFile::exists(folder.filePath("a.dat")));
        QVERIFY(!QFile::exists(folder.filePath("b.dat")));
        QVERIFY(QFile::exists(folder.filePath("c.txt")));
        QVERIFY(QDir(folder.filePath("d.dat")).exists()); // folders are not files
        // The question mark stands for one character: game.001 matches, game.0010 is one too long.
        QCOMPARE(DeleteFiles(base + "game.00?"), 0);
        QVERIFY(QFile::exists(folder.filePath("game.0010")));
        // d.dat still fits the pattern by name, so this also shows that a folder does not count as
        // a match.
        QVERIFY(DeleteFiles(base + "*.dat") != 0); // nothing left to match
        QCOMPARE(DeleteFiles(base + "c.txt"), 0);
        QVERIFY(DeleteFiles(base + "c.txt") != 0);
        QVERIFY(DeleteFiles(base + "nofolder/*.x") != 0);
    }

    void fileLength() {
        QTemporaryDir folder;
        Touch(folder.filePath("five"), "12345");
        QCOMPARE(FileLength(folder.filePath("five").toStdString()), 5);
        QCOMPARE(FileLength(folder.filePath("missing").toStdString()), 0);
    }

    void changeFolder() {
        QTemporaryDir folder;
        const QString before = QDir::currentPath();
        QCOMPARE(ChangeFolder(folder.path().toStdString()), 0);
        // The temporary path may run through a symbolic link, while the current path comes back
        // resolved, so the canonical form is compared.
        QCOMPARE(QDir::currentPath(), QDir(folder.path()).canonicalPath());
        QVERIFY(ChangeFolder(folder.filePath("missing").toStdString()) != 0);
        // Leaves the folder before its destructor removes it.
        QDir::setCurrent(before);
    }

    void timeOfDay() {
        const double now = TimeOfDay::Seconds();
        QVERIFY(now >= 0.0 && now < 86400.0);
        // With the clock held at 10, a start at 86399 gives 10 - 86399 + 86400 = 11, and a start
        // at 4 needs no added day.
        TimeOfDay::SetSource([] { return 10.0; });
        QCOMPARE(TimeOfDay::Seconds(), 10.0);
        // Across midnight the elapsed time stays small and positive.
        QCOMPARE(TimeOfDay::SecondsSince(86399.0), 11.0);
        QCOMPARE(TimeOfDay::SecondsSince(4.0), 6.0);
        // Whole seconds: halves go to the even one; the last moment of a day counts as 86400.
        const std::pair<double, std::int32_t> rounded[] = {
            {10.5, 10}, {11.5, 12}, {11.49, 11}, {86399.7, 86400}};
        for (const auto& [seconds, whole] : rounded) {
            // The init-capture copies the value into a plain variable, since C++17 lambdas cannot
            // capture a structured binding by name.
            TimeOfDay::SetSource([seconds = seconds] { return seconds; });
            QCOMPARE(TimeOfDay::RoundedSeconds(), whole);
        }
        TimeOfDay::SetSource({});
        const double start = TimeOfDay::Steady();
        // Two readings may fall on the same tick, so equal is allowed.
        QVERIFY(TimeOfDay::Steady() >= start);
    }
};

ORVIK_TEST(FileServicesTest)
#include "tst_fileservices.moc"
