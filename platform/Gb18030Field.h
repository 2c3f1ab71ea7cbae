#pragma once
// GB18030 text in the fixed-size, zero-terminated byte fields of the data files.
//
// Reading never looks past the field: it stops at the first zero byte or at the field's end.
// Writing always leaves a terminating zero inside the field: the text is cut on a character
// boundary so that it and its zero fit, and the rest of the field is zero-filled.

#include <QByteArray>
#include <QString>

#include <cstddef>

class QTextCodec;

namespace Gb18030 {

// The "GB18030" codec (shipped with QtCore).
QTextCodec *codec();

// Whole-text conversions, unbounded.
QByteArray encode(const QString &text);
QString decode(const QByteArray &bytes);

// Length of the longest prefix of bytes[0..len) that ends on a character boundary and is at
// most limit bytes long. A character cut by len is not counted.
int boundaryPrefix(const char *bytes, int len, int limit);

// Text of a field of size bytes: up to the first zero byte or the end of the field.
QString decodeField(const char *field, int size);

// Stores text into a field of size bytes: at most size - 1 bytes of whole characters, then
// zeros up to the end. Returns the number of text bytes stored; nothing is written when size
// is not positive.
int encodeField(const QString &text, char *field, int size);

// As encodeField, for text that is already GB18030 bytes (a zero byte inside ends the text).
int copyField(const QByteArray &gb18030, char *field, int size);

template <std::size_t N>
QString decodeField(const char (&field)[N])
{
    return decodeField(field, int(N));
}

template <std::size_t N>
int encodeField(const QString &text, char (&field)[N])
{
    return encodeField(text, field, int(N));
}

template <std::size_t N>
int copyField(const QByteArray &gb18030, char (&field)[N])
{
    return copyField(gb18030, field, int(N));
}

}
