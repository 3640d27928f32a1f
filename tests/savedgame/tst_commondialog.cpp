/*
 * Checks CommonDialog in three ways: turning a bar-separated filter string into Qt name filters,
 * taking an answer from TestHook, and showing a real modal QFileDialog that a timer answers. SetUp
 * loads a dialog with the saved game's own settings; the tests then call ShowSave or ShowOpen and
 * compare the result code and FileName. TestHook is static, so it outlives a single dialog and has
 * to be cleared between test functions, or realDialog would meet a leftover hook.
 */
#include "CommonDialog.h"
#include "SavedGameFile.h"
#include "TestRegistry.h"

#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// The file dialog layer: its filters, its answer through the test hook, and the real dialog.
class tst_CommonDialog : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after each test function and each data row, even a failed one. The hook in
    // hookAnswers captures locals by reference, so it must not stay installed once that function
    // has returned.
    void cleanup() { CommonDialog::TestHook = nullptr; }
    void nameFilters_data();
    void nameFilters();
    void hookAnswers();
    void hookCancels();
    void realDialog_data();
    void realDialog();

private:
    // FileName starts as the pattern "*.orv". A chosen path replaces it, so a dialog that has been
    // answered needs SetUp again before its next show.
    static void SetUp(CommonDialog& dialog, const QString& folder) {
        dialog.FileName = QString::fromLatin1(SavedGameFile::DialogFileName);
        dialog.InitDir = folder;
        dialog.Filter = QString::fromLatin1(SavedGameFile::DialogFilter);
        dialog.FilterIndex = SavedGameFile::DialogFilterIndex;
    }
};

void tst_CommonDialog::nameFilters_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("expected");
    // "*.*" comes out as "*", and the patterns already written in the descriptions are not
    // doubled: "All Files (*.*)|*.*|" gives "All Files (*)".
    QTest::newRow("the game's") << QString::fromLatin1(SavedGameFile::DialogFilter)
                                << QStringList{"Orvik (*.orv)", "All Files (*)"};
    QTest::newRow("no last bar") << QStringLiteral("Text|*.txt") << QStringList{"Text (*.txt)"};
    QTest::newRow("several patterns")
        << QStringLiteral("Pictures|*.bmp;*.png|") << QStringList{"Pictures (*.bmp *.png)"};
    // The pattern field decides, not the description: "(*.sav)" is dropped and "(*.orv)" is put in
    // its place.
    QTest::newRow("description shows other patterns")
        << QStringLiteral("Games (*.sav)|*.orv|") << QStringList{"Games (*.orv)"};
    QTest::newRow("empty") << QString() << QStringList{};
    QTest::newRow("description without patterns") << QStringLiteral("Lonely|") << QStringList{};
}

void tst_CommonDialog::nameFilters() {
    QFETCH(QString, filter);
    QFETCH(QStringList, expected);
    QCOMPARE(CommonDialog::NameFilters(filter), expected);
}

void tst_CommonDialog::hookAnswers() {
    QList<CommonDialog::Kind> kinds;
    QStringList seen;
    // The hook sees the dialog before its answer is stored, so seen collects four settings per
    // show: name, folder, filter and index. An optional that holds a path counts as a choice, and
    // the show returns 0.
    CommonDialog::TestHook = [&](const CommonDialog& shown, CommonDialog::Kind kind) {
        kinds << kind;
        seen << shown.FileName << shown.InitDir << shown.Filter
             << QString::number(shown.FilterIndex);
        return std::optional<QString>(QStringLiteral("/games/chosen.orv"));
    };
    CommonDialog dialog;
    SetUp(dialog, QStringLiteral("/games"));
    QCOMPARE(dialog.ShowSave(), 0);
    QCOMPARE(dialog.FileName, QStringLiteral("/games/chosen.orv"));
    // Without this second SetUp, ShowOpen would pass on the path chosen above, and seen would no
    // longer be the same four settings twice.
    SetUp(dialog, QStringLiteral("/games"));
    QCOMPARE(dialog.ShowOpen(), 0);
    QCOMPARE(kinds,
             (QList<CommonDialog::Kind>{CommonDialog::Kind::Save, CommonDialog::Kind::Open}));
    const QStringList settings{"*.orv", "/games", "Orvik (*.orv)|*.orv|All Files (*.*)|*.*|", "1"};
    QCOMPARE(seen, settings + settings);
}

void tst_CommonDialog::hookCancels() {
    CommonDialog::TestHook = [](const CommonDialog&, CommonDialog::Kind) {
        // An optional without a value means cancel. FileName then keeps its pattern, which is why
        // ShowSave can follow below without another SetUp.
        return std::optional<QString>();
    };
    CommonDialog dialog;
    SetUp(dialog, QStringLiteral("/games"));
    QCOMPARE(dialog.ShowOpen(), CommonDialog::CancelError);
    QCOMPARE(dialog.FileName, QStringLiteral("*.orv"));
    QCOMPARE(dialog.ShowSave(), CommonDialog::CancelError);
    QCOMPARE(dialog.FileName, QStringLiteral("*.orv"));
}

// The real dialog, answered while it is up: its settings as shown, then a name or a cancel.
void tst_CommonDialog::realDialog_data() {
    QTest::addColumn<bool>("save");
    QTest::addColumn<int>("filterIndex");
    QTest::addColumn<QString>("name"); // empty: cancel
    QTest::newRow("save a new file") << true << 1 << QStringLiteral("new.orv");
    QTest::newRow("open a file that does not exist") << false << 1 << QStringLiteral("none.orv");
    QTest::newRow("open with the second filter") << false << 2 << QStringLiteral("game");
    QTest::newRow("cancel the save") << true << 1 << QString();
    QTest::newRow("cancel the open") << false << 2 << QString();
}

void tst_CommonDialog::realDialog() {
    QFETCH(bool, save);
    QFETCH(int, filterIndex);
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    CommonDialog dialog;
    SetUp(dialog, dir.path());
    dialog.FilterIndex = filterIndex;
    const QStringList filters = CommonDialog::NameFilters(dialog.Filter);

    // Noted while the dialog is up and compared once it is gone, so that a mismatch cannot leave
    // it open.
    bool answered = false;
    QFileDialog::AcceptMode mode{};
    QString folder;
    QStringList shownFilters;
    QString selectedFilter;
    // This must be queued before the show, because ShowSave and ShowOpen return only after the
    // dialog is answered; the timer fires inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (shown == nullptr)
            return;
        answered = true;
        mode = shown->acceptMode();
        // Both sides of the later comparison are canonical, so a temporary folder reached through
        // a symbolic link still matches.
        folder = QDir(shown->directory()).canonicalPath();
        shownFilters = shown->nameFilters();
        selectedFilter = shown->selectedNameFilter();
        if (name.isEmpty()) {
            shown->reject();
        } else {
            shown->selectFile(dir.filePath(name));
            // accept is virtual, so the call through QDialog still runs QFileDialog's own version.
            static_cast<QDialog*>(shown)->accept(); // QFileDialog keeps it protected
        }
    });
    const int result = save ? dialog.ShowSave() : dialog.ShowOpen();
    QVERIFY(answered);
    QCOMPARE(mode, save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    QCOMPARE(folder, QDir(dir.path()).canonicalPath());
    QCOMPARE(shownFilters, filters);
    // FilterIndex counts from 1: index 2 selects filters[1], "All Files (*)".
    QCOMPARE(selectedFilter, filters[filterIndex - 1]);
    if (name.isEmpty()) {
        QCOMPARE(result, CommonDialog::CancelError);
        QCOMPARE(dialog.FileName, QStringLiteral("*.orv"));
    } else {
        QCOMPARE(result, 0);
        QCOMPARE(QFileInfo(dialog.FileName).fileName(), name);
        QCOMPARE(QFileInfo(dialog.FileName).absolutePath(),
                 QFileInfo(dir.path()).absoluteFilePath());
        QCOMPARE(dialog.FilterIndex, filterIndex);
    }
    QVERIFY(QDir(dir.path()).isEmpty()); // the dialog itself writes nothing
}

ORVIK_TEST(tst_CommonDialog)
#include "tst_commondialog.moc"
