/*
 * Checks the conversion between QString and the zero-terminated GB18030 text kept in fixed-size
 * char fields. Decoding has to stop at the first zero or at the field's end, whichever comes
 * first; encoding and copying have to cut between whole characters, keep room for a zero and fill
 * the rest of the field with zeros. The data-driven write tests work in a GuardedField, whose
 * surrounding bytes reveal a write outside the field, while two tests use arrays of a real
 * _fyk_file_header to check neighbouring members. Each test builds its own buffers, so their order
 * does not matter.
 */
#include "core/FykRecords.h"
#include "platform/Gb18030Field.h"

#include <QtTest>

#include <cstring>

// Bytes of a field surrounded by guard bytes, to see that nothing outside it is touched.
struct GuardedField {
    static constexpr int GUARD = 8;
    QByteArray buffer;

    // The fill is non-zero so that padding the code under test failed to write shows up as 0xAA
    // instead of passing for a zero.
    explicit GuardedField(int size, char fill = char(0xAA))
        : buffer(GUARD + size + GUARD, 'X')
    {
        std::memset(buffer.data() + GUARD, fill, std::size_t(size));
    }
    char *field() { return buffer.data() + GUARD; }
    // Derived from the buffer, so it stays equal to the constructor's size as long as nothing
    // resizes the buffer.
    int size() const { return buffer.size() - 2 * GUARD; }
    QByteArray bytes() const { return buffer.mid(GUARD, size()); }
    bool guardsIntact() const
    {
        return buffer.left(GUARD) == QByteArray(GUARD, 'X') && buffer.right(GUARD) == QByteArray(GUARD, 'X');
    }
};

class TestGb18030Field : public QObject
{
    Q_OBJECT

private slots:
    void codecExists()
    {
        QVERIFY(Gb18030::codec() != nullptr);
        // Two-byte and four-byte forms as the standard gives them.
        QCOMPARE(Gb18030::encode(QStringLiteral("检测")), QByteArray("\xBC\xEC\xB2\xE2"));
        // This character lies outside the BMP, so QString holds it as a surrogate pair; both
        // halves must become one four-byte sequence.
        QCOMPARE(Gb18030::encode(QString::fromUcs4(U"\U00020000")), QByteArray("\x95\x32\x82\x36"));
    }

    void decodeStopsAtZeroOrFieldEnd_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty field") << QByteArray(10, '\0') << QString();
        // The explicit length keeps the bytes after the first zero; without it QByteArray would
        // stop there and the row would not test leftovers.
        QTest::newRow("terminated") << QByteArray("ABC\0XYZ\0\0\0", 10) << QStringLiteral("ABC");
        QTest::newRow("unterminated ascii") << QByteArray("ABCDEFGHIJ") << QStringLiteral("ABCDEFGHIJ");
        QTest::newRow("unterminated chinese") << QByteArray("\xBC\xEC\xB2\xE2") << QStringLiteral("检测");
        QTest::newRow("chinese then zero") << QByteArray("\xBC\xEC\0\xB2\xE2", 5) << QStringLiteral("检");
        QTest::newRow("four-byte char") << QByteArray("\x95\x32\x82\x36\0", 5) << QString::fromUcs4(U"\U00020000");
    }

    void decodeStopsAtZeroOrFieldEnd()
    {
        QFETCH(QByteArray, field);
        QFETCH(QString, expected);
        // The field sits between bytes that would decode as text if read.
        QByteArray buffer = QByteArray("XXXX") + field + QByteArray("YYYY");
        QCOMPARE(Gb18030::decodeField(buffer.constData() + 4, field.size()), expected);
    }

    void decodeUnterminatedLeadByteAtEnd()
    {
        // A field that ends inside a two-byte character: the decoder must not take the byte
        // after the field to complete it.
        QByteArray buffer("AB\xBC\xEC\xB2");
        // The sixth byte would complete B2 into 测, but the call below passes a size of 5.
        buffer.append('\xE2');
        const QString text = Gb18030::decodeField(buffer.constData(), 5);
        // Only the start is compared, which leaves open whether the dangling B2 is dropped or
        // replaced.
        QVERIFY(text.startsWith(QStringLiteral("AB检")));
        QVERIFY(!text.contains(QStringLiteral("测")));
    }

    void decodeTemplateUsesWholeArray()
    {
        _fyk_file_header h;
        std::memset(&h, 0, sizeof h);
        // Every byte is filled, so there is no terminator and only the array's size, taken from
        // its type, can end the text before the N bytes.
        std::memset(h.szProject, 'P', sizeof h.szProject);
        std::memset(h.szNumber, 'N', sizeof h.szNumber); // right after szProject
        QCOMPARE(Gb18030::decodeField(h.szProject), QString(50, QLatin1Char('P')));
    }

    void encodeCutsOnCharacterBoundary_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("stored");
        const QString han4 = QString::fromUcs4(U"\U00020000");
        QTest::newRow("ascii fits exactly") << QStringLiteral("ABCDE") << 6 << QStringLiteral("ABCDE");
        QTest::newRow("ascii one too long") << QStringLiteral("ABCDEF") << 6 << QStringLiteral("ABCDE");
        QTest::newRow("chinese fits exactly") << QStringLiteral("检测") << 5 << QStringLiteral("检测");
        // Two characters take 4 bytes and the zero a fifth; with 4 bytes, 3 are left for text,
        // enough for one character.
        QTest::newRow("chinese, zero needs room") << QStringLiteral("检测") << 4 << QStringLiteral("检");
        QTest::newRow("chinese cut mid-char") << QStringLiteral("检测单位") << 6 << QStringLiteral("检测");
        QTest::newRow("ascii then chinese") << QStringLiteral("A检测") << 4 << QStringLiteral("A检");
        QTest::newRow("four-byte fits") << QString(han4 + QStringLiteral("A")) << 6 << QString(han4 + QStringLiteral("A"));
        // A and the four-byte character need 5 bytes plus the zero, so the whole character goes
        // and not just its last byte.
        QTest::newRow("four-byte cut") << QString(QStringLiteral("A") + han4) << 5 << QStringLiteral("A");
        QTest::newRow("only the zero") << QStringLiteral("检") << 1 << QString();
        QTest::newRow("empty text") << QString() << 8 << QString();
    }

    void encodeCutsOnCharacterBoundary()
    {
        QFETCH(QString, text);
        QFETCH(int, size);
        QFETCH(QString, stored);

        GuardedField f(size);
        // The result counts the text bytes without the zero, hence the upper limit of size - 1
        // below.
        const int n = Gb18030::encodeField(text, f.field(), f.size());
        QVERIFY(f.guardsIntact());
        const QByteArray expectedBytes = Gb18030::encode(stored);
        QCOMPARE(n, expectedBytes.size());
        QVERIFY(n <= size - 1);
        // Text, then zeros to the end of the field.
        QCOMPARE(f.bytes(), expectedBytes + QByteArray(size - n, '\0'));
        QCOMPARE(Gb18030::decodeField(f.field(), f.size()), stored);
    }

    void encodeNothingIntoEmptyField()
    {
        // With size 0, field() points at the rear guard, so writing even a lone terminator would
        // be caught.
        GuardedField f(0);
        QCOMPARE(Gb18030::encodeField(QStringLiteral("abc"), f.field(), 0), 0);
        QCOMPARE(Gb18030::encodeField(QStringLiteral("abc"), f.field(), -3), 0);
        QVERIFY(f.guardsIntact());
    }

    void longTitleLeavesNextFieldAlone()
    {
        // A 40-character Chinese title is 80 bytes; the title field holds 61.
        _fyk_file_header h;
        // A non-zero pattern makes stray zero padding in the neighbouring members visible in the
        // before and after comparison.
        std::memset(&h, 0x5A, sizeof h);
        const QByteArray before(reinterpret_cast<const char *>(&h), sizeof h);
        const QString title = QString(40, QChar(0x68C0)); // 检
        const int n = Gb18030::encodeField(title, h.szTitle);
        // Of 61 bytes one is kept for the zero, and the other 60 hold exactly 30 two-byte
        // characters.
        QCOMPARE(n, 60);
        QCOMPARE(h.szTitle[60], '\0');
        QCOMPARE(Gb18030::decodeField(h.szTitle), QString(30, QChar(0x68C0)));

        const QByteArray after(reinterpret_cast<const char *>(&h), sizeof h);
        // Everything before start and from end onward must be unchanged; the title itself is left
        // out of the comparison.
        const int start = int(offsetof(_fyk_file_header, szTitle));
        const int end = start + int(sizeof h.szTitle);
        QCOMPARE(after.left(start), before.left(start));
        QCOMPARE(after.mid(end), before.mid(end));
    }

    void copyFieldFromBytes_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<int>("size");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("fits") << QByteArray("\xBC\xEC\xB2\xE2") << 8 << QByteArray("\xBC\xEC\xB2\xE2");
        QTest::newRow("cut at boundary") << QByteArray("\xBC\xEC\xB2\xE2") << 4 << QByteArray("\xBC\xEC");
        QTest::newRow("source ends inside a char") << QByteArray("A\xBC") << 8 << QByteArray("A");
        // Three of the four bytes are present, so the character is incomplete and dropped although
        // the field has room for it.
        QTest::newRow("source ends inside a four-byte char") << QByteArray("A\x95\x32\x82") << 8 << QByteArray("A");
        QTest::newRow("zero inside ends the text") << QByteArray("AB\0CD", 5) << 8 << QByteArray("AB");
    }

    void copyFieldFromBytes()
    {
        QFETCH(QByteArray, source);
        QFETCH(int, size);
        QFETCH(QByteArray, stored);
        GuardedField f(size);
        // The source is already encoded, so the expected count is in bytes, after any cut and
        // without the zero padding.
        QCOMPARE(Gb18030::copyField(source, f.field(), f.size()), stored.size());
        QCOMPARE(f.bytes(), stored + QByteArray(size - stored.size(), '\0'));
        QVERIFY(f.guardsIntact());
    }
};

QTEST_GUILESS_MAIN(TestGb18030Field)
#include "tst_gb18030field.moc"
