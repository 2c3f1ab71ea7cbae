/*
 * Converts text through one shared codec and moves it in and out of fixed-size fields. Writing
 * goes from encodeField through encode to copyField, which lets boundaryPrefix choose the cut;
 * reading finds the end of the text first and then decodes.
 */
#include "Gb18030Field.h"

#include <QTextCodec>
#include <QtGlobal>

#include <cstring>

namespace Gb18030 {

QTextCodec *codec()
{
    // Looked up once, on first use, so a missing codec is logged a single time.
    static QTextCodec *const gb = [] {
        QTextCodec *c = QTextCodec::codecForName("GB18030");
        if (!c)
            qWarning("Gb18030: the GB18030 codec is not available, texts fall back to Latin-1");
        return c;
    }();
    return gb;
}

QByteArray encode(const QString &text)
{
    QTextCodec *c = codec();
    return c ? c->fromUnicode(text) : text.toLatin1();
}

QString decode(const QByteArray &bytes)
{
    QTextCodec *c = codec();
    return c ? c->toUnicode(bytes) : QString::fromLatin1(bytes);
}

int boundaryPrefix(const char *bytes, int len, int limit)
{
    if (!bytes || len <= 0 || limit <= 0)
        return 0;
    const auto *b = reinterpret_cast<const unsigned char *>(bytes);
    int i = 0;
    while (i < len) {
        int n = 1;
        const unsigned char lead = b[i];
        if (lead >= 0x81 && lead <= 0xFE) {
            // Four-byte sequences have a digit as second byte, two-byte ones anything else.
            n = (i + 1 < len && b[i + 1] >= 0x30 && b[i + 1] <= 0x39) ? 4 : 2;
        }
        // A character is taken whole or not at all: for 41 B0 A1 and limit 2, i stops at 1 because
        // the pair would end at 3.
        if (i + n > len || i + n > limit)
            break;
        i += n;
    }
    return i;
}

QString decodeField(const char *field, int size)
{
    if (!field || size <= 0)
        return QString();
    const void *zero = std::memchr(field, 0, std::size_t(size));
    const int len = zero ? int(static_cast<const char *>(zero) - field) : size;
    // fromRawData does not copy, so field must stay valid while decode runs.
    return decode(QByteArray::fromRawData(field, len));
}

int copyField(const QByteArray &gb18030, char *field, int size)
{
    if (!field || size <= 0)
        return 0;
    int textLen = gb18030.size();
    if (const void *zero = std::memchr(gb18030.constData(), 0, std::size_t(textLen)))
        textLen = int(static_cast<const char *>(zero) - gb18030.constData());
    // One byte is held back for the terminating zero; a field of size 1 therefore stores no text,
    // just the zero.
    const int n = boundaryPrefix(gb18030.constData(), textLen, size - 1);
    if (n > 0)
        std::memcpy(field, gb18030.constData(), std::size_t(n));
    std::memset(field + n, 0, std::size_t(size - n));
    return n;
}

int encodeField(const QString &text, char *field, int size)
{
    return copyField(encode(text), field, size);
}

}
