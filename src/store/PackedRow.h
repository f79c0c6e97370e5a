#pragma once
#include "store/Engine.h"

#include <QUtf8StringView>
#include <cstdint>
#include <string>
#include <vector>

namespace store {

// A row's values packed into one run of bytes, so that a held row costs
// little more than its values: a byte giving the width of the offsets (2 or
// 4), the end of each value, then the values, each either empty (null) or a
// type byte followed by a number (8 bytes) or UTF-8 text.
struct Cell {
    ValueType type = ValueType::Null;
    qint64 integer = 0;
    double real = 0;
    QUtf8StringView text;
};

class RowPacker {
public:
    void start() { ends_.clear(); data_.clear(); }
    void addNull() { ends_.push_back(uint32_t(data_.size())); }
    void addInteger(qint64 v);
    void addReal(double v);
    void addText(QByteArrayView utf8);
    // Appends the packed row to `out`.
    void finish(std::string &out) const;

private:
    void addNumber(ValueType type, const void *bytes);
    std::vector<uint32_t> ends_;
    std::string data_;
};

// Value `field` of a packed row of `fields` values.
Cell cellOf(const char *row, int fields, int field);

} // namespace store
