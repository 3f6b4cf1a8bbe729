/*
 * Runs qelvix-cli by handing RunCli the arguments after the program name, the executable's folder
 * ("." when /proc/self/exe cannot be read) and the standard streams.
 */
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/cli.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  std::vector<std::string> args(argv + 1, argv + argc);
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  std::string exeFolder = ec ? std::string(".") : exe.parent_path().string();
  return qelvix::RunCli(args, exeFolder, {std::cin, std::cout, std::cerr});
}
