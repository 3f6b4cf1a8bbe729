// The DXF reader on arbitrary bytes given as a drawing file, and the writer
// on what it read.
#include <cstddef>
#include <cstdint>

#include "cad/dxf_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const qelvix::DxfReadResult read =
      qelvix::ReadDxf(qelvix::fuzz::WriteScratch(data, size, ".dxf"));
  if (read.ok) (void)qelvix::WriteDxf(read.document, qelvix::fuzz::ScratchFile("-out.dxf"));
  return 0;
}
