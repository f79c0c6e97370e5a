// The grid layout streams (.dbg, .fb1, skr.dbg, hkr.dbg): read as the grids
// load them; a layout read is written and read again as a save would.
#include "templates/GridLayoutFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto layout = gridlayout::read(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!layout)
        return 0;
    if (!gridlayout::read(gridlayout::write(*layout)))
        __builtin_trap(); // what was read must be writable and readable again
    return 0;
}
