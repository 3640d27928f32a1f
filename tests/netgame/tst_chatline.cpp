#include "NetFixture.h"
#include "TestRegistry.h"

using namespace Orvik;

namespace {

// A connected pair whose client window is the active one, as the user's would be; its log
// hands the focus back to the board as on a shown main window.
class ChatPair : public NetPair {
public:
    bool Ready() {
        if (!Open())
            return false;
        Client.Decl.MainShown = FlagTrue;
        Client.Window->activateWindow();
        return QTest::qWaitForWindowActive(Client.Window.get());
    }
    QLineEdit* Chat() const { return Client.Window->txtChat; }
    QWidget* Focused() const { return QApplication::focusWidget(); }
};

} // namespace

class ChatLineTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    // With 250 characters a 251st can be typed; then every key but Enter is refused, and Enter
    // sends all 251.
    void lengthRule() {
        ChatPair pair;
        QVERIFY(pair.Ready());
        QLineEdit* chat = pair.Chat();
        chat->setText(QString(250, QLatin1Char('a')));
        QTest::keyClick(chat, Qt::Key_B);
        QCOMPARE(chat->text().size(), 251);
        QTest::keyClick(chat, Qt::Key_C);
        QTest::keyClick(chat, Qt::Key_Backspace);
        QCOMPARE(chat->text(), QString(250, QLatin1Char('a')) + QLatin1Char('b'));
        QTest::keyClick(chat, Qt::Key_Return);
        QVERIFY(chat->text().isEmpty());
        const QString line = QStringLiteral("Snd: ") + QString(250, QLatin1Char('a')) + "b";
        QCOMPARE(pair.Client.Log().back(), line);
        QTRY_COMPARE(pair.Server.Log().back(), QStringLiteral("Rec: ") + line.mid(5));
    }

    // Keys typed on the board or a button go on in the chat box; the log sends the focus back.
    void keyHandOver() {
        ChatPair pair;
        QVERIFY(pair.Ready());
        frmMain& window = *pair.Client.Window;
        window.picBoard->setFocus();
        QTest::keyClick(window.picBoard, Qt::Key_H);
        QCOMPARE(pair.Focused(), pair.Chat());
        QCOMPARE(pair.Chat()->text(), QString("h"));
        QCOMPARE(pair.Client.Decl.LastKey, QChar(0));
        QTest::keyClicks(pair.Chat(), QStringLiteral("i"));

        // Enter on the board sends the line; the log then gives the focus back to the board.
        window.picBoard->setFocus();
        QTest::keyClick(window.picBoard, Qt::Key_Return);
        QCOMPARE(pair.Client.Log().back(), QString("Snd: hi"));
        QVERIFY(pair.Chat()->text().isEmpty());
        QCOMPARE(pair.Focused(), window.picBoard);
        QTRY_COMPARE(pair.Server.Log().back(), QString("Rec: hi"));

        // A Backspace on the board is a character of the line, not a deletion.
        QTest::keyClick(window.picBoard, Qt::Key_Backspace);
        QCOMPARE(pair.Chat()->text(), QString("\b"));
        pair.Chat()->clear();

        // The space bar on "Disconnect" goes to the chat box and presses nothing.
        window.cmdConnect->setFocus();
        QTest::keyClick(window.cmdConnect, Qt::Key_Space);
        QCOMPARE(pair.Chat()->text(), QString(" "));
        QCOMPARE(pair.Client.State(), BlueState);
        pair.Chat()->clear();

        // "Move" and "Cancel" hand over in the same way.
        for (auto handler : {&frmMain::cmdMove_KeyPress, &frmMain::cmdCancelMove_KeyPress,
                             &frmMain::cmdWaitforPlayer_KeyPress, &frmMain::cmdconnect_KeyPress,
                             &frmMain::picBoard_KeyPress}) {
            window.picBoard->setFocus();
            int key = 'k';
            (window.*handler)(key);
            QCOMPARE(key, int('k'));
            QCOMPARE(pair.Focused(), pair.Chat());
        }
        QCOMPARE(pair.Chat()->text(), QString("kkkkk"));
    }

    // Outside a network game a key only waits in LastKey, for the next time the box has focus.
    void keyWaitsOutsideANetworkGame() {
        SettingsFolder settings;
        NetPlayer player(FreePort());
        player.Window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(player.Window.get()));
        player.Window->picBoard->setFocus();
        QTest::keyClick(player.Window->picBoard, Qt::Key_Q);
        QCOMPARE(player.Decl.LastKey, QChar('q'));
        QCOMPARE(QApplication::focusWidget(), player.Window->picBoard);
        QVERIFY(player.Window->txtChat->text().isEmpty());
    }

    // The log and the address box take no typed text beyond what they allow.
    void keyFilters() {
        SettingsFolder settings;
        NetPlayer player(FreePort());
        player.Window->UpdateChatInfo(QStringLiteral("kept\r\n"));
        QTest::keyClicks(player.Window->textInfo, QStringLiteral("typed"));
        QTest::keyClick(player.Window->textInfo, Qt::Key_Backspace);
        QTest::keyClick(player.Window->textInfo, Qt::Key_Return);
        QCOMPARE(player.Window->textInfo->toPlainText(), QString("kept\n"));

        QLineEdit* address = player.Window->txtIPaddress;
        address->clear();
        QTest::keyClicks(address, QStringLiteral("1a9 2.-1x68,.0.7"));
        QTest::keyClick(address, Qt::Key_Return);
        QCOMPARE(address->text(), QString("192.168.0.7"));
        QTest::keyClick(address, Qt::Key_Backspace);
        QCOMPARE(address->text(), QString("192.168.0."));
    }
};

ORVIK_TEST(ChatLineTest)
#include "tst_chatline.moc"
