// Baseline program for bench/run_cli_bench.sh: the same batch as
// `qelvix-cli forward` (or `inverse`) with nothing but the core calls.
//   baseline_forward PARAMETER_FOLDER [inverse] < lines.csv > out.csv
#include <iostream>
#include <string>

#include "baseline_forward.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: baseline_forward PARAMETER_FOLDER [inverse] < lines.csv\n";
    return 2;
  }
  std::ios::sync_with_stdio(false);
  qelvix::ProjectEngine engine(argv[1], qelvix::TransitionModes{}, nullptr);
  bool inverse = argc > 2 && std::string(argv[2]) == "inverse";
  std::cout << (inverse ? "id,x,y,z,chainage,offset,elevation,profile,status\n"
                        : "chainage,offset,angle,x,y,elevation,profile,azimuth,status\n");
  if (inverse)
    qelvix::bench::BaselineInverse(std::cin, std::cout, engine);
  else
    qelvix::bench::BaselineForward(std::cin, std::cout, engine);
  return 0;
}
