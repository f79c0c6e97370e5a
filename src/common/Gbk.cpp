#include "common/Gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace gbk {

QString decode(const QByteArray &bytes)
{
    QStringDecoder decoder("GBK");
    return decoder.decode(bytes);
}

QByteArray encode(QStringView text)
{
    QStringEncoder encoder("GBK");
    return encoder.encode(text);
}

QByteArray encodeCut(QStringView text, int maxBytes)
{
    QByteArray out;
    QStringEncoder encoder("GBK");
    // Encode one code point at a time so the cut falls between characters.
    for (qsizetype i = 0; i < text.size();) {
        qsizetype len = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        QByteArray ch = encoder.encode(text.mid(i, len));
        if (out.size() + ch.size() > maxBytes)
            break;
        out += ch;
        i += len;
    }
    return out;
}

} // namespace gbk
