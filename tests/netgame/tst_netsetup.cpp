/*
 * Drives the network setup dialog, the VeskChat address dialog and the menu entry that launches
 * the chat, through their widgets as a user would. The dialogs and the main window share one
 * Declarations object, so a test presses a button and then reads the outcome there. The chat
 * address also goes to the settings file; it is checked by reading the entry directly and by
 * loading it into a second Declarations, as the next start would. The launcher tests put their own
 * function in place of the one that opens the browser, so none is started.
 */
#include "ModalAnswerer.h"
#include "NetFixture.h"
#include "ProfileString.h"
#include "TestRegistry.h"
#include "dsSocket.h"
#include "frmNetSetup.h"
#include "frmSplash.h"
#include "frmVeskChat.h"

#include <QHostAddress>
#include <QLabel>

using namespace Orvik;

namespace {

// The main window with the network setup dialog open on it, not yet answered.
class SetupFixture {
public:
    // The start values come first, because the window and the dialog are built on Decl and the
    // port box is filled from it. The dialog is shown without a modal loop, so the test can go on
    // and press its buttons.
    SetupFixture() {
        StartValues(Decl);
        Window = LoadedMain(Decl);
        Dialog = std::make_unique<frmNetSetup>(Decl, *Window);
        Dialog->show();
    }

    // Members are destroyed in reverse order, so the dialog goes before the window and the state
    // it refers to, and the settings folder goes last. Keep this order.
    SettingsFolder Settings;
    Declarations Decl;
    std::unique_ptr<frmMain> Window;
    std::unique_ptr<frmNetSetup> Dialog;
};

// Reads the file rather than the program's state. "(none)" comes back when there is no entry,
// which tells "never stored" from "stored empty". The limit of 300 leaves the longest address used
// here, 144 characters, uncut.
QString StoredLocation() {
    return QString::fromStdString(
        GetPrivateProfileString("VeskChat", "Location", "(none)", 300, Declarations::SettingsFile));
}

} // namespace

class NetSetupTest : public QObject {
    Q_OBJECT

private slots:
    // The tests close dialogs all the time; closing the last visible window must not make the
    // application quit.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    // Fixes the dialog's first appearance: sizes and positions in pixels, the starting port, and
    // no address shown before one has been looked up.
    void layout() {
        SetupFixture setup;
        frmNetSetup& dialog = *setup.Dialog;
        QCOMPARE(dialog.windowTitle(), QString("Halvex Network Setup"));
        QCOMPARE(dialog.size(), QSize(297, 112));
        QVERIFY(!(dialog.windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(dialog.cmdCheckIP->geometry(), QRect(224, 11, 65, 25));
        QCOMPARE(dialog.txtSocketNum->geometry(), QRect(128, 40, 57, 19));
        QCOMPARE(dialog.cmdOK->geometry(), QRect(8, 72, 81, 33));
        QCOMPARE(dialog.cmdCancel->geometry(), QRect(208, 72, 81, 33));
        QCOMPARE(dialog.Label2->text(), QString("Socket Number:"));
        QVERIFY(dialog.Label2->font().bold());
        QCOMPARE(dialog.Label3->text(), QString("1024-5000"));
        QCOMPARE(dialog.txtSocketNum->text(), QString("1024"));
        // isHidden() is true only for a widget hidden itself, so this does not depend on whether
        // the dialog is on screen.
        QVERIFY(dialog.lblIP->isHidden() && dialog.lblIPAddress->isHidden());
        QVERIFY(dialog.txtSocketNum->isEnabled());
    }

    // What "OK" makes of the port box.
    void portRule_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("port");
        QTest::newRow("lowest") << "1024" << 1024;
        QTest::newRow("highest") << "5000" << 5000;
        QTest::newRow("leading zero") << "01024" << 1024;
        // A number outside 1024 to 5000 leaves the port at the 2000 set by portRule().
        QTest::newRow("below") << "1023" << 2000;
        QTest::newRow("above") << "5001" << 2000;
        QTest::newRow("zero") << "0" << 2000;
        QTest::newRow("empty") << "" << 2000;
        // The number at the start of the text counts and the rest is ignored, so this gives 3000
        // and "2500.5" gives 2500. With letters in front there is no number to take, and the port
        // stays as it was.
        QTest::newRow("pasted with text") << "3000 is my port" << 3000;
        QTest::newRow("pasted fraction") << "2500.5" << 2500;
        QTest::newRow("pasted letters") << "port 3000" << 2000;
    }
    void portRule() {
        QFETCH(QString, typed);
        QFETCH(int, port);
        SetupFixture setup;
        // A port other than the default, inside the range and not among the accepted rows, so a
        // kept port can be told from a new one. Form_Load() brings it into the box, which was
        // filled when the dialog was built.
        setup.Decl.Port = 2000;
        setup.Dialog->Form_Load();
        QCOMPARE(setup.Dialog->txtSocketNum->text(), QString("2000"));
        // Setting the text passes by the key filter, as pasting does, so "OK" has to cope with
        // text that could not be typed.
        setup.Dialog->txtSocketNum->setText(typed);
        QTest::mouseClick(setup.Dialog->cmdOK, Qt::LeftButton);
        QCOMPARE(int(setup.Decl.Port), port);
        QVERIFY(!setup.Dialog->isVisible());
        // A refused number closes the dialog as accepted too; only the port shows the difference.
        QCOMPARE(setup.Dialog->result(), int(QDialog::Accepted));
    }

    // Only digits and Backspace reach the box; Enter acts as "OK".
    void portKeys() {
        SetupFixture setup;
        QLineEdit* box = setup.Dialog->txtSocketNum;
        box->clear();
        // The letters, the minus, the space and the point are dropped, leaving 4, 0, 0 and 9.
        // Backspace then takes the 9 away and the 2 makes it 4002.
        QTest::keyClicks(box, QStringLiteral("4a-b0 0.9"));
        QCOMPARE(box->text(), QString("4009"));
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, QStringLiteral("2"));
        QCOMPARE(box->text(), QString("4002"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(int(setup.Decl.Port), 4002);
        QVERIFY(!setup.Dialog->isVisible());
    }

    // "Cancel" closes the dialog and drops what was typed: the port is still the starting 1024,
    // not 3000.
    void cancelKeepsPort() {
        SetupFixture setup;
        setup.Dialog->txtSocketNum->setText(QStringLiteral("3000"));
        QTest::mouseClick(setup.Dialog->cmdCancel, Qt::LeftButton);
        QCOMPARE(int(setup.Decl.Port), 1024);
        QVERIFY(!setup.Dialog->isVisible());
    }

    // During a network game the box is disabled and "OK" leaves the port.
    void disabledInANetworkGame() {
        SetupFixture setup;
        setup.Decl.NetGame = FlagTrue;
        setup.Decl.Port = 2222;
        // The dialog was built before the network game was set, so it has to load again to disable
        // the box and show port 2222.
        setup.Dialog->Form_Load();
        QVERIFY(!setup.Dialog->txtSocketNum->isEnabled());
        QCOMPARE(setup.Dialog->txtSocketNum->text(), QString("2222"));
        QTest::mouseClick(setup.Dialog->cmdOK, Qt::LeftButton);
        QCOMPARE(int(setup.Decl.Port), 2222);
    }

    // "My IP?" shows the address found, and the next opening shows it at once.
    void myAddress() {
        SetupFixture setup;
        setup.Dialog->Socket3->BindAddress(QStringLiteral("0.0.0.0"));
        QTest::mouseClick(setup.Dialog->cmdCheckIP, Qt::LeftButton);
        QCOMPARE(setup.Decl.LocalAddress, QString("0.0.0.0"));
        QVERIFY(setup.Dialog->lblIPAddress->isHidden());

        setup.Dialog->Socket3->BindAddress(QStringLiteral("192.0.2.17"));
        QTest::mouseClick(setup.Dialog->cmdCheckIP, Qt::LeftButton);
        QCOMPARE(setup.Decl.LocalAddress, QString("192.0.2.17"));
        QCOMPARE(setup.Dialog->lblIPAddress->text(), QString("192.0.2.17"));
        QVERIFY(setup.Dialog->lblIPAddress->isVisible() && setup.Dialog->lblIP->isVisible());

        // A second dialog on the same state shows the address without a click, because it is kept
        // in Decl and not in the dialog.
        frmNetSetup again(setup.Decl, *setup.Window);
        again.show();
        QVERIFY(again.lblIPAddress->isVisible());
        QCOMPARE(again.lblIPAddress->text(), QString("192.0.2.17"));

        // This machine's own: its first address that is not the loopback, or none.
        frmNetSetup real(setup.Decl, *setup.Window);
        real.show();
        QTest::mouseClick(real.cmdCheckIP, Qt::LeftButton);
        const QHostAddress found(setup.Decl.LocalAddress);
        QCOMPARE(found.protocol(), QAbstractSocket::IPv4Protocol);
        QVERIFY(!found.isLoopback());
    }

    // The menu entry opens the dialog modally over the main window.
    void fromTheMenu() {
        SetupFixture setup;
        // Removes the fixture's own dialog, so that the one answered below can only come from the
        // menu.
        setup.Dialog.reset();
        setup.Decl.Port = 1500;
        // The function runs while the modal dialog is open. It has to be set up before the trigger
        // below, which does not return until the dialog has been closed.
        ModalAnswerer answerer([](QWidget& modal) {
            auto* dialog = qobject_cast<frmNetSetup*>(&modal);
            QVERIFY(dialog);
            dialog->txtSocketNum->setText(QStringLiteral("4500"));
            dialog->cmdOK->click();
        });
        setup.Window->mnuNetSetup->trigger();
        QCOMPARE(answerer.Count(), 1);
        QCOMPARE(answerer.Seen.front().Title, QString("Halvex Network Setup"));
        QCOMPARE(int(setup.Decl.Port), 4500);
    }

    // "OK" stores the location at once, "Cancel" nothing; the next start reads it back.
    void chatLocation() {
        SetupFixture setup;
        // Set in the program's state only; the settings file has no entry yet, which is why
        // "(none)" is expected after "Cancel".
        setup.Decl.ChatLocation = QStringLiteral("http://old.example.org/");
        frmVeskChat dialog(setup.Decl, *setup.Window);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QString("VeskChat Server URL (Include HTTP://)"));
        QCOMPARE(dialog.size(), QSize(449, 97));
        QCOMPARE(dialog.txtVeskChatLocation->geometry(), QRect(8, 16, 433, 25));
        QCOMPARE(dialog.cmdOK->geometry(), QRect(8, 56, 105, 33));
        QCOMPARE(dialog.cmdCancel->geometry(), QRect(336, 56, 105, 33));
        QCOMPARE(dialog.txtVeskChatLocation->text(), QString("http://old.example.org/"));

        dialog.txtVeskChatLocation->setText(QStringLiteral("http://cancelled.example.org/"));
        QTest::mouseClick(dialog.cmdCancel, Qt::LeftButton);
        QCOMPARE(setup.Decl.ChatLocation, QString("http://old.example.org/"));
        QCOMPARE(StoredLocation(), QString("(none)"));

        // 24 characters of address and 120 more make 144, well over the 99 that are kept at the
        // next start. The scheme in capitals must survive both storing and loading.
        const QString longAddress = QStringLiteral("HTTP://chat.example.org/") + QString(120, 'r');
        dialog.show();
        dialog.txtVeskChatLocation->setText(longAddress);
        QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
        QCOMPARE(setup.Decl.ChatLocation, longAddress);
        QCOMPARE(StoredLocation(), longAddress);

        // The next start cuts it to 99 characters.
        Declarations next;
        // The splash form wants a place for the main window; it stays empty, since only
        // LoadInitFile() is called.
        std::unique_ptr<frmMain> none;
        frmSplash splash(next, none);
        splash.LoadInitFile();
        // What remains is the 24 characters of address and 75 of the 120 letters. The file still
        // holds the full text; the cut is made on loading.
        QCOMPARE(next.ChatLocation, longAddress.left(99));

        // An address without the scheme is used as typed, and replaced at the next start.
        dialog.show();
        dialog.txtVeskChatLocation->setText(QStringLiteral("www.example.org/chat"));
        QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
        QCOMPARE(setup.Decl.ChatLocation, QString("www.example.org/chat"));
        QCOMPARE(StoredLocation(), QString("www.example.org/chat"));
        // Loads into the same state again, so the default has to replace the long address left
        // there by the first load.
        splash.LoadInitFile();
        QCOMPARE(next.ChatLocation, next.DefaultChatLocation);
        QVERIFY(next.DefaultChatLocation.startsWith(QStringLiteral("http")));
    }

    // The launcher hands on web addresses as typed and refuses everything else.
    void launcher_data() {
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("opened");
        QTest::newRow("http") << "http://chat.example.org/room?id=7" << true;
        // The scheme is recognised in any case, and the address is handed on with its capitals
        // unchanged.
        QTest::newRow("https, upper case") << "HTTPS://Chat.Example.org/" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("bare path") << "/usr/bin/xterm" << false;
        QTest::newRow("program name") << "xterm -e sh" << false;
        // The scheme alone is not enough: with three slashes the host is empty, and the address is
        // refused.
        QTest::newRow("no host") << "http:///etc/passwd" << false;
        QTest::newRow("empty") << "" << false;
    }
    void launcher() {
        QFETCH(QString, location);
        QFETCH(bool, opened);
        SetupFixture setup;
        setup.Decl.ChatLocation = location;
        QStringList handed;
        // Stands in for the browser: it records each address it is given and reports success, so a
        // message can only come from the launcher's own refusal.
        setup.Window->OpenChatAddress = [&handed](const QString& address) {
            handed << address;
            return true;
        };
        ModalAnswerer answerer;
        setup.Window->mnuLaunchVeskChat->trigger();
        // A refused address must not reach the opener at all, so the list stays empty and the
        // message appears instead.
        QCOMPARE(handed, opened ? QStringList{location} : QStringList{});
        QCOMPARE(answerer.Count(), opened ? 0 : 1);
        if (!opened) {
            QCOMPARE(answerer.Seen.front().Title, QString("Browser Error!"));
            QCOMPARE(answerer.Seen.front().Text, QString("No Browser, or Incorrect VeskChat Url."));
        }
    }

    // A browser that cannot be started gets the same message.
    void launchRefused() {
        SetupFixture setup;
        setup.Decl.ChatLocation = QStringLiteral("http://chat.example.org/");
        // The address itself is acceptable, so here the message follows only from the opener
        // returning false.
        setup.Window->OpenChatAddress = [](const QString&) { return false; };
        ModalAnswerer answerer;
        setup.Window->mnuLaunchVeskChat->trigger();
        QCOMPARE(answerer.Count(), 1);
        QCOMPARE(answerer.Seen.front().Title, QString("Browser Error!"));
    }
};

ORVIK_TEST(NetSetupTest)
#include "tst_netsetup.moc"
