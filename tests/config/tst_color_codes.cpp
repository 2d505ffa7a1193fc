/*
 * Checks the colour conversions as tables of input and expected text, and then as a round trip. A
 * colour number holds red in its lowest byte, while HTML text names red first, so both directions
 * swap the outer pairs. The &H texts made from HTML keep the swapped order, and the parser turns
 * them, or plain decimal digits, back into a number. The tables also pin down how malformed input
 * is treated: the conversions to text still give a result, and the parser refuses it.
 */
#include "config/ColorCodes.h"

#include <QtTest>

using namespace colorcodes;

class TestColorCodes : public QObject {
    Q_OBJECT
private slots:
    void colorToHtml_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("html");
        QTest::newRow("black") << "0"
                               << "#000000";
        // 255 is 0x0000FF: the lowest byte is red, so it comes first in the HTML text, and the
        // missing digits are filled with zeros on the left.
        QTest::newRow("red, padded on the left") << "255"
                                                 << "#FF0000";
        QTest::newRow("blue") << "16711680"
                              << "#0000FF";
        QTest::newRow("white") << "16777215"
                               << "#FFFFFF";
        QTest::newRow("silver") << "12632256"
                                << "#C0C0C0";
        // 4243584 is 0x40C080, that is blue 40, green C0 and red 80, which HTML writes as 80C040.
        // Three different bytes show a wrong order that grey or white would hide.
        QTest::newRow("mixed") << "4243584"
                               << "#80C040";
        QTest::newRow("empty") << ""
                               << "#000000";
        QTest::newRow("not a number") << "abc"
                                      << "#000000";
    }
    void colorToHtml()
    {
        QFETCH(QString, number);
        QFETCH(QString, html);
        QCOMPARE(ColorToHtml(number), html);
    }

    void htmlToColor_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("color");
        QTest::newRow("with #") << "#C0C0C0"
                                << "&HC0C0C0";
        QTest::newRow("without #") << "C0C0C0"
                                   << "&HC0C0C0";
        QTest::newRow("order swapped") << "#FF8000"
                                       << "&H0080FF";
        QTest::newRow("case kept") << "#00ff00"
                                   << "&H00ff00";
        QTest::newRow("empty is black") << ""
                                        << "&H000000";
        // Here the zeros go on the right: FF becomes FF0000, pure red, and the swap gives 0000FF.
        QTest::newRow("padded on the right") << "FF"
                                             << "&H0000FF";
        // F80 is filled up to F80000 and swapped to 0000F8. The CSS reading, FF8800, would have
        // given 0088FF.
        QTest::newRow("three digits, no doubling") << "#F80"
                                                   << "&H0000F8";
        // One # goes and the next counts as a character: the first six are #12345, the pairs #1,
        // 23 and 45, and reversed they read 4523#1.
        QTest::newRow("only one # removed") << "##123456"
                                            << "&H4523#1";
        QTest::newRow("characters after the sixth ignored") << "#1234567890"
                                                            << "&H563412";
        // The padded text is red000, so the pairs re, d0 and 00 come out as 00d0re.
        QTest::newRow("characters not examined") << "red"
                                                 << "&H00d0re";
    }
    void htmlToColor()
    {
        QFETCH(QString, html);
        QFETCH(QString, color);
        QCOMPARE(HtmlToColor(html), color);
    }

    // The listed names give a decimal number, other text the &H form of HtmlToColor.
    void namedColorToColor_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("color");
        QTest::newRow("cyan") << "cyan"
                              << "16776960";
        QTest::newRow("red") << "red"
                             << "255";
        QTest::newRow("white") << "white"
                               << "16777215";
        QTest::newRow("black") << "black"
                               << "0";
        QTest::newRow("green") << "green"
                               << "65280";
        QTest::newRow("magenta") << "magenta"
                                 << "16711935";
        QTest::newRow("blue") << "blue"
                              << "16711680";
        QTest::newRow("yellow") << "yellow"
                                << "65535";
        // Names match in lower case alone. The expected text is taken from HtmlToColor itself, so
        // this row checks the fallback and not its digits.
        QTest::newRow("capitalised word is hex text") << "Yellow" << HtmlToColor("Yellow");
        QTest::newRow("hexadecimal") << "#FF0000"
                                     << "&H0000FF";
        QTest::newRow("empty") << ""
                               << "&H000000";
    }
    void namedColorToColor()
    {
        QFETCH(QString, text);
        QFETCH(QString, color);
        QCOMPARE(NamedColorToColor(text), color);
    }

    void colorNumberFromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("number");
        QTest::newRow("decimal") << "65535" << true << 65535;
        QTest::newRow("hex") << "&H0000FF" << true << 255;
        QTest::newRow("hex lower") << "&h00ff00" << true << 65280;
        // This is what HtmlToColor makes of "red" in the table above; the parser is where such
        // text is refused.
        QTest::newRow("hex letters beyond F") << "&H00d0re" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("bare &H") << "&H" << false << 0;
        QTest::newRow("sign") << "-1" << false << 0;
    }
    void colorNumberFromText()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, number);
        // No row expects -7, so a call that reports success without storing a number fails the
        // comparison below.
        int got = -7;
        QCOMPARE(colorcodes::colorNumberFromText(text, &got), ok);
        if (ok)
            QCOMPARE(got, number);
    }

    // Saved with ColorToHtml and loaded with HtmlToColor, every colour comes back.
    void everyColorRoundTrips()
    {
        // Takes each number up to 0x10000, hence all pairs of red and green without blue, then
        // steps of 251. As 251 is odd, the low byte keeps changing from one step to the next
        // instead of staying at one value.
        for (int n = 0; n <= 0xFFFFFF; n += (n < 0x10000 ? 1 : 251)) {
            int back = -1;
            const QString text = HtmlToColor(ColorToHtml(QString::number(n)));
            if (!colorcodes::colorNumberFromText(text, &back) || back != n)
                QFAIL(qPrintable(QStringLiteral("%1 came back as %2").arg(n).arg(text)));
        }
    }
};

QTEST_APPLESS_MAIN(TestColorCodes)
#include "tst_color_codes.moc"
