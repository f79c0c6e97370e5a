#pragma once
#include <QByteArray>
#include <QString>
#include <QStringView>

// Text in the program's files and records is GBK (code page 936).
namespace gbk {

QString decode(const QByteArray &bytes);
QByteArray encode(QStringView text);

// The GBK bytes of text, cut to at most maxBytes without splitting a character.
QByteArray encodeCut(QStringView text, int maxBytes);

} // namespace gbk
