// The workspace folder, the project list "项目名称.txt" and the project
// folders: create, select, delete, and keep the order of the list.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qelvix {

class Dialogs;

inline constexpr const char* kProjectListFileName = "项目名称.txt";
inline constexpr const char* kParameterFolderName = "参数文件";
inline constexpr const char* kResultFolderName = "计算结果";
// Name of the workspace folder beside the program or in the user data folder.
inline constexpr const char* kProgramWorkspaceFolderName = "Qelvix";

// Where the workspace lives: the override (--workspace or QELVIX_WORKSPACE)
// when given, else the executable's folder + "Qelvix" when that folder is
// writable, else the user data folder + "Qelvix"... (userDataFolder is
// already the application's own data folder; "Qelvix" is not appended to it
// when it already ends with that name).
std::filesystem::path ResolveWorkspaceRoot(const std::filesystem::path& executableFolder,
                                           const std::filesystem::path& userDataFolder,
                                           const std::string& overrideFolder);

class Workspace {
 public:
  explicit Workspace(std::filesystem::path root);

  // Start-up: creates the root folder and an empty project list when missing.
  void EnsureCreated();

  const std::filesystem::path& Root() const { return root_; }
  std::filesystem::path ProjectListPath() const;  // …/项目名称.txt
  std::filesystem::path ProjectFolder(const std::string& name) const;
  std::filesystem::path ParameterFolder(const std::string& name) const;  // …/参数文件
  std::filesystem::path ResultFolder(const std::string& name) const;     // …/计算结果
  // The project's result drawings, "<kind>【<project>】.dxf" in its result
  // folder (drawings are kept as DXF; a name given as ".dwg" is written as
  // ".dxf"): the plan ("平面图"), the cross-sections ("横断面图") and the
  // pavement cross-sections ("横断路面图").
  std::filesystem::path ResultDrawingPath(const std::string& name, const std::string& kind) const;
  std::filesystem::path PlanDrawingPath(const std::string& name) const {
    return ResultDrawingPath(name, "平面图");
  }

  // The project list in file order (blank lines skipped).
  std::vector<std::string> ProjectNames() const;

  // The check of a name for a new project: refuses names that could reach
  // outside the workspace or that the list cannot keep; returns "" when the
  // name is acceptable, else the message (caption "错误提示"). Refused: an
  // empty name, "/", "\\", "..", the name ".", control characters, commas,
  // blanks at either end, text that is not UTF-8 or that code page 936
  // cannot hold.
  static std::string ValidateProjectName(const std::string& name);

  // The check of a name that selection, deletion and the list order act on:
  // a project already in the list keeps working whatever its name ("A..B",
  // "S201 ", "G1,改"). Refused are only names that do not name a folder
  // directly in the workspace (an empty name, "." and "..", a path separator
  // "/" or "\\") and names with control characters, which no line of the
  // list can hold. Returns "" when the name is acceptable, else the message
  // (caption "错误提示").
  static std::string CheckProjectFolderName(const std::string& name);

  // New project: checks, creates the folder tree, appends to the list and
  // shows "新建项目成功！". Returns true on success.
  bool CreateProject(const std::string& name, Dialogs& dialogs);

  // The three folder checks of a selection; shows the message of the first
  // missing folder and returns false. A name that CheckProjectFolderName
  // refuses is refused with its message before any folder is looked at.
  bool CheckProjectFolders(const std::string& name, Dialogs& dialogs) const;

  // Delete project: an empty name shows "请选择一个项目！" ("提示"), a name
  // that CheckProjectFolderName refuses its message; then asks (OK/Cancel,
  // "保存提示"); removes exactly this name from the list and the files of
  // the project folder. Returns true when deleted.
  // Only plain files directly inside "参数文件", "计算结果" and the project
  // folder are deleted, then the folders when empty; a symbolic link is
  // removed as a link, never followed.
  bool DeleteProject(const std::string& name, Dialogs& dialogs);

  // At exit: moves currentProject to the head of the list (when the list has
  // more than one entry and it is not already first). A name that
  // CheckProjectFolderName refuses leaves the list as it is.
  void KeepProjectOrder(const std::string& currentProject);

 private:
  std::filesystem::path root_;
};

}  // namespace qelvix
