// The xlsx reader on arbitrary bytes given as a workbook file.
#include <cstddef>
#include <cstdint>

#include "files/xlsx_reader.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  (void)qelvix::ReadXlsx(qelvix::fuzz::WriteScratch(data, size, ".xlsx"));
  return 0;
}
