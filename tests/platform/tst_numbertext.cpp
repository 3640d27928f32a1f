/*
 * Fixes the rules for reading numbers from text, writing them as text, and rounding to 16 and 32
 * bits. Qt Test runs a slot once for each row of the _data slot that bears its name, and QFETCH
 * finds a column by its name and type, so both must agree. The rounding functions that take a
 * target return 0 when the value fits and otherwise leave the target as it was; the clamped one
 * has no such report and returns the nearest limit.
 */
#include "NumberText.h"
#include "TestRegistry.h"

#include <QTest>

#include <cmath>

class NumberTextTest : public QObject {
    Q_OBJECT

private slots:
    void val_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("whole") << "1024" << 1024.0;
        QTest::newRow("leading blank") << " 1024" << 1024.0;
        // Blanks and tabs are skipped even between digits, so the four digits join to 1024.
        QTest::newRow("blanks inside") << " 1 0 2\t4 " << 1024.0;
        QTest::newRow("minus") << "-1" << -1.0;
        QTest::newRow("minus then blank") << "- 15" << -15.0;
        QTest::newRow("plus") << "+7" << 7.0;
        QTest::newRow("fraction") << "2.5" << 2.5;
        QTest::newRow("point first") << ".5" << 0.5;
        QTest::newRow("point last") << "5." << 5.0;
        // Reading ends at the first character that cannot continue the number, and what came
        // before it counts. So the next rows give 1.2 and 5 rather than 0.
        QTest::newRow("stops at a letter") << "12abc" << 12.0;
        QTest::newRow("second point stops") << "1.2.3" << 1.2;
        QTest::newRow("second sign stops") << "5-3" << 5.0;
        // The second sign comes before any digit, so nothing has been read yet and the result is
        // 0.
        QTest::newRow("two signs") << "--5" << 0.0;
        QTest::newRow("no number") << "True" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("sign alone") << "-" << 0.0;
        // The e ends the number like any other letter: 1, not 1000.
        QTest::newRow("no exponent") << "1e3" << 1.0;
        // 400 nines lie beyond the largest double, about 1.8e308, and the next row's 1e-401 lies
        // below the smallest one above zero. Neither is an error: they become infinity and 0.
        QTest::newRow("huge") << QString(400, '9') << std::numeric_limits<double>::infinity();
        QTest::newRow("tiny") << "0." + QString(400, '0') + "1" << 0.0;
    }

    void val() {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(Val(text.toStdString()), expected);
    }

    void rounding_data() {
        QTest::addColumn<double>("value");
        // The first column is the function's return value, 1 for a refusal; the second is what the
        // target holds afterwards.
        QTest::addColumn<int>("result16");
        QTest::addColumn<int>("expected16"); // 1 when it does not fit
        QTest::newRow("half down to even") << 2.5 << 0 << 2;
        QTest::newRow("half up to even") << 3.5 << 0 << 4;
        QTest::newRow("negative half") << -2.5 << 0 << -2;
        QTest::newRow("below half") << 2.49 << 0 << 2;
        QTest::newRow("above half") << 2.51 << 0 << 3;
        QTest::newRow("largest") << 32767.0 << 0 << 32767;
        // The limit applies after rounding. 32767.5 goes to the even 32768, which is too large,
        // while -32768.5 goes to the even -32768, which just fits.
        QTest::newRow("rounds past largest") << 32767.5 << 1 << 7;
        QTest::newRow("smallest by rounding") << -32768.5 << 0 << -32768;
        QTest::newRow("beyond 16 bits") << 65536.0 << 1 << 7;
        QTest::newRow("below 16 bits") << -32769.0 << 1 << 7;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 1 << 7;
    }

    void rounding() {
        QFETCH(double, value);
        QFETCH(int, result16);
        QFETCH(int, expected16);
        // No accepted row expects 7, so finding it afterwards shows that the target was not
        // written.
        std::int16_t target = 7;
        QCOMPARE(RoundToInt16(value, target), result16);
        QCOMPARE(int(target), expected16);
    }

    void rounding32() {
        std::int32_t target = 5;
        QCOMPARE(RoundToInt32(2147483647.0, target), 0);
        QCOMPARE(target, 2147483647);
        // The half goes to the even 2147483648 and is refused, so the target keeps the number from
        // the call before.
        QVERIFY(RoundToInt32(2147483647.5, target) != 0);
        QCOMPARE(target, 2147483647);
        QCOMPARE(RoundToInt32(-1.5, target), 0);
        QCOMPARE(target, -2);
    }

    // A count taken at its limit stays there instead of wrapping (a plain cast is undefined,
    // and on x86 gives the smallest number).
    void roundingClamped_data() {
        constexpr double infinity = std::numeric_limits<double>::infinity();
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("half up to even") << 2147483645.5 << 2147483646;
        QTest::newRow("largest") << 2147483647.0 << 2147483647;
        QTest::newRow("half past largest") << 2147483647.5 << 2147483647;
        QTest::newRow("a tick past largest") << 2147483648.4 << 2147483647;
        QTest::newRow("far past largest") << 1e300 << 2147483647;
        QTest::newRow("infinite") << infinity << 2147483647;
        // Written as a difference because 2147483648 does not fit an int, and the column takes
        // exactly that type.
        QTest::newRow("smallest") << -2147483648.0 << int(-2147483647 - 1);
        QTest::newRow("half below smallest") << -2147483648.5 << int(-2147483647 - 1);
        QTest::newRow("a tick below smallest") << -2147483649.0 << int(-2147483647 - 1);
        QTest::newRow("minus infinite") << -infinity << int(-2147483647 - 1);
        // NaN is neither above nor below a limit, so it needs a result of its own.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0;
    }

    void roundingClamped() {
        QFETCH(double, value);
        QFETCH(int, expected);
        QCOMPARE(RoundToInt32Clamped(value), expected);
    }

    // A number that is not negative gets a blank where the minus would stand. Val skips that
    // blank, so the text can be read back.
    void writtenForm() {
        QCOMPARE(NumberText(1024), std::string(" 1024"));
        QCOMPARE(NumberText(0), std::string(" 0"));
        QCOMPARE(NumberText(-15), std::string("-15"));
    }
};

ORVIK_TEST(NumberTextTest)
#include "tst_numbertext.moc"
