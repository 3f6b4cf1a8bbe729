// The legacy xls reader on arbitrary bytes given as a workbook file.
#include <cstddef>
#include <cstdint>

#include "files/xls_reader.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  (void)qelvix::ReadXls(qelvix::fuzz::WriteScratch(data, size, ".xls"));
  return 0;
}
