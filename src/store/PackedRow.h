#pragma once
#include "store/Engine.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace store {

// A row's values packed into one run of bytes, so that a held row costs
// little more than its values: a byte giving the width of the offsets (2 or
// 4), the end of each value, then the values, each either empty (null) or a
// type byte followed by a number (8 bytes) or UTF-8 text. Every row is
// read value by value, so the small steps are inline.
class RowPacker {
public:
    void start() { ends_.clear(); data_.clear(); }
    void addNull() { ends_.push_back(uint32_t(data_.size())); }
    void addInteger(qint64 v) { addNumber(ValueType::Integer, &v); }
    void addReal(double v) { addNumber(ValueType::Real, &v); }
    void addText(QByteArrayView utf8)
    {
        data_.push_back(char(ValueType::Text));
        data_.append(utf8.data(), size_t(utf8.size()));
        ends_.push_back(uint32_t(data_.size()));
    }
    // Appends the packed row to `out`.
    void finish(std::string &out) const;

private:
    void addNumber(ValueType type, const void *bytes)
    {
        data_.push_back(char(type));
        data_.append(static_cast<const char *>(bytes), 8);
        ends_.push_back(uint32_t(data_.size()));
    }
    std::vector<uint32_t> ends_;
    std::string data_;
};

// Value `field` of a packed row of `fields` values.
inline Cell cellOf(const char *row, int fields, int field)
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
