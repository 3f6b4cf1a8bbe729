#include "workspace/workspace.h"

#include <unistd.h>

#include <algorithm>
#include <string_view>
#include <system_error>

#include "platform/dialogs.h"
#include "base/value_text.h"
#include "files/text_file.h"

namespace qelvix {

namespace fs = std::filesystem;

namespace {

constexpr const char* kEmptyNameMessage = "新建项目名称不能为空！";
constexpr const char* kDuplicateNameMessage = "新建的项目名称与现有的重复，请重新输入！";
constexpr const char* kCreatedMessage = "新建项目成功！";
constexpr const char* kCreateFailedMessage = "新建项目失败：无法创建项目文件夹，请检查工作目录！";
constexpr const char* kSelectProjectMessage = "请选择一个项目！";
constexpr const char* kDeleteQuestion =
    "项目文件一旦删除，不可恢复，请先保存项目内的参数和计算结果文件！";

constexpr const char* kPathSignMessage =
    "项目名称不能含有路径符号“/”或“\\”，也不能含有“..”，请重新输入！";
constexpr const char* kDotNameMessage = "项目名称不能是“.”，请重新输入！";
constexpr const char* kControlCharMessage = "项目名称不能含有控制字符（如换行、制表符），请重新输入！";
constexpr const char* kCommaMessage = "项目名称不能含有逗号，请重新输入！";
constexpr const char* kBlankMessage = "项目名称的开头和结尾不能有空格，请重新输入！";
constexpr const char* kEncodingMessage = "项目名称含有项目列表无法保存的字符，请重新输入！";

// Names in the list that name no folder directly in the workspace.
constexpr const char* kNoFolderNameMessage = "项目名称为空，不能作为项目文件夹，请检查项目列表！";
constexpr const char* kDotFolderMessage =
    "项目名称“.”或“..”指向工作目录本身或其上级，不能作为项目文件夹，请检查项目列表！";
constexpr const char* kSeparatorFolderMessage =
    "项目名称含有路径符号“/”或“\\”，会指向工作目录以外，不能作为项目文件夹，请检查项目列表！";
constexpr const char* kControlFolderMessage =
    "项目名称含有控制字符（如换行、制表符），不能作为项目文件夹，请检查项目列表！";

// Decodes one UTF-8 sequence at text[i]; returns its length, 0 when invalid.
size_t Utf8SequenceLength(std::string_view text, size_t i, char32_t& codePoint) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char b0 = byte(i);
  size_t length = 0;
  char32_t cp = 0;
  if (b0 < 0x80) {
    codePoint = b0;
    return 1;
  } else if ((b0 & 0xE0) == 0xC0) {
    length = 2;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4;
    cp = b0 & 0x07;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  // Overlong forms, surrogates and values above U+10FFFF are not UTF-8.
  static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  codePoint = cp;
  return length;
}

bool IsBlankCodePoint(char32_t cp) { return cp == U' ' || cp == U'\u3000' || cp == U'\u00A0'; }

bool IsControlCodePoint(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

std::string JoinLines(const std::vector<std::string>& names) {
  std::string text;
  for (const auto& n : names) {
    text += n;
    text += '\n';
  }
  return text;
}

// Kind of a directory entry without following a symbolic link.
fs::file_type EntryType(const fs::path& p) {
  std::error_code ec;
  fs::file_status s = fs::symlink_status(p, ec);
  if (ec) return fs::file_type::not_found;
  return s.type();
}

// Removes the regular files and the symbolic links (the links themselves)
// that lie directly in folder; sub-folders and their content stay.
void RemovePlainFiles(const fs::path& folder) {
  std::vector<fs::path> victims;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return;
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    fs::file_type t = EntryType(it->path());
    if (t == fs::file_type::regular || t == fs::file_type::symlink) victims.push_back(it->path());
  }
  for (const auto& v : victims) fs::remove(v, ec);  // remove() never follows a link
}

// Deletes a folder of the project as the deletion step does: a symbolic link
// in its place is removed as a link; a real folder loses its plain files and
// is then removed when nothing else is left in it.
void RemoveProjectFolder(const fs::path& folder) {
  std::error_code ec;
  switch (EntryType(folder)) {
    case fs::file_type::symlink:
      fs::remove(folder, ec);
      break;
    case fs::file_type::directory:
      RemovePlainFiles(folder);
      fs::remove(folder, ec);  // fails, and is left, while a sub-folder remains
      break;
    default:
      break;
  }
}

}  // namespace

fs::path ResolveWorkspaceRoot(const fs::path& executableFolder, const fs::path& userDataFolder,
                              const std::string& overrideFolder) {
  if (!overrideFolder.empty()) return fs::path(overrideFolder);

  // The program's folder + "Qelvix", when that can be written: either the
  // folder exists and is writable, or it can be created in the program folder.
  if (!executableFolder.empty()) {
    fs::path beside = executableFolder / kProgramWorkspaceFolderName;
    std::error_code ec;
    bool exists = fs::is_directory(beside, ec);
    const fs::path& probe = exists ? beside : executableFolder;
    if (::access(probe.c_str(), W_OK | X_OK) == 0) return beside;
  }

  if (userDataFolder.filename() == kProgramWorkspaceFolderName) return userDataFolder;
  return userDataFolder / kProgramWorkspaceFolderName;
}

Workspace::Workspace(fs::path root) : root_(std::move(root)) {}

void Workspace::EnsureCreated() {
  std::error_code ec;
  fs::create_directories(root_, ec);
  fs::path list = ProjectListPath();
  if (!fs::exists(fs::symlink_status(list, ec))) WriteTextFile(list, "");
}

fs::path Workspace::ProjectListPath() const { return root_ / kProjectListFileName; }

fs::path Workspace::ProjectFolder(const std::string& name) const { return root_ / name; }

fs::path Workspace::ParameterFolder(const std::string& name) const {
  return ProjectFolder(name) / kParameterFolderName;
}

fs::path Workspace::ResultFolder(const std::string& name) const {
  return ProjectFolder(name) / kResultFolderName;
}

fs::path Workspace::ResultDrawingPath(const std::string& name, const std::string& kind) const {
  return ResultFolder(name) / (kind + "【" + name + "】.dxf");
}

std::vector<std::string> Workspace::ProjectNames() const {
  std::vector<std::string> names;
  for (auto& line : SplitLines(ReadTextFile(ProjectListPath()))) {
    bool blank = std::all_of(line.begin(), line.end(),
                             [](char c) { return c == ' ' || c == '\t'; });
    if (!blank) names.push_back(std::move(line));
  }
  return names;
}

std::string Workspace::ValidateProjectName(const std::string& name) {
  if (name.empty()) return kEmptyNameMessage;
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
      name.find("..") != std::string::npos)
    return kPathSignMessage;
  if (name == ".") return kDotNameMessage;

  std::vector<char32_t> codePoints;
  for (size_t i = 0; i < name.size();) {
    char32_t cp = 0;
    size_t n = Utf8SequenceLength(name, i, cp);
    if (n == 0) return kEncodingMessage;
    codePoints.push_back(cp);
    i += n;
  }
  for (char32_t cp : codePoints)
    if (IsControlCodePoint(cp)) return kControlCharMessage;
  if (name.find(',') != std::string::npos) return kCommaMessage;
  if (IsBlankCodePoint(codePoints.front()) || IsBlankCodePoint(codePoints.back()))
    return kBlankMessage;
  // The list is kept in code page 936: a character it lacks would come back
  // as "?" and the list entry would no longer name the folder.
  if (GbkToUtf8(Utf8ToGbk(name)) != name) return kEncodingMessage;
  return {};
}

std::string Workspace::CheckProjectFolderName(const std::string& name) {
  if (name.empty()) return kNoFolderNameMessage;
  if (name == "." || name == "..") return kDotFolderMessage;
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos)
    return kSeparatorFolderMessage;
  // Byte by byte: every control character of UTF-8 text (C0, DEL, and C1 as
  // C2 80…C2 9F) is found; any other byte, UTF-8 or not, stays part of one
  // folder name.
  for (size_t i = 0; i < name.size(); ++i) {
    const auto b = static_cast<unsigned char>(name[i]);
    if (b < 0x20 || b == 0x7F) return kControlFolderMessage;
    if (b == 0xC2 && i + 1 < name.size()) {
      const auto next = static_cast<unsigned char>(name[i + 1]);
      if (next >= 0x80 && next <= 0x9F) return kControlFolderMessage;
    }
  }
  return {};
}

bool Workspace::CreateProject(const std::string& name, Dialogs& dialogs) {
  if (name.empty()) {
    dialogs.ShowMessage(kEmptyNameMessage, kCaptionError);
    return false;
  }
  if (std::string problem = ValidateProjectName(name); !problem.empty()) {
    dialogs.ShowMessage(problem, kCaptionError);
    return false;
  }
  fs::path folder = ProjectFolder(name);
  std::error_code ec;
  // Any entry of that name counts, also a file or a dangling link.
  if (fs::exists(fs::symlink_status(folder, ec))) {
    dialogs.ShowMessage(kDuplicateNameMessage, kCaptionError);
    return false;
  }
  fs::create_directories(root_, ec);
  bool created = fs::create_directory(folder, ec) && !ec;
  if (created) {
    fs::create_directory(folder / kParameterFolderName, ec);
    fs::create_directory(folder / kResultFolderName, ec);
  }
  if (!created || !fs::is_directory(folder / kParameterFolderName, ec) ||
      !fs::is_directory(folder / kResultFolderName, ec)) {
    // Not reported as a success: the list would name a folder that is not there.
    dialogs.ShowMessage(kCreateFailedMessage, kCaptionError);
    return false;
  }

  // Append as a new line; a last line without its line end is closed first.
  std::string listText = ReadTextFile(ProjectListPath());
  std::string line = name + "\n";
  if (!listText.empty() && listText.back() != '\n' && listText.back() != '\r') line = "\n" + line;
  AppendTextFile(ProjectListPath(), line);

  dialogs.ShowMessage(kCreatedMessage, kCaptionNotice);
  return true;
}

bool Workspace::CheckProjectFolders(const std::string& name, Dialogs& dialogs) const {
  if (std::string problem = CheckProjectFolderName(name); !problem.empty()) {
    dialogs.ShowMessage(problem, kCaptionError);
    return false;
  }
  std::error_code ec;
  if (!fs::is_directory(ProjectFolder(name), ec)) {
    dialogs.ShowMessage("您选择的【" + name + "】项目文件夹不存在，请检查！", kCaptionError);
    return false;
  }
  if (!fs::is_directory(ParameterFolder(name), ec)) {
    dialogs.ShowMessage("您选择的【" + name + "】项目下的【参数文件】文件夹不存在，请检查！",
                        kCaptionError);
    return false;
  }
  if (!fs::is_directory(ResultFolder(name), ec)) {
    dialogs.ShowMessage("您选择的【" + name + "】项目下的【计算结果】文件夹不存在，请检查！",
                        kCaptionError);
    return false;
  }
  return true;
}

bool Workspace::DeleteProject(const std::string& name, Dialogs& dialogs) {
  if (name.empty()) {
    dialogs.ShowMessage(kSelectProjectMessage, kCaptionNotice);
    return false;
  }
  if (std::string problem = CheckProjectFolderName(name); !problem.empty()) {
    dialogs.ShowMessage(problem, kCaptionError);
    return false;
  }
  if (!dialogs.ConfirmOkCancel(kDeleteQuestion, kCaptionSave)) return false;

  // The list loses exactly this name; the other entries keep their order.
  std::vector<std::string> names = ProjectNames();
  std::erase(names, name);
  WriteTextFile(ProjectListPath(), JoinLines(names));

  fs::path folder = ProjectFolder(name);
  if (EntryType(folder) == fs::file_type::directory) {
    RemoveProjectFolder(folder / kParameterFolderName);
    RemoveProjectFolder(folder / kResultFolderName);
  }
  RemoveProjectFolder(folder);
  return true;
}

void Workspace::KeepProjectOrder(const std::string& currentProject) {
  if (!CheckProjectFolderName(currentProject).empty()) return;
  std::vector<std::string> names = ProjectNames();
  if (names.size() <= 1 || names.front() == currentProject) return;
  std::vector<std::string> ordered{currentProject};
  for (const auto& n : names)
    if (n != currentProject) ordered.push_back(n);
  WriteTextFile(ProjectListPath(), JoinLines(ordered));
}

}  // namespace qelvix
