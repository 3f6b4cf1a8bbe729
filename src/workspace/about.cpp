/*
 * Builds the about-box description from the program name and version, and builds the exit text by
 * appending a question.
 */
#include "workspace/about.h"

namespace qelvix {

std::string ProgramDescription() {
  return std::string(kProgramName) + " " + kProgramVersion +
         " —— 道路施工测量计算器\n"
         "平曲线、竖曲线、横断面模板的正算与反算，批量放样表，结构物坐标，\n"
         "CAD 图形与表格输出。";
}

std::string AboutText() { return ProgramDescription() + "\n\n确定要退出程序吗？"; }

}  // namespace qelvix
