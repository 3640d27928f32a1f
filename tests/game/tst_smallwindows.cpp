#include "GameFixture.h"
#include "ModalAnswerer.h"
#include "TestRegistry.h"
#include "frmAbout.h"
#include "frmPieces.h"
#include "frmQueened.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace Orvik;

namespace {

// A stand-in for the main window that the small windows centre themselves over.
struct MainStandIn {
    // The size is odd in both directions and the place is away from the screen corner, so a window
    // centred on something else would not pass by chance.
    MainStandIn() {
        Window.setGeometry(130, 90, 635, 447);
        Window.show();
    }
    QPoint Center() const { return Window.frameGeometry().center(); }
    QWidget Window;
};

// QImage equality also compares the pixel format, so this and Shown() bring both sides to ARGB32
// first.
QImage Resource(const QString& name) {
    return QImage(name).convertToFormat(QImage::Format_ARGB32);
}

QImage Shown(const QLabel& label) {
    return label.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
}

// The window's outer frame centred over the stand-in, to the pixel.
bool CenteredOver(const QWidget& window, const MainStandIn& main) {
    const QPoint offset = window.frameGeometry().center() - main.Center();
    return std::abs(offset.x()) <= 1 && std::abs(offset.y()) <= 1;
}

} // namespace

class SmallWindowsTest : public QObject {
    Q_OBJECT

    // Shows the chooser modally, presses the option (or none: -1) and "OK".
    PieceCode Promote(Declarations& decl, int option, QWidget* main) {
        // Read before any click, as it records what the chooser offers by itself.
        bool queenFirst = false;
        // Must exist before exec(), which does not return until this callback has pressed "OK".
        // The cast relies on the chooser being the only modal window shown meanwhile.
        ModalAnswerer answerer([&](QWidget& modal) {
            auto& chooser = static_cast<frmQueened&>(modal);
            queenFirst = chooser.OptPiece[0]->isChecked();
            if (option >= 0)
                QTest::mouseClick(chooser.OptPiece[option], Qt::LeftButton);
            QTest::mouseClick(chooser.cmdOK, Qt::LeftButton);
        });
        frmQueened chooser(decl, main);
        const int result = chooser.exec();
        // QCOMPARE and QVERIFY contain a plain return, which does not compile in a function that
        // returns a PieceCode. In this lambda they do, and a failure still marks the test while
        // Promote goes on to return the piece.
        [&] {
            QCOMPARE(answerer.Count(), 1);
            QVERIFY(queenFirst);
            QCOMPARE(result, int(QDialog::Accepted));
        }();
        return decl.PromotePiece;
    }

private slots:
    // The tests close their windows again and again, and without this the application would quit
    // when the last visible one closes.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void promotion_data() {
        QTest::addColumn<int>("turn");
        QTest::addColumn<int>("option");
        QTest::addColumn<int>("piece");
        // The piece expected is its code times the turn, 1 for Red and -1 for Blue. The codes do
        // not follow the button order: options 0 to 3 give 2, 5, 3 and 4, so a Blue knight is -1 *
        // 4 = -4.
        QTest::newRow("OK at once, Red") << 1 << -1 << 2;
        QTest::newRow("OK at once, Blue") << -1 << -1 << -2;
        QTest::newRow("Queen pressed again, Red") << 1 << 0 << 2;
        QTest::newRow("Rook, Red") << 1 << 1 << 5;
        QTest::newRow("Rook, Blue") << -1 << 1 << -5;
        QTest::newRow("Bishop, Red") << 1 << 2 << 3;
        QTest::newRow("Bishop, Blue") << -1 << 2 << -3;
        QTest::newRow("Knight, Red") << 1 << 3 << 4;
        QTest::newRow("Knight, Blue") << -1 << 3 << -4;
    }

    void promotion() {
        QFETCH(int, turn);
        QFETCH(int, option);
        QFETCH(int, piece);
        Declarations decl;
        StartValues(decl);
        decl.Turn = static_cast<Side>(turn);
        MainStandIn main;
        QCOMPARE(int(Promote(decl, option, &main.Window)), piece);
    }

    // Every showing starts from the queen, in a fresh window and in the same one again.
    void queenAtEveryShowing() {
        Declarations decl;
        StartValues(decl);
        decl.Turn = Red;
        MainStandIn main;
        QCOMPARE(int(Promote(decl, 3, &main.Window)), 4);
        // With no option pressed the result is the queen, 2, and not the knight left in decl by
        // the call before.
        QCOMPARE(int(Promote(decl, -1, &main.Window)), 2);

        frmQueened chooser(decl, &main.Window);
        // The first round leaves the rook pressed, so the second one finds the queen only if
        // showing the window again resets the buttons.
        for (int round = 0; round < 2; ++round) {
            bool queenFirst = false;
            ModalAnswerer answerer([&](QWidget&) {
                queenFirst = chooser.OptPiece[0]->isChecked();
                QTest::mouseClick(chooser.OptPiece[1], Qt::LeftButton);
                QTest::mouseClick(chooser.cmdOK, Qt::LeftButton);
            });
            chooser.exec();
            QVERIFY(queenFirst);
            QCOMPARE(int(decl.PromotePiece), 5);
        }
    }

    void chooserLayout_data() {
        QTest::addColumn<int>("twips");
        QTest::addColumn<QList<QRect>>("places");
        QTest::newRow("normal fonts") << 15
                                      << QList<QRect>{{16, 32, 73, 33},
                                                      {16, 88, 73, 33},
                                                      {112, 32, 73, 33},
                                                      {112, 88, 73, 33},
                                                      {8, 152, 185, 33}};
        // These places are not the normal ones scaled by 15 / 12: an x of 16 would become 20, but
        // 10 is expected. The window itself stays 200 by 200 in both rows.
        QTest::newRow("large fonts") << 12
                                     << QList<QRect>{{10, 20, 81, 41},
                                                     {10, 80, 81, 41},
                                                     {110, 20, 81, 41},
                                                     {110, 80, 81, 41},
                                                     {10, 150, 181, 31}};
    }

    void chooserLayout() {
        QFETCH(int, twips);
        QFETCH(QList<QRect>, places);
        Declarations decl;
        StartValues(decl);
        // Twips per pixel stand for the font size, 15 for normal and 12 for large, and have to be
        // set before the window is built.
        decl.TwipsX = decl.TwipsY = static_cast<std::int16_t>(twips);
        MainStandIn main;
        frmQueened chooser(decl, &main.Window);
        chooser.show();
        // The window is shown without exec() here, so the test waits until it is on the screen
        // before it looks at places and pictures.
        QVERIFY(QTest::qWaitForWindowExposed(&chooser));

        QCOMPARE(chooser.size(), QSize(200, 200));
        // An outer size equal to the inner one shows that no frame is added.
        QCOMPARE(chooser.frameGeometry().size(), QSize(200, 200));
        QVERIFY(chooser.windowFlags() & Qt::FramelessWindowHint);
        // A tool window gets no taskbar button.
        QCOMPARE(chooser.windowType(), Qt::Tool);
        QCOMPARE(chooser.windowTitle(), QString("Select Piece"));
        QCOMPARE(chooser.font().family(), QString("DejaVu Sans"));
        QCOMPARE(chooser.font().pointSize(), 8);
        QVERIFY(CenteredOver(chooser, main));
        QCOMPARE(chooser.imgQueened->geometry(), QRect(0, 0, 200, 200));
        QCOMPARE(Shown(*chooser.imgQueened), Resource(":/art/imgQueened.png"));

        const QStringList captions{"Queen", "Rook", "Bishop", "Knight"};
        for (int i = 0; i < 4; ++i) {
            QPushButton* option = chooser.OptPiece[i];
            QCOMPARE(option->text(), captions[i]);
            QCOMPARE(option->geometry(), places[i]);
            QVERIFY(option->isCheckable());
            QCOMPARE(option->palette().color(QPalette::Button), QColor(128, 128, 128));
            QCOMPARE(option->isChecked(), i == 0);
        }
        QCOMPARE(chooser.cmdOK->text(), QString("OK"));
        QCOMPARE(chooser.cmdOK->geometry(), places[4]);

        // One pressed at a time; pressing a pressed one keeps it pressed.
        QTest::mouseClick(chooser.OptPiece[2], Qt::LeftButton);
        QVERIFY(chooser.OptPiece[2]->isChecked());
        QVERIFY(!chooser.OptPiece[0]->isChecked());
        QTest::mouseClick(chooser.OptPiece[2], Qt::LeftButton);
        QVERIFY(chooser.OptPiece[2]->isChecked());
        // Ends the showing through the handler of "OK", as the chooser refuses Escape and close().
        chooser.cmdOK_Click();
    }

    void chooserHasNoWayOutButOK() {
        Declarations decl;
        StartValues(decl);
        decl.Turn = Blue;
        MainStandIn main;
        bool stayedUp = false;
        ModalAnswerer answerer([&](QWidget& modal) {
            auto& chooser = static_cast<frmQueened&>(modal);
            // Escape would normally reject a QDialog. It is sent both to the window and to a
            // button, because the key goes to whichever has the focus.
            QTest::keyClick(&chooser, Qt::Key_Escape);
            QTest::keyClick(chooser.OptPiece[3], Qt::Key_Escape);
            chooser.close();
            // Lets a hide that was only queued take place before visibility is read.
            QApplication::processEvents();
            stayedUp = chooser.isVisible();
            QTest::mouseClick(chooser.cmdOK, Qt::LeftButton);
        });
        frmQueened chooser(decl, &main.Window);
        QCOMPARE(chooser.exec(), int(QDialog::Accepted));
        QVERIFY(stayedUp);
        // The refused attempts leave the choice alone: the queen was still pressed, and for Blue
        // that is -2.
        QCOMPARE(int(decl.PromotePiece), -2);
    }

    void about_data() {
        QTest::addColumn<int>("twips");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QList<QRect>>("places");
        QTest::newRow("normal fonts")
            << 15 << QSize(428, 176)
            << QList<QRect>{{16, 16, 50, 45}, {312, 8, 105, 17}, {8, 128, 81, 41}};
        // Here all follows the scale 15 / 12: 428 by 176 becomes 535 by 220, and the button's
        // place 8, 128 becomes 10, 160. Its width goes from 80 + 1 to 100 + 1, so the extra pixel
        // is not scaled.
        QTest::newRow("large fonts")
            << 12 << QSize(535, 220)
            << QList<QRect>{{20, 20, 63, 56}, {390, 10, 131, 21}, {10, 160, 101, 51}};
    }

    void about() {
        QFETCH(int, twips);
        QFETCH(QSize, size);
        QFETCH(QList<QRect>, places);
        Declarations decl;
        StartValues(decl);
        decl.TwipsX = decl.TwipsY = static_cast<std::int16_t>(twips);
        MainStandIn main;
        QSize shownSize;
        QList<QRect> shownPlaces;
        bool centered = false;
        QImage logo;
        ModalAnswerer answerer([&](QWidget& modal) {
            auto& about = static_cast<frmAbout&>(modal);
            // Handles what is still queued from showing the window, so that the sizes read next
            // are final.
            QApplication::processEvents();
            shownSize = about.size();
            shownPlaces = {about.imgLogo->geometry(), about.lblVersion->geometry(),
                           about.cmdExit->geometry()};
            centered = CenteredOver(about, main);
            logo = Shown(*about.imgLogo);
            QTest::mouseClick(about.cmdExit, Qt::LeftButton);
        });
        frmAbout about(decl, &main.Window);
        QCOMPARE(about.exec(), int(QDialog::Accepted));
        QCOMPARE(answerer.Count(), 1);
        QCOMPARE(about.windowTitle(), QString("About Halvex"));
        QVERIFY(!(about.windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(about.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(!(about.windowFlags() & Qt::FramelessWindowHint));
        // Equal limits mean that the user cannot resize the window. Unlike the chooser and the
        // pieces window it does have a frame.
        QCOMPARE(about.minimumSize(), about.maximumSize());
        QCOMPARE(shownSize, size);
        QCOMPARE(shownPlaces, places);
        QVERIFY(centered);
        QCOMPARE(logo, Resource(":/art/imgLogo.png"));
        QCOMPARE(about.lblVersion->text(), QString("Ver. 3.3"));
        QVERIFY(about.lblVersion->alignment() & Qt::AlignRight);
        QCOMPARE(about.cmdExit->text(), QString("OK"));
        QCOMPARE(about.font().family(), QString("DejaVu Sans"));
    }

    void pieces_data() {
        QTest::addColumn<int>("pieceType");
        QTest::addColumn<int>("twips");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("buttonHeight");
        QTest::newRow("tokens") << 0 << 15 << 0 << 25;
        QTest::newRow("figures") << 1 << 15 << 1 << 25;
        // Picture 0 belongs to style 0 alone; a value such as 7 shows picture 1, like style 1.
        QTest::newRow("a style beyond the two") << 7 << 15 << 1 << 25;
        // With large fonts only the button's height changes, from 25 to 31; its place and its
        // width of 281 stay.
        QTest::newRow("tokens, large fonts") << 0 << 12 << 0 << 31;
        QTest::newRow("figures, large fonts") << 1 << 12 << 1 << 31;
    }

    void pieces() {
        QFETCH(int, pieceType);
        QFETCH(int, twips);
        QFETCH(int, shown);
        QFETCH(int, buttonHeight);
        Declarations decl;
        StartValues(decl);
        decl.TwipsX = decl.TwipsY = static_cast<std::int16_t>(twips);
        decl.PieceType = static_cast<std::int16_t>(pieceType);
        MainStandIn main;
        bool visible[2] = {false, false};
        bool centered = false;
        QSize outer;
        QRect button;
        QImage picture;
        ModalAnswerer answerer([&](QWidget& modal) {
            auto& pieces = static_cast<frmPieces&>(modal);
            // Visibility has to be noted while the window is up, since a child of a closed window
            // counts as hidden.
            visible[0] = pieces.ImgPieces[0]->isVisible();
            visible[1] = pieces.ImgPieces[1]->isVisible();
            centered = CenteredOver(pieces, main);
            outer = pieces.frameGeometry().size();
            button = pieces.cmdReturn->geometry();
            // Taken from the window, not from a label, so it shows what is really drawn. The 70
            // rows end above the button, which starts at 80.
            picture = pieces.grab(QRect(0, 0, 300, 70)).toImage();
            QTest::mouseClick(pieces.cmdReturn, Qt::LeftButton);
        });
        frmPieces pieces(decl, &main.Window);
        QCOMPARE(pieces.exec(), int(QDialog::Accepted));
        QCOMPARE(answerer.Count(), 1);
        QCOMPARE(visible[shown], true);
        QCOMPARE(visible[1 - shown], false);
        QVERIFY(centered);
        QCOMPARE(outer, QSize(300, 120));
        QVERIFY(pieces.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(pieces.windowType(), Qt::Tool);
        QCOMPARE(pieces.cmdReturn->text(), QString("Return to Game"));
        QCOMPARE(button, QRect(8, 80, 281, buttonHeight));
        // What is on the screen above the button is the picture of the style.
        const QImage expected =
            Resource(QString(":/art/ImgPieces_%1.png").arg(shown)).copy(0, 0, 300, 70);
        QCOMPARE(picture.convertToFormat(QImage::Format_ARGB32), expected);
    }

    // A style changed between two showings is followed by the next one.
    void piecesFollowTheStyle() {
        Declarations decl;
        StartValues(decl);
        MainStandIn main;
        frmPieces pieces(decl, &main.Window);
        // One window is used for all showings, and 1, 0, 1 changes the style in both directions. A
        // picture chosen once, when the window is built, would fail at the second showing.
        for (std::int16_t type : {1, 0, 1}) {
            decl.PieceType = type;
            bool tokens = false;
            ModalAnswerer answerer([&](QWidget&) {
                tokens = pieces.ImgPieces[0]->isVisible() && !pieces.ImgPieces[1]->isVisible();
                pieces.cmdReturn->click();
            });
            pieces.exec();
            QCOMPARE(tokens, type == 0);
        }
    }
};

ORVIK_TEST(SmallWindowsTest)
#include "tst_smallwindows.moc"
