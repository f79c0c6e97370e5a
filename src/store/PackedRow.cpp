#include "store/PackedRow.h"

#include <cstring>

namespace store {

void RowPacker::addNumber(ValueType type, const void *bytes)
{
    data_.push_back(char(type));
    data_.append(static_cast<const char *>(bytes), 8);
    ends_.push_back(uint32_t(data_.size()));
}

void RowPacker::addInteger(qint64 v)
{
    addNumber(ValueType::Integer, &v);
}

void RowPacker::addReal(double v)
{
    addNumber(ValueType::Real, &v);
}

void RowPacker::addText(QByteArrayView utf8)
{
    data_.push_back(char(ValueType::Text));
    data_.append(utf8.data(), size_t(utf8.size()));
    ends_.push_back(uint32_t(data_.size()));
}

void RowPacker::finish(std::string &out) const
{
    const bool narrow = data_.size() <= 0xffff;
    const size_t width = narrow ? 2 : 4;
    const size_t at = out.size();
    out.resize(at + 1 + width * ends_.size() + data_.size());
    char *p = out.data() + at;
    *p++ = char(width);
    if (narrow) {
        for (uint32_t end : ends_) {
            const uint16_t e = uint16_t(end);
            std::memcpy(p, &e, 2);
            p += 2;
        }
    } else {
        std::memcpy(p, ends_.data(), 4 * ends_.size());
        p += 4 * ends_.size();
    }
    std::memcpy(p, data_.data(), data_.size());
}

Cell cellOf(const char *row, int fields, int field)
{
    const int width = row[0];
    const char *ends = row + 1;
    auto endOf = [&](int i) -> uint32_t {
        if (i < 0)
            return 0;
        if (width == 2) {
            uint16_t e;
            std::memcpy(&e, ends + 2 * i, 2);
            return e;
        }
        uint32_t e;
        std::memcpy(&e, ends + 4 * i, 4);
        return e;
    };
    const uint32_t from = endOf(field - 1), to = endOf(field);
    Cell c;
    if (from == to)
        return c;
    const char *value = ends + width * fields + from;
    c.type = ValueType(value[0]);
    switch (c.type) {
    case ValueType::Integer:
        std::memcpy(&c.integer, value + 1, 8);
        break;
    case ValueType::Real:
        std::memcpy(&c.real, value + 1, 8);
        break;
    case ValueType::Text:
        c.text = QUtf8StringView(value + 1, qsizetype(to - from - 1));
        break;
    case ValueType::Null:
        break;
    }
    return c;
}

} // namespace store
