// Both programs have a frmMain.h (and a Declarations.h beside it): each is named by its folder.
#include "designer/frmMain.h"
#include "game/frmMain.h"

#include "InterfaceFont.h"
#include "NetFixture.h"
#include "TestRegistry.h"
#include "TimeOfDay.h"
#include "TwipsPerPixel.h"
#include "dsSocket.h"
#include "frmAbout.h"
#include "frmCheckBlue.h"
#include "frmCheckMateBlue.h"
#include "frmCheckMateRed.h"
#include "frmCheckRed.h"
#include "frmCompGame.h"
#include "frmNetSetup.h"
#include "frmPieces.h"
#include "frmQueened.h"
#include "frmSplash.h"
#include "frmVeskChat.h"
#include "frmWait.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <memory>

// Every caption of every window of both programs shows whole. The same tests run once at the
// normal font size and once more, in a process of its own, with large fonts (Qt reads the
// screen's dots per inch once, at the application's start).
namespace {

// The windows of one row, opened as their programs open them, with what they need alive.
// Members go in reverse order: the windows before the state they hold by reference.
struct OpenWindows {
    SettingsFolder Settings;
    Orvik::Declarations Decl;
    Plexan::Declarations DesignerDecl;
    std::unique_ptr<Orvik::frmMain> Main;
    std::unique_ptr<QWidget> Other;
    std::unique_ptr<NetPair> Pair;
    QList<QWidget*> Windows;
    // What kept the windows from the state the row names: its captions would be another row's.
    QStringList NotAsNamed;

    OpenWindows() { StartValues(Decl); }

    void Expect(bool holds, const QString& otherwise) {
        if (!holds)
            NotAsNamed << otherwise;
    }
    bool MainListens() const { return Main->Socket1->State() == dsSocket::StateListening; }

    Orvik::frmMain& LoadMain() {
        Main = LoadedMain(Decl);
        Main->show();
        return *Main;
    }
    // A window of the main window, shown as its load expects.
    template <class Window> Window& ShowOver() {
        LoadMain();
        auto window = std::make_unique<Window>(Decl, Main.get());
        Window& shown = *window;
        Other = std::move(window);
        shown.show();
        Windows << &shown;
        return shown;
    }
    template <class Window> Window& ShowDialog() {
        LoadMain();
        auto window = std::make_unique<Window>(Decl, *Main);
        Window& shown = *window;
        Other = std::move(window);
        shown.show();
        Windows << &shown;
        return shown;
    }
    void Wait(int level) {
        LoadMain();
        auto wait = std::make_unique<Orvik::frmWait>(Decl, *Main);
        wait->Form_Load();
        wait->show();
        Decl.CompLevel = static_cast<std::int16_t>(level);
        wait->TimerStart_Timer();
        Windows << wait.get();
        Other = std::move(wait);
    }
};

using Opener = std::function<void(OpenWindows&)>;

struct Row {
    const char* Name;
    Opener Open;
};

const std::vector<Row>& Rows() {
    static const std::vector<Row> rows{
        {"Orvik frmMain", [](OpenWindows& w) { w.Windows << &w.LoadMain(); }},
        {"Orvik frmMain, clocks near a day",
         [](OpenWindows& w) {
             Orvik::frmMain& main = w.LoadMain();
             // Each side thinks for a whole day less a second; the widest clock reading.
             TimeOfDay::SetSource([] { return 86399.0; });
             for (Side side : {Red, Blue}) {
                 w.Decl.Turn = side;
                 w.Decl.ClockMark = 0;
                 main.TimerGame_Timer();
             }
             TimeOfDay::SetSource({});
             w.Windows << &main;
         }},
        {"Orvik frmMain, listening",
         [](OpenWindows& w) {
             w.Decl.Port = FreePort();
             w.LoadMain().cmdWaitforPlayer_Click();
             w.Expect(w.MainListens(), QStringLiteral("the main window does not listen"));
             w.Windows << w.Main.get();
         }},
        {"Orvik frmMain, listening cancelled",
         [](OpenWindows& w) {
             w.Decl.Port = FreePort();
             w.LoadMain().cmdWaitforPlayer_Click();
             w.Expect(w.MainListens(), QStringLiteral("the main window does not listen"));
             w.Main->cmdWaitforPlayer_Click();
             w.Expect(!w.MainListens(), QStringLiteral("the main window still listens"));
             w.Windows << w.Main.get();
         }},
        {"Orvik frmMain, both sides of a network game",
         [](OpenWindows& w) {
             w.Pair = std::make_unique<NetPair>();
             if (w.Pair->Open())
                 w.Windows << w.Pair->Server.Window.get() << w.Pair->Client.Window.get();
         }},
        {"frmSplash",
         [](OpenWindows& w) {
             auto splash = std::make_unique<Orvik::frmSplash>(w.Decl, w.Main);
             splash->show();
             w.Windows << splash.get();
             w.Other = std::move(splash);
         }},
        {"frmAbout", [](OpenWindows& w) { w.ShowOver<Orvik::frmAbout>(); }},
        {"frmPieces", [](OpenWindows& w) { w.ShowOver<Orvik::frmPieces>(); }},
        {"frmQueened", [](OpenWindows& w) { w.ShowOver<Orvik::frmQueened>(); }},
        {"frmCheckRed", [](OpenWindows& w) { w.ShowOver<Orvik::frmCheckRed>(); }},
        {"frmCheckBlue", [](OpenWindows& w) { w.ShowOver<Orvik::frmCheckBlue>(); }},
        {"frmCheckMateRed", [](OpenWindows& w) { w.ShowOver<Orvik::frmCheckMateRed>(); }},
        {"frmCheckMateBlue, stalemate",
         [](OpenWindows& w) {
             w.Decl.IsStaleMate = FlagTrue;
             w.ShowOver<Orvik::frmCheckMateBlue>();
         }},
        {"frmNetSetup, the widest address",
         [](OpenWindows& w) {
             w.Decl.LocalAddress = QStringLiteral("255.255.255.255");
             w.ShowDialog<Orvik::frmNetSetup>();
         }},
        {"frmVeskChat", [](OpenWindows& w) { w.ShowDialog<Orvik::frmVeskChat>(); }},
        {"frmCompGame", [](OpenWindows& w) { w.ShowDialog<Orvik::frmCompGame>(); }},
        {"frmWait, level 3", [](OpenWindows& w) { w.Wait(3); }},
        {"frmWait, level 4", [](OpenWindows& w) { w.Wait(4); }},
        {"frmWait, level 5", [](OpenWindows& w) { w.Wait(5); }},
        {"Plexan frmMain",
         [](OpenWindows& w) {
             auto designer = std::make_unique<Plexan::frmMain>(w.DesignerDecl);
             designer->Form_Load();
             designer->show();
             w.Windows << designer.get();
             w.Other = std::move(designer);
         }},
    };
    return rows;
}

// The caption a control draws, its access-letter marks taken out; empty for none.
QString Caption(const QWidget& control) {
    static const QRegularExpression mark(QStringLiteral("&(.)"));
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control))
        return QString(button->text()).replace(mark, QStringLiteral("\\1"));
    if (const auto* box = qobject_cast<const QGroupBox*>(&control))
        return QString(box->title()).replace(mark, QStringLiteral("\\1"));
    if (const auto* label = qobject_cast<const QLabel*>(&control))
        return label->buddy() ? QString(label->text()).replace(mark, QStringLiteral("\\1"))
                              : label->text();
    return {};
}

// The smallest rectangle holding every pixel in which two pictures of the same size differ.
QRect Difference(const QImage& one, const QImage& other) {
    QRect found;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x)
            if (one.pixel(x, y) != other.pixel(x, y))
                found |= QRect(x, y, 1, 1);
    return found;
}

// The control alone (without the controls inside it) with its caption in colour.
QImage Rendered(QWidget& control, const QColor& colour) {
    QPalette palette = control.palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText})
        palette.setColor(role, colour);
    control.setPalette(palette);
    QImage picture(control.size(), QImage::Format_RGB32);
    picture.fill(Qt::gray);
    control.render(&picture, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return picture;
}

// Where the control's caption leaves its ink: the pixels that change with the caption's colour.
QRect CaptionInk(QWidget& control) {
    return Difference(Rendered(control, Qt::black), Rendered(control, Qt::white));
}

// The ink of text drawn in font with all the room it wants.
QRect FreeInk(const QString& text, const QFont& font) {
    const QFontMetrics metrics(font);
    QImage white(metrics.horizontalAdvance(text) + 4 * metrics.height(), 3 * metrics.height(),
                 QImage::Format_RGB32);
    white.fill(Qt::white);
    QImage written = white.copy();
    QPainter painter(&written);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(2 * metrics.height(), 2 * metrics.height()), text);
    painter.end();
    return Difference(white, written);
}

} // namespace

class CaptionsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    // The large-font run really has large fonts, so that its rows show what a user sees there.
    void screenAsTheEnvironmentSays() {
        const bool large = qEnvironmentVariable("QT_FONT_DPI") == QStringLiteral("120");
        QCOMPARE(TwipsPerPixelX(), std::int16_t(large ? 12 : 15));
    }

    // Where a caption gives way it takes a narrower face: that face must be on the machine.
    void narrowFaceIsNarrower() {
        const QString sample = QStringLiteral("Wait for Player");
        QFont narrow(QStringLiteral("DejaVu Sans Condensed"));
        narrow.setPointSize(8);
        QVERIFY(QFontMetrics(narrow).horizontalAdvance(sample) <
                QFontMetrics(InterfaceFont()).horizontalAdvance(sample) * 95 / 100);
        QCOMPARE(QFontInfo(InterfaceFont()).family(), QString("DejaVu Sans"));
    }

    void everyCaptionWhole_data() {
        QTest::addColumn<int>("row");
        for (std::size_t i = 0; i < Rows().size(); ++i)
            QTest::newRow(Rows()[i].Name) << static_cast<int>(i);
    }

    // Each caption's ink, as the control draws it in its own font, is as wide and as high as
    // the same text drawn with room to spare (nothing of it is cut off) and lies inside the
    // room the control's style leaves for it. A control whose caption fits the interface font
    // keeps that font; none is drawn below 6 points.
    void everyCaptionWhole() {
        QFETCH(int, row);
        OpenWindows open;
        Rows()[static_cast<std::size_t>(row)].Open(open);
        QVERIFY2(open.NotAsNamed.isEmpty(), qPrintable(open.NotAsNamed.join(QLatin1Char('\n'))));
        QVERIFY(!open.Windows.isEmpty());
        QStringList faults;
        for (QWidget* window : open.Windows) {
            QVERIFY(QTest::qWaitForWindowExposed(window));
            QApplication::processEvents();
            for (QWidget* control : window->findChildren<QWidget*>()) {
                const QString caption = Caption(*control);
                if (!caption.trimmed().isEmpty())
                    faults << Faults(*control, caption);
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

private:
    static QStringList Faults(QWidget& control, const QString& caption) {
        QStringList faults;
        const QFont font = control.font();
        const QFontInfo drawn(font);
        const QString where = QStringLiteral("%1 \"%2\" in %3 %4 px")
                                  .arg(control.metaObject()->className(), caption, font.family())
                                  .arg(drawn.pixelSize());
        auto text = [](const QRect& r) {
            return QStringLiteral("(%1, %2) %3 x %4")
                .arg(r.x())
                .arg(r.y())
                .arg(r.width())
                .arg(r.height());
        };
        const QRect ink = CaptionInk(control);
        const QRect free = FreeInk(caption, font);
        if (ink.width() < free.width() - 1 || ink.height() < free.height() - 1)
            faults << where + QStringLiteral(": cut, ink %1 of %2").arg(text(ink), text(free));
        const QRect room = CaptionRoom(control, font);
        if (!room.adjusted(-1, -1, 1, 1).contains(ink))
            faults << where + QStringLiteral(": ink %1 outside %2").arg(text(ink), text(room));
        const QFont regular = InterfaceFont(font.bold());
        if (!(font == regular) && CaptionFits(control, regular))
            faults << where + QStringLiteral(": would fit the interface font");
        if (drawn.pointSizeF() < 5.99)
            faults << where + QStringLiteral(": too small to read");
        return faults;
    }
};

ORVIK_TEST(CaptionsTest)
#include "tst_captions.moc"
