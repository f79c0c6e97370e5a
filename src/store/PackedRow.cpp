/*
 * Writes what a RowPacker collected into the layout cellOf reads.
 */
#include "store/PackedRow.h"

#include <cstring>

namespace store {

void RowPacker::finish(std::string &out) const
{
    // A row of 300 data bytes uses 2-byte ends; past 0xffff each end takes 4, copied in the
    // machine's byte order.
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

} // namespace store
