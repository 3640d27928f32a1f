#include "InterfaceFont.h"
#include "TestRegistry.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

namespace {

// The condensed face at the interface font's size, or that many pixels smaller.
QFont Narrow(int pixelsLess = 0, bool bold = false) {
    QFont font = InterfaceFont(bold);
    font.setFamily(QStringLiteral("DejaVu Sans Condensed"));
    if (pixelsLess > 0)
        font.setPixelSize(QFontInfo(font).pixelSize() - pixelsLess);
    return font;
}

// The condensed face at the pixels of 6 points, the smallest a caption gets.
QFont Smallest() {
    QFont font = Narrow();
    font.setPointSize(6);
    return Narrow(QFontInfo(Narrow()).pixelSize() - QFontInfo(font).pixelSize());
}

std::unique_ptr<QWidget> Control(const QString& kind, QWidget& window) {
    if (kind == "button")
        return std::make_unique<QPushButton>(&window);
    if (kind == "option")
        return std::make_unique<QRadioButton>(&window);
    auto label = std::make_unique<QLabel>(&window);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    return label;
}

void SetText(QWidget& control, const QString& caption) {
    if (auto* button = qobject_cast<QAbstractButton*>(&control))
        button->setText(caption);
    else
        static_cast<QLabel&>(control).setText(caption);
}

// How much wider than its caption's room the control is.
int RoomMargin(QWidget& control, const QFont& font) {
    return control.width() - CaptionRoom(control, font).width();
}

} // namespace

// The font a caption gets for the room its control gives it: the interface font while the
// caption fits, then the condensed face, then smaller sizes of it, the weight kept.
class CaptionFitTest : public QObject {
    Q_OBJECT

private slots:
    void fontGivesWay_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("bold");
        // The caption's room: as wide as this text measures in this font, less shortBy pixels.
        QTest::addColumn<QString>("measured");
        QTest::addColumn<QFont>("measuredIn");
        QTest::addColumn<int>("shortBy");
        QTest::addColumn<QFont>("expected");
        const QString wait = QStringLiteral("Wait for Player");
        const QString marked = "&" + wait;
        QTest::newRow("fits") << "button" << wait << false << wait << InterfaceFont() << 0
                              << InterfaceFont();
        QTest::newRow("a pixel short")
            << "button" << wait << false << wait << InterfaceFont() << 1 << Narrow();
        QTest::newRow("short of the narrow face too")
            << "button" << wait << false << wait << Narrow() << 1 << Narrow(1);
        QTest::newRow("the smallest when nothing fits")
            << "button" << wait << false << wait << Smallest() << 20 << Smallest();
        QTest::newRow("bold right-aligned label stays bold")
            << "label"
            << "Socket Number:" << true << "Socket Number:" << InterfaceFont(true) << 1
            << Narrow(0, true);
        QTest::newRow("a button does not draw its access mark")
            << "button" << marked << false << wait << InterfaceFont() << 0 << InterfaceFont();
        const QString sides = QStringLiteral("Blue (First Turn) or Red");
        QTest::newRow("a label without a buddy draws its &")
            << "label"
            << "&" + sides << false << sides << InterfaceFont() << 0 << Narrow();
        QTest::newRow("beside an option button's indicator")
            << "option"
            << "Blue (First Turn)" << false << "Blue (First Turn)" << InterfaceFont() << 1
            << Narrow();
    }

    void fontGivesWay() {
        QFETCH(QString, kind);
        QFETCH(QString, caption);
        QFETCH(bool, bold);
        QFETCH(QString, measured);
        QFETCH(QFont, measuredIn);
        QFETCH(int, shortBy);
        QFETCH(QFont, expected);
        QWidget window;
        std::unique_ptr<QWidget> control = Control(kind, window);
        control->setFont(InterfaceFont(bold));
        SetText(*control, caption);
        control->resize(200, 40);
        const QFontMetrics metrics(measuredIn);
        // As the text is laid out to be drawn, or as far as its ink reaches where that is wider.
        const int width =
            std::max(metrics.size(0, measured).width(), metrics.boundingRect(measured).width()) -
            shortBy + RoomMargin(*control, measuredIn);
        control->resize(width, 40);

        FitCaption(*control);
        QCOMPARE(control->font(), expected);
        QCOMPARE(control->width(), width);
    }

    // A caption that changes gets the font of its new text, back to the interface font for a
    // short one.
    void setCaptionFitsAgain() {
        QWidget window;
        QPushButton button(QStringLiteral("Wait for Player"), &window);
        button.setFont(InterfaceFont());
        button.resize(QFontMetrics(InterfaceFont()).horizontalAdvance(button.text()), 25);
        FitCaption(button);
        QVERIFY(button.font() != InterfaceFont());
        SetCaption(button, QStringLiteral("OK"));
        QCOMPARE(button.font(), InterfaceFont());
        SetCaption(button, QStringLiteral("Wait for Player"));
        QVERIFY(button.font() != InterfaceFont());
    }

    // Only captioned controls are touched: a text box or a picture keeps its font.
    void otherControlsKeepTheirFont() {
        QWidget window;
        QLineEdit box(QStringLiteral("a long address typed in the box"), &window);
        box.resize(10, 20);
        QLabel picture(&window);
        picture.setPixmap(QPixmap(40, 40));
        picture.resize(5, 5);
        QFont own(QStringLiteral("DejaVu Serif"));
        own.setPointSize(12);
        box.setFont(own);
        picture.setFont(own);
        FitCaptions(window);
        QCOMPARE(box.font(), own);
        QCOMPARE(picture.font(), own);
    }
};

ORVIK_TEST(CaptionFitTest)
#include "tst_captionfit.moc"
