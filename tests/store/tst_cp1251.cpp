/*
 * Checks the conversion between Unicode text and Windows-1251 bytes, together with case mapping,
 * trimming and ordering done directly on those bytes. Expected bytes are spelled out as hex
 * escapes, because a wrong table entry could cancel itself out in a round trip. Functions ending
 * in _data fill a table, and Qt Test then runs the function of the same name once per row,
 * fetching the columns by name. The tests share no state, so they can run in any order.
 */
#include "store/cp1251.h"

#include <QTest>

using namespace lumo;

class TestCp1251 : public QObject
{
    Q_OBJECT
private slots:
    void roundTripOfEveryByte()
    {
        // char(b) is negative for 128 to 255 where char is signed, so the conversion has to treat
        // its input as unsigned.
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        const QString text = cp1251::toUnicode(all);
        // One UTF-16 unit per byte is what lets text[b] stand for byte b further down.
        QCOMPARE(text.size(), 256);
        QCOMPARE(cp1251::fromUnicode(text), std::optional<QByteArray>(all));
        // Every byte but the unassigned 0x98 stands for a distinct character.
        QSet<QChar> seen;
        for (int b = 0; b < 256; ++b)
            if (b != 0x98)
                seen.insert(text[b]);
        QCOMPARE(seen.size(), 255);
    }

    void knownCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("latin") << QStringLiteral("Az09 []") << QByteArray("Az09 []");
        QTest::newRow("capitals") << QStringLiteral("АЯ") << QByteArray("\xC0\xDF");
        QTest::newRow("small") << QStringLiteral("ая") << QByteArray("\xE0\xFF");
        QTest::newRow("yo") << QStringLiteral("Ёё") << QByteArray("\xA8\xB8");
        QTest::newRow("guillemets and dash") << QStringLiteral("«–»") << QByteArray("\xAB\x96\xBB");
        QTest::newRow("numero") << QStringLiteral("№") << QByteArray("\xB9");
        QTest::newRow("no-break space") << QStringLiteral("\u00A0") << QByteArray("\xA0");
        QTest::newRow("euro") << QStringLiteral("€") << QByteArray("\x88");
        QTest::newRow("ukrainian") << QStringLiteral("ЄІЇєії") << QByteArray("\xAA\xB2\xAF\xBA\xB3\xBF");
    }

    void knownCharacters()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(cp1251::fromUnicode(text), std::optional<QByteArray>(bytes));
        QCOMPARE(cp1251::toUnicode(bytes), text);
    }

    void refusesWhatTheCodePageCannotHold_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("culprit");
        QTest::newRow("chinese") << QStringLiteral("ab名c") << QStringLiteral("名");
        QTest::newRow("latin with accent") << QStringLiteral("café") << QStringLiteral("é");
        QTest::newRow("greek") << QStringLiteral("Ωмега") << QStringLiteral("Ω");
        // U+1F600 takes two UTF-16 units. Reporting only the first would give half a surrogate
        // pair, so the culprit has to hold both.
        QTest::newRow("emoji whole") << QStringLiteral("x\U0001F600y") << QStringLiteral("\U0001F600");
        // The selector U+FE0F only modifies the sign before it, so the two are reported together
        // and the ! is left out.
        QTest::newRow("emoji with selector") << QStringLiteral("\u2764\uFE0F!") << QStringLiteral("\u2764\uFE0F");
    }

    void refusesWhatTheCodePageCannotHold()
    {
        QFETCH(QString, text);
        QFETCH(QString, culprit);
        QVERIFY(!cp1251::fromUnicode(text).has_value());
        QCOMPARE(cp1251::firstUnencodable(text), culprit);
        QVERIFY(cp1251::firstUnencodable(QStringLiteral("Привет, Ёж!")).isEmpty());
    }

    void caseMapping_data()
    {
        QTest::addColumn<QByteArray>("upper");
        QTest::addColumn<QByteArray>("lower");
        QByteArray cu, cl;
        // The capitals fill 0xC0 to 0xDF and the small letters 0xE0 to 0xFF, 32 apart: i = 31
        // gives the pair 0xDF and 0xFF.
        for (int i = 0; i < 32; ++i) {
            cu.append(char(0xC0 + i));
            cl.append(char(0xE0 + i));
        }
        QTest::newRow("latin") << QByteArray("ABCXYZ") << QByteArray("abcxyz");
        QTest::newRow("cyrillic А-Я") << cu << cl;
        // Ё lies outside that run and its two codes are only 16 apart, so adding 32 would miss it.
        QTest::newRow("Ё") << QByteArray("\xA8") << QByteArray("\xB8");
        // Є (0xAA) and І (0xB2) have small forms in the code page, yet both mappings must leave
        // them alone.
        QTest::newRow("others unchanged") << QByteArray("1[]_\xAA\xB2\xB9") << QByteArray("1[]_\xAA\xB2\xB9");
    }

    void caseMapping()
    {
        QFETCH(QByteArray, upper);
        QFETCH(QByteArray, lower);
        QCOMPARE(cp1251::toLower(upper), lower);
        QCOMPARE(cp1251::toUpper(lower), upper);
        QCOMPARE(cp1251::toLower(lower), lower);
        QCOMPARE(cp1251::toUpper(upper), upper);
    }

    void asciiLowerFoldsLatinOnly()
    {
        // 0xC0 (А) and 0xA8 (Ё) are capitals that toLower would change; here they must survive.
        QCOMPARE(cp1251::asciiLower("GROUP1\xC0\xA8"), QByteArray("group1\xC0\xA8"));
    }

    void trimming()
    {
        QCOMPARE(cp1251::trimControl(QByteArray("\t\x01 a b \r\x1f")), QByteArray("a b"));
        // The no-break space does not count as a blank. As a signed char 0xA0 is negative and so
        // below 0x20, which is why the comparison must use unsigned values.
        QCOMPARE(cp1251::trimControl(QByteArray(" \xA0x\xA0 ")), QByteArray("\xA0x\xA0"));
        QCOMPARE(cp1251::trimControl(QByteArray("\t \r")), QByteArray());
        // Only blanks are trimmed here, so the outer tabs stop the trimming at once and protect
        // the blanks inside them.
        QCOMPARE(cp1251::trimBlanks(QByteArray("\t a b \t")), QByteArray("\t a b \t"));
        QCOMPARE(cp1251::trimBlanks(QByteArray("  a b  ")), QByteArray("a b"));
    }

    void compareText_data()
    {
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::addColumn<int>("order");
        QTest::newRow("equal") << QByteArray("abc") << QByteArray("abc") << 0;
        QTest::newRow("latin ignores case") << QByteArray("ABC") << QByteArray("abc") << 0;
        // By raw bytes C (0x43) would come before b (0x62).
        QTest::newRow("latin order across case") << QByteArray("b") << QByteArray("C") << -1;
        QTest::newRow("cyrillic capital before small") << QByteArray("\xDF") << QByteArray("\xE0") << -1; // Я < а
        QTest::newRow("cyrillic case counts") << QByteArray("\xC0") << QByteArray("\xE0") << -1;          // А < а
        QTest::newRow("cyrillic alphabet") << QByteArray("\xC0\xC1") << QByteArray("\xC1") << -1;         // АБ < Б
        QTest::newRow("Ё before А") << QByteArray("\xA8") << QByteArray("\xC0") << -1;
        // Holds only for unsigned bytes: a signed 0xC0 is negative and would come before z (0x7A).
        QTest::newRow("latin before cyrillic") << QByteArray("z") << QByteArray("\xC0") << -1;
        QTest::newRow("digit by digit") << QByteArray("10") << QByteArray("9") << -1;
        QTest::newRow("longer number after") << QByteArray("1") << QByteArray("10") << -1;
        QTest::newRow("shorter prefix first") << QByteArray("abc") << QByteArray("abcd") << -1;
        QTest::newRow("empty first") << QByteArray() << QByteArray("a") << -1;
        // Shows which way Latin is folded: _ is 0x5F, above A (0x41) but below a (0x61), so only
        // folding to capitals puts it last.
        QTest::newRow("underscore after letters") << QByteArray("_") << QByteArray("a") << 1;
        QTest::newRow("blank before letters") << QByteArray(" z") << QByteArray("a") << -1;
    }

    void compareText()
    {
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        QFETCH(int, order);
        // Only the sign of the result is tested, not its size: -7 becomes 0 - 1 = -1.
        const auto sign = [](int v) { return (v > 0) - (v < 0); };
        QCOMPARE(sign(cp1251::compareText(a, b)), order);
        // Swapping the arguments must flip the sign, or sorting with this comparison would be
        // undefined.
        QCOMPARE(sign(cp1251::compareText(b, a)), -order);
    }
};

QTEST_GUILESS_MAIN(TestCp1251)
#include "tst_cp1251.moc"
