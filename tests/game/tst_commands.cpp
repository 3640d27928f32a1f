/*
 * Runs command lines through ProcessCommands and checks the port, the two automatic start flags
 * and the address left in the shared state. The rows cover letter case, glued and cut switches,
 * two switches in one line and lines without a switch. Each row gets new Declarations, so no
 * result carries over to the next.
 */
#include "GameFixture.h"
#include "TestRegistry.h"
#include "frmSplash.h"

#include <QTest>

using namespace Orvik;

class CommandsTest : public QObject {
    Q_OBJECT

private slots:
    void commands_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("port");
        QTest::addColumn<int>("server");
        QTest::addColumn<int>("client");
        QTest::addColumn<QString>("address");
        QTest::newRow("none") << "" << 2000 << 0 << 0 << "";
        QTest::newRow("other words") << "hello world" << 2000 << 0 << 0 << "";
        QTest::newRow("server") << "-server" << 1024 << -1 << 0 << "";
        QTest::newRow("server in capitals") << "-SERVER" << 1024 << -1 << 0 << "";
        QTest::newRow("client with address")
            << "-client 192.168.1.5" << 1024 << 0 << -1 << "192.168.1.5";
        QTest::newRow("client glued") << "-client10.0.0.1" << 1024 << 0 << -1 << "10.0.0.1";
        QTest::newRow("client without digit") << "-client" << 1024 << 0 << -1 << "";
        QTest::newRow("client with a name") << "-client host" << 1024 << 0 << -1 << "";
        // The last switch decides the role, yet the client's address stays. It runs from the first
        // digit to the end of the line, so the later switch becomes part of it.
        QTest::newRow("client then server")
            << "-client 10.0.0.1 -server" << 1024 << -1 << 0 << "10.0.0.1 -server";
        QTest::newRow("server then client")
            << "-server -client 127.0.0.1" << 1024 << 0 << -1 << "127.0.0.1";
        QTest::newRow("switch in a word") << "x-server" << 1024 << -1 << 0 << "";
        QTest::newRow("dash at the end") << "abc -" << 2000 << 0 << 0 << "";
        QTest::newRow("cut switch") << "-serve" << 2000 << 0 << 0 << "";
        QTest::newRow("longer word") << "-servers" << 1024 << -1 << 0 << "";
        QTest::newRow("address digits end the line") << "-client 7" << 1024 << 0 << -1 << "7";
    }

    void commands() {
        QFETCH(QString, line);
        Declarations decl;
        // Port 2000 survives where no switch is recognised, while a switch sets 1024. The stale
        // address and the two raised flags must not outlive the call, even for an empty line.
        decl.Port = 2000;
        decl.AutoAddress = QStringLiteral("stale");
        decl.AutoServer = FlagTrue;
        decl.AutoClient = FlagTrue;
        std::unique_ptr<frmMain> none;
        frmSplash splash(decl, none);
        splash.ProcessCommands(line);
        QTEST(int(decl.Port), "port");
        QTEST(int(decl.AutoServer), "server");
        QTEST(int(decl.AutoClient), "client");
        QTEST(decl.AutoAddress, "address");
    }
};

ORVIK_TEST(CommandsTest)
#include "tst_commands.moc"
