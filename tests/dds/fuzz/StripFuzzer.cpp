// libFuzzer target over the strip reader: every row range a conversion or a
// thumbnail asks for, from any bytes.

#include "StripFuzzBody.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tarvix::DecodeStripsOf(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
