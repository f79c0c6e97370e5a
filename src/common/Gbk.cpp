/*
 * Converts between QString and GBK bytes, through code page 936 on Windows and through Qt's GBK
 * codecs elsewhere. Both builds supply the same Encoder functor and decodeBytes, so decode, encode
 * and encodeCut are shared by both.
 */
#include "common/Gbk.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <QStringDecoder>
#include <QStringEncoder>
#endif

namespace gbk {

namespace {

#ifdef _WIN32
// Qt for Windows is built without ICU and knows no GBK; Windows' own code page
// 936 is GBK.
constexpr UINT kGbkCodePage = 936;

class Encoder {
public:
    QByteArray operator()(QStringView text)
    {
        // Empty input returns at once; otherwise the first call only measures the output, and the
        // second fills a buffer of exactly that size.
        if (text.isEmpty())
            return {};
        const auto *wide = reinterpret_cast<const wchar_t *>(text.utf16());
        const int length = WideCharToMultiByte(kGbkCodePage, 0, wide, int(text.size()), nullptr, 0, nullptr, nullptr);
        QByteArray out(length, Qt::Uninitialized);
        WideCharToMultiByte(kGbkCodePage, 0, wide, int(text.size()), out.data(), length, nullptr, nullptr);
        return out;
    }
};

QString decodeBytes(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    // The same two passes: count the UTF-16 units, then decode into a string of that length.
    const int length = MultiByteToWideChar(kGbkCodePage, 0, bytes.constData(), int(bytes.size()), nullptr, 0);
    QString out(length, Qt::Uninitialized);
    MultiByteToWideChar(kGbkCodePage, 0, bytes.constData(), int(bytes.size()),
                        reinterpret_cast<wchar_t *>(out.data()), length);
    return out;
}
#else
class Encoder {
public:
    QByteArray operator()(QStringView text) { return encoder_.encode(text); }

private:
    QStringEncoder encoder_{"GBK"};
};

QString decodeBytes(const QByteArray &bytes)
{
    QStringDecoder decoder("GBK");
    return decoder.decode(bytes);
}
#endif

} // namespace

QString decode(const QByteArray &bytes)
{
    return decodeBytes(bytes);
}

QByteArray encode(QStringView text)
{
    return Encoder()(text);
}

QByteArray encodeCut(QStringView text, int maxBytes)
{
    QByteArray out;
    Encoder encoder;
    // Encode one code point at a time so the cut falls between characters.
    for (qsizetype i = 0; i < text.size();) {
        // A high surrogate is taken together with the unit after it, so a character outside the
        // BMP is never split.
        qsizetype len = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        QByteArray ch = encoder(text.mid(i, len));
        // For example, "ab中" with maxBytes 3: a and b make 2 bytes, 中 would make 4, so "ab" is
        // returned.
        if (out.size() + ch.size() > maxBytes)
            break;
        out += ch;
        i += len;
    }
    return out;
}

} // namespace gbk
