// The network clock's "date" header: any answer a web server (or something posing as one) sends.
#include "FuzzSupport.h"
#include "data/NetworkTime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    runemarch::fuzz::QuietLog();
    (void)runemarch::NetworkTime::ParseHttpDate(runemarch::fuzz::Text(data, size));
    return 0;
}
