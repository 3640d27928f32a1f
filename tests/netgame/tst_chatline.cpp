#include "NetFixture.h"
#include "NetProtocol.h"
#include "NetReceiver.h"
#include "TestRegistry.h"

#include <QTextOption>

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

// A run of characters without a blank.
QString Run(qsizetype length) {
    return QString(length, QLatin1Char('x'));
}

const QString CRLF = QStringLiteral("\r\n");
constexpr auto WordWrap = QTextOption::WrapAtWordBoundaryOrAnywhere;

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

    // A text far beyond anything typed is shown up to the log's limits, followed by the count
    // of characters left out; the cut keeps what the screen shows as one character whole.
    void longTextCut_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        const qsizetype limit = frmMain::LogTextLimit;
        const qsizetype lines = frmMain::LogLineLimit;
        const qsizetype stack = frmMain::LogClusterLimit;
        const QString accent(1, QChar(0x0301));
        const QString left = QStringLiteral("... (%1 characters left out)");
        QTest::newRow("chat line") << "Rec: hello" + CRLF << "Rec: hello\n";
        QTest::newRow("at the limit")
            << "Rec: " + Run(limit - 5) + CRLF << "Rec: " + Run(limit - 5) + "\n";
        const QString leftOne = QStringLiteral("... (1 character left out)");
        QTest::newRow("one past the limit") << Run(limit + 1) + CRLF << Run(limit) + leftOne + "\n";
        QTest::newRow("one pair of surrogates past the limit")
            << Run(limit) + QString::fromUtf8("\xF0\x9F\x98\x80") + CRLF
            << Run(limit) + leftOne + "\n";
        const qsizetype received = NetReceiver::RecvLimit - 2;
        QTest::newRow("largest received line")
            << "Rec: " + Run(received) + CRLF
            << "Rec: " + Run(limit - 5) + left.arg(received + 5 - limit) + "\n";
        QTest::newRow("without a line end") << Run(limit + 2) << Run(limit) + left.arg(2);
        QTest::newRow("pair of surrogates across the limit")
            << Run(limit - 1) + QString::fromUtf8("\xF0\x9F\x98\x80") + "yz" + CRLF
            << Run(limit - 1) + left.arg(3) + "\n";
        QTest::newRow("CR LF across the limit")
            << Run(limit - 1) + CRLF + "tail" + CRLF << Run(limit - 1) + left.arg(6) + "\n";
        QTest::newRow("at the line limit")
            << QString("a" + CRLF).repeated(lines) << QString("a\n").repeated(lines);
        QTest::newRow("past the line limit")
            << QString("a" + CRLF).repeated(lines + 5)
            << QString("a\n").repeated(lines) + left.arg(5 * 3 - 2) + "\n";
        QTest::newRow("lone CRs are lines") << QString("a\r").repeated(lines + 1) + CRLF
                                            << QString("a\n").repeated(lines) + left.arg(2) + "\n";
        QTest::newRow("accents stacked to the limit")
            << "Rec: a" + accent.repeated(stack - 1) + CRLF
            << "Rec: a" + accent.repeated(stack - 1) + "\n";
        QTest::newRow("accents stacked past the limit")
            << "Rec: a" + accent.repeated(stack) + "b" + CRLF
            << "Rec: " + left.arg(stack + 2) + "\n";
    }
    void longTextCut() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        SettingsFolder settings;
        NetPlayer player(FreePort());
        player.Window->UpdateChatInfo(text);
        QCOMPARE(player.Window->textInfo->toPlainText(), shown);
        QCOMPARE(player.Decl.InfoLines, std::int16_t(1));
    }

    // Words wrap whole until a line too long for that stands in the box; from then on the box
    // wraps anywhere, until the 51st text empties it.
    void wrapMode() {
        SettingsFolder settings;
        NetPlayer player(FreePort());
        frmMain& window = *player.Window;
        auto mode = [&] { return window.textInfo->wordWrapMode(); };
        QCOMPARE(mode(), WordWrap);
        window.UpdateChatInfo("Rec: " + Run(frmMain::LogWordWrapLimit - 5) + CRLF);
        QCOMPARE(mode(), WordWrap);
        window.UpdateChatInfo(QString("Rec: a few words" + CRLF).repeated(200));
        QCOMPARE(mode(), WordWrap);
        window.UpdateChatInfo("Snd: " + Run(frmMain::LogWordWrapLimit - 4) + CRLF);
        QCOMPARE(mode(), QTextOption::WrapAnywhere);
        while (player.Decl.InfoLines < 50) {
            window.UpdateChatInfo("Listening for PLAYER..." + CRLF);
            QCOMPARE(mode(), QTextOption::WrapAnywhere);
        }
        window.UpdateChatInfo("Connecting to server..." + CRLF);
        QCOMPARE(player.Log(), QStringList{"Connecting to server..."});
        QCOMPARE(mode(), WordWrap);
    }

    // The longest line the chat box holds goes out and stands whole in both logs; the largest
    // line the receiver takes is logged cut. The game and the chat go on.
    void longLinesOverTheNetwork() {
        ChatPair pair;
        QVERIFY(pair.Ready());
        QLineEdit* chat = pair.Chat();
        chat->setText(Run(NetReceiver::RecvLimit));
        const QString pasted = chat->text();
        QCOMPARE(pasted.size(), chat->maxLength());
        QTest::keyClick(chat, Qt::Key_Return);
        QCOMPARE(pair.Client.Log().back(), "Snd: " + pasted);
        QTRY_COMPARE(pair.Server.Log().back(), "Rec: " + pasted);
        QCOMPARE(pair.Client.Window->textInfo->wordWrapMode(), QTextOption::WrapAnywhere);
        QCOMPARE(pair.Server.Window->textInfo->wordWrapMode(), QTextOption::WrapAnywhere);

        const qsizetype received = NetReceiver::RecvLimit - 2;
        const std::int16_t texts = pair.Server.Decl.InfoLines;
        pair.Client.Window->SendMessage(ChatMessage(std::string(std::size_t(received), 'x')));
        QTRY_COMPARE(pair.Server.Decl.InfoLines, std::int16_t(texts + 1));
        QCOMPARE(pair.Server.Log().back(), "Rec: " + Run(frmMain::LogTextLimit - 5) +
                                               QStringLiteral("... (%1 characters left out)")
                                                   .arg(received + 5 - frmMain::LogTextLimit));

        QTest::keyClicks(pair.Server.Window->txtChat, QStringLiteral("after"));
        QTest::keyClick(pair.Server.Window->txtChat, Qt::Key_Return);
        QTRY_COMPARE(pair.Client.Log().back(), QString("Rec: after"));
        pair.Client.Play(5, 7, 5, 5);
        QTRY_COMPARE(pair.Server.Decl.Board(5, 5), PieceCode(-Pawn));
        chat->setText(QStringLiteral("and on"));
        QTest::keyClick(chat, Qt::Key_Return);
        QTRY_COMPARE(pair.Server.Log().back(), QString("Rec: and on"));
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
