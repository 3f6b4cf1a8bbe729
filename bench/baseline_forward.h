// The least a forward (or inverse) batch can do: split each line at its
// commas, read the numbers with strtod, evaluate with the same core functions
// and print the same fields. No validation, no chainage text, no messages.
// The benchmarks measure qelvix-cli against this floor.
#pragma once

#include <cstdlib>
#include <istream>
#include <ostream>
#include <string>

#include "base/number_rules.h"
#include "alignment/project_engine.h"

namespace qelvix::bench {

// "chainage,offset" lines -> "chainage,offset,angle,x,y,elevation,profile,azimuth,status".
inline long BaselineForward(std::istream& in, std::ostream& out, ProjectEngine& engine) {
  std::string line, row;
  long n = 0;
  while (std::getline(in, line)) {
    char* end = nullptr;
    double chainage = std::strtod(line.c_str(), &end);
    double offset = *end == ',' ? std::strtod(end + 1, &end) : 0;
    AlignmentEvaluation ev = engine.EvaluateAlignment(chainage, offset, 90);
    ProfileResult profile = engine.ProfileElevation(chainage);
    row.clear();
    row += ShortestText(chainage);
    row += ',';
    row += ShortestText(offset);
    row += ",90,";
    row += ev.alignmentText[0];
    row += ',';
    row += ev.alignmentText[1];
    row += ',';
    row += FormatDecimals(engine.TemplateElevation(chainage, offset).elevation, 4);
    row += ',';
    row += profile.text;
    row += ',';
    row += FormatDecimals(ev.point.azimuthDms, 6);
    row += ",ok\n";
    out << row;
    ++n;
  }
  return n;
}

// "id,x,y" lines -> "id,x,y,z,chainage,offset,elevation,profile,status".
inline long BaselineInverse(std::istream& in, std::ostream& out, ProjectEngine& engine) {
  std::string line, row;
  long n = 0;
  while (std::getline(in, line)) {
    size_t comma = line.find(',');
    char* end = nullptr;
    double x = std::strtod(line.c_str() + comma + 1, &end);
    double y = std::strtod(end + 1, &end);
    InverseResult r = engine.InverseProject(x, y, false);
    row.assign(line, 0, comma);
    row += ',';
    row += ShortestText(x);
    row += ',';
    row += ShortestText(y);
    row += ",,";
    row += r.chainageText;
    row += ',';
    row += r.offsetText;
    row += ',';
    row += r.elevationText;
    row += ',';
    row += r.profileText;
    row += r.inverseFailed ? ",unverified\n" : ",ok\n";
    out << row;
    ++n;
  }
  return n;
}

}  // namespace qelvix::bench
