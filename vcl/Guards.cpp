/*
 * Creates the memory device context, throwing on failure so no TMemoryDC holds null.
 */
#include "Guards.h"

#include "SysUtils.h"

namespace vcl {

TMemoryDC::TMemoryDC(HDC compatibleWith) : FDC(CreateCompatibleDC(compatibleWith)) {
    if (!FDC)
        throw EOutOfResources("Out of system resources: cannot create a device context");
}

} // namespace vcl
