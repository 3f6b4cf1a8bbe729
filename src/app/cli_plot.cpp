#include <ostream>

#include "app/cli.h"

namespace qelvix {

// Placeholder until the drawing host lands.
int CliPlot(const CliOptions&, CliStreams streams) {
  streams.err << "plot: not available in this build\n";
  return 2;
}

}  // namespace qelvix
