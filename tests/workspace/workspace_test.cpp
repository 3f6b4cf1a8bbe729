// The workspace folder, the project list and creating, checking, deleting
// and ordering projects. Messages and captions are asserted byte for byte.
#include "workspace/workspace.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/recording_dialogs.h"

namespace qelvix {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream f(p, std::ios::binary);
  f << bytes;
}

std::set<std::string> Entries(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

class WorkspaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "qelvix-ws-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    base_ = pattern;
    root_ = base_ / "Qelvix";
    outside_ = base_ / "outside";
    fs::create_directories(outside_);
    WriteBytes(outside_ / "keep.txt", "precious");
  }
  void TearDown() override { fs::remove_all(base_); }

  // A project made on disk the way CreateProject makes it, with a parameter file.
  void MakeProjectFolders(const std::string& name) {
    fs::create_directories(root_ / name / "参数文件");
    fs::create_directories(root_ / name / "计算结果");
    WriteBytes(root_ / name / "参数文件" / "平曲线参数.txt", "0,100,0,0,0,0,0\r\n");
  }

  // The list written byte for byte: GBK, CR LF.
  void WriteList(const std::string& gbkBytes) { WriteBytes(root_ / "项目名称.txt", gbkBytes); }

  fs::path base_, root_, outside_;
  RecordingDialogs dialogs_;
};

TEST(ResolveWorkspaceRootTest, OverrideThenProgramFolderThenUserData) {
  EXPECT_EQ(ResolveWorkspaceRoot("/opt/q/bin", "/home/u/.local/share/Qelvix", "/data/ws"),
            fs::path("/data/ws"));
  // A writable program folder: the workspace lives beside the program.
  fs::path exe = fs::temp_directory_path();
  EXPECT_EQ(ResolveWorkspaceRoot(exe, "/home/u/.local/share/Qelvix", ""), exe / "Qelvix");
  // A program folder that cannot hold the workspace: the user data folder,
  // without doubling a final "Qelvix".
  EXPECT_EQ(ResolveWorkspaceRoot("/nonexistent/qelvix/bin", "/home/u/.local/share/Qelvix", ""),
            fs::path("/home/u/.local/share/Qelvix"));
  EXPECT_EQ(ResolveWorkspaceRoot("/nonexistent/qelvix/bin", "/home/u/data", ""),
            fs::path("/home/u/data/Qelvix"));
}

TEST_F(WorkspaceTest, FirstStartCreatesFolderAndEmptyList) {
  Workspace ws(root_);
  ws.EnsureCreated();
  EXPECT_TRUE(fs::is_directory(root_));
  ASSERT_TRUE(fs::is_regular_file(root_ / "项目名称.txt"));
  EXPECT_EQ(fs::file_size(root_ / "项目名称.txt"), 0u);
  EXPECT_TRUE(ws.ProjectNames().empty());

  // A second start keeps the existing list.
  WriteList("A\r\n");
  ws.EnsureCreated();
  EXPECT_EQ(ws.ProjectNames(), std::vector<std::string>{"A"});
}

TEST_F(WorkspaceTest, ListIsReadInFileOrderSkippingBlankLines) {
  Workspace ws(root_);
  ws.EnsureCreated();
  // 甲乙丙 in GBK is BC D7 D2 D2 B1 FB.
  WriteList("B\r\n\r\n\xBC\xD7\xD2\xD2\xB1\xFB\r\nA");
  EXPECT_EQ(ws.ProjectNames(), (std::vector<std::string>{"B", "甲乙丙", "A"}));
}

TEST_F(WorkspaceTest, CreateProjectMakesFoldersAppendsToListAndReports) {
  Workspace ws(root_);
  ws.EnsureCreated();
  WriteList("A");  // last line without its line end
  ASSERT_TRUE(ws.CreateProject("示例", dialogs_));

  EXPECT_TRUE(fs::is_directory(root_ / "示例" / "参数文件"));
  EXPECT_TRUE(fs::is_directory(root_ / "示例" / "计算结果"));
  // 示例 in GBK is CA BE C0 FD; every line ends with CR LF.
  EXPECT_EQ(ReadBytes(root_ / "项目名称.txt"), "A\r\n\xCA\xBE\xC0\xFD\r\n");
  ASSERT_EQ(dialogs_.entries.size(), 1u);
  EXPECT_EQ(dialogs_.entries[0].kind, "message");
  EXPECT_EQ(dialogs_.entries[0].text, "新建项目成功！");
  EXPECT_EQ(dialogs_.entries[0].caption, "提示");
}

TEST_F(WorkspaceTest, CreateProjectRefusesEmptyAndDuplicateNames) {
  Workspace ws(root_);
  ws.EnsureCreated();
  WriteList("A\r\n");
  fs::create_directories(root_ / "Unlisted");  // a folder that is not in the list

  struct Case {
    std::string name;
    std::string message;
  } cases[] = {
      {"", "新建项目名称不能为空！"},
      {"Unlisted", "新建的项目名称与现有的重复，请重新输入！"},
      {"项目名称.txt", "新建的项目名称与现有的重复，请重新输入！"},  // a file of that name
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingDialogs d;
    auto before = Entries(root_);
    EXPECT_FALSE(ws.CreateProject(c.name, d));
    ASSERT_EQ(d.entries.size(), 1u);
    EXPECT_EQ(d.entries[0].text, c.message);
    EXPECT_EQ(d.entries[0].caption, "错误提示");
    EXPECT_EQ(Entries(root_), before);
    EXPECT_EQ(ReadBytes(root_ / "项目名称.txt"), "A\r\n");
    EXPECT_TRUE(fs::is_empty(root_ / "Unlisted"));
  }
}

TEST_F(WorkspaceTest, FolderChecksNameTheFirstMissingFolder) {
  Workspace ws(root_);
  ws.EnsureCreated();
  MakeProjectFolders("路一");
  EXPECT_TRUE(ws.CheckProjectFolders("路一", dialogs_));
  EXPECT_TRUE(dialogs_.entries.empty());

  struct Case {
    std::string removed;  // folder removed before the check, relative to the root
    std::string message;
  } cases[] = {
      {"路一/计算结果", "您选择的【路一】项目下的【计算结果】文件夹不存在，请检查！"},
      {"路一/参数文件", "您选择的【路一】项目下的【参数文件】文件夹不存在，请检查！"},
      {"路一", "您选择的【路一】项目文件夹不存在，请检查！"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.removed);
    fs::remove_all(root_ / c.removed);
    RecordingDialogs d;
    EXPECT_FALSE(ws.CheckProjectFolders("路一", d));
    ASSERT_EQ(d.entries.size(), 1u);
    EXPECT_EQ(d.entries[0].text, c.message);
    EXPECT_EQ(d.entries[0].caption, "错误提示");
  }
}

TEST_F(WorkspaceTest, DeleteAsksFirstAndKeepsEverythingOnCancel) {
  Workspace ws(root_);
  ws.EnsureCreated();
  MakeProjectFolders("A");
  WriteList("A\r\n");

  RecordingDialogs empty;
  EXPECT_FALSE(ws.DeleteProject("", empty));
  ASSERT_EQ(empty.entries.size(), 1u);
  EXPECT_EQ(empty.entries[0].text, "请选择一个项目！");
  EXPECT_EQ(empty.entries[0].caption, "提示");

  dialogs_.answers = {false};
  EXPECT_FALSE(ws.DeleteProject("A", dialogs_));
  ASSERT_EQ(dialogs_.entries.size(), 1u);
  EXPECT_EQ(dialogs_.entries[0].kind, "okcancel");
  EXPECT_EQ(dialogs_.entries[0].text,
            "项目文件一旦删除，不可恢复，请先保存项目内的参数和计算结果文件！");
  EXPECT_EQ(dialogs_.entries[0].caption, "保存提示");
  EXPECT_TRUE(fs::exists(root_ / "A" / "参数文件" / "平曲线参数.txt"));
  EXPECT_EQ(ReadBytes(root_ / "项目名称.txt"), "A\r\n");
}

TEST_F(WorkspaceTest, DeletingTheOnlyProjectLeavesAnEmptyList) {
  Workspace ws(root_);
  ws.EnsureCreated();
  MakeProjectFolders("A");
  WriteBytes(root_ / "A" / "计算结果" / "路基批量1.csv", "1,2\r\n");
  WriteBytes(root_ / "A" / "note.txt", "x");
  WriteList("A\r\n");

  EXPECT_TRUE(ws.DeleteProject("A", dialogs_));
  EXPECT_FALSE(fs::exists(root_ / "A"));
  ASSERT_TRUE(fs::is_regular_file(root_ / "项目名称.txt"));
  EXPECT_EQ(fs::file_size(root_ / "项目名称.txt"), 0u);
}

TEST_F(WorkspaceTest, DeletingOneOfThreeKeepsTheOthersInOrder) {
  Workspace ws(root_);
  ws.EnsureCreated();
  for (const char* n : {"C", "A", "B"}) MakeProjectFolders(n);
  WriteList("C\r\nA\r\nB\r\n");

  EXPECT_TRUE(ws.DeleteProject("A", dialogs_));
  EXPECT_EQ(ReadBytes(root_ / "项目名称.txt"), "C\r\nB\r\n");
  EXPECT_FALSE(fs::exists(root_ / "A"));
  EXPECT_TRUE(fs::exists(root_ / "C" / "参数文件" / "平曲线参数.txt"));
  EXPECT_TRUE(fs::exists(root_ / "B" / "参数文件" / "平曲线参数.txt"));
}

// A list with one entry that is not the deleted project used to be emptied
// whole; only the deleted name leaves the list.
TEST_F(WorkspaceTest, DeletingAnUnlistedProjectKeepsTheListedOne) {
  Workspace ws(root_);
  ws.EnsureCreated();
  MakeProjectFolders("A");
  MakeProjectFolders("Stray");
  WriteList("A\r\n");
  EXPECT_TRUE(ws.DeleteProject("Stray", dialogs_));
  EXPECT_EQ(ReadBytes(root_ / "项目名称.txt"), "A\r\n");
  EXPECT_FALSE(fs::exists(root_ / "Stray"));
}

TEST_F(WorkspaceTest, DeletionRemovesPlainFilesOnlyAndKeepsSubFolders) {
  Workspace ws(root_);
  ws.EnsureCreated();
  MakeProjectFolders("A");
  fs::create_directories(root_ / "A" / "参数文件" / "转纬地文件");
  WriteBytes(root_ / "A" / "参数文件" / "转纬地文件" / "x.hdm", "1");
  WriteList("A\r\n");

  EXPECT_TRUE(ws.DeleteProject("A", dialogs_));
  // The folder with a sub-folder stays, with the sub-folder; its plain files are gone.
  EXPECT_TRUE(fs::exists(root_ / "A" / "参数文件" / "转纬地文件" / "x.hdm"));
  EXPECT_FALSE(fs::exists(root_ / "A" / "参数文件" / "平曲线参数.txt"));
  EXPECT_FALSE(fs::exists(root_ / "A" / "计算结果"));
  EXPECT_EQ(fs::file_size(root_ / "项目名称.txt"), 0u);
}

TEST_F(WorkspaceTest, DeletionNeverFollowsSymbolicLinks) {
  Workspace ws(root_);
  ws.EnsureCreated();
  fs::create_directories(outside_ / "data");
  WriteBytes(outside_ / "data" / "a.txt", "keep");

  // Links inside the project's folders: to a file, to a folder, and a
  // result folder that is itself a link to a folder outside.
  MakeProjectFolders("A");
  fs::create_symlink(outside_ / "keep.txt", root_ / "A" / "参数文件" / "linked.txt");
  fs::create_symlink(outside_ / "data", root_ / "A" / "dir-link");
  fs::remove_all(root_ / "A" / "计算结果");
  fs::create_directory_symlink(outside_ / "data", root_ / "A" / "计算结果");
  // A project folder that is a link to a folder outside the workspace.
  fs::create_directory_symlink(outside_ / "data", root_ / "B");
  WriteList("A\r\nB\r\n");

  EXPECT_TRUE(ws.DeleteProject("A", dialogs_));
  EXPECT_TRUE(ws.DeleteProject("B", dialogs_));

  EXPECT_FALSE(fs::exists(fs::symlink_status(root_ / "A")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(root_ / "B")));
  EXPECT_EQ(ReadBytes(outside_ / "keep.txt"), "precious");
  EXPECT_EQ(ReadBytes(outside_ / "data" / "a.txt"), "keep");
  EXPECT_EQ(Entries(outside_ / "data"), std::set<std::string>{"a.txt"});
}

TEST_F(WorkspaceTest, DeletingTheListFileNameDeletesNothing) {
  Workspace ws(root_);
  ws.EnsureCreated();
  WriteList("A\r\n");
  EXPECT_TRUE(ws.DeleteProject("项目名称.txt", dialogs_));
  EXPECT_EQ(ReadBytes(root_ / "项目名称.txt"), "A\r\n");
}

TEST_F(WorkspaceTest, UnsafeNamesAreRefusedForNewProjects) {
  Workspace ws(root_);
  ws.EnsureCreated();
  MakeProjectFolders("A");
  WriteList("A\r\n");
  // Folders outside the workspace that an unsafe name would reach.
  fs::create_directories(base_ / "参数文件");
  fs::create_directories(base_ / "计算结果");
  WriteBytes(base_ / "参数文件" / "p.txt", "keep");
  fs::create_directories(outside_ / "参数文件");
  fs::create_directories(outside_ / "计算结果");

  const std::string unsafe[] = {
      "../outside", "..",        ".",         "a/b",   "/tmp/x", "a\\b",  "..\\x",
      "x..y",       "a\nb",      "a\tb",      "a\rb",  "a,b",    " a",     "a ",
      "\t",         "a\xE3\x80\x80",  // ends with an ideographic space
      "\xFF\xFE",                     // not UTF-8
      "路\xF0\x9F\x98\x80",           // a character code page 936 lacks
  };
  auto rootBefore = Entries(root_);
  auto baseBefore = Entries(base_);
  for (const auto& name : unsafe) {
    SCOPED_TRACE(name);
    std::string message = Workspace::ValidateProjectName(name);
    EXPECT_FALSE(message.empty());

    RecordingDialogs create;
    EXPECT_FALSE(ws.CreateProject(name, create));
    ASSERT_EQ(create.entries.size(), 1u);
    EXPECT_EQ(create.entries[0].caption, "错误提示");
    EXPECT_EQ(create.entries[0].text, message);
  }
  EXPECT_EQ(Entries(root_), rootBefore);
  EXPECT_EQ(Entries(base_), baseBefore);
  EXPECT_EQ(ReadBytes(base_ / "参数文件" / "p.txt"), "keep");
  EXPECT_EQ(ReadBytes(root_ / "项目名称.txt"), "A\r\n");
  EXPECT_TRUE(fs::exists(root_ / "A" / "参数文件" / "平曲线参数.txt"));

  // Ordinary names pass, with inner blanks, dots and Chinese text.
  for (const char* ok : {"A", "G210 改线", "v1.2", "示例公路", "路-一_段"})
    EXPECT_EQ(Workspace::ValidateProjectName(ok), "") << ok;
}

// Selection, deletion and the list order refuse the names that do not name
// a folder directly in the workspace, each with its message, before any
// folder is looked at or any question asked. Every name below has a folder
// tree with a file where the name would lead.
TEST_F(WorkspaceTest, NamesLeadingOutOfTheWorkspaceAreRefused) {
  const std::string kEmpty = "项目名称为空，不能作为项目文件夹，请检查项目列表！";
  const std::string kDots =
      "项目名称“.”或“..”指向工作目录本身或其上级，不能作为项目文件夹，请检查项目列表！";
  const std::string kSeparator =
      "项目名称含有路径符号“/”或“\\”，会指向工作目录以外，不能作为项目文件夹，请检查项目列表！";
  const std::string kControl =
      "项目名称含有控制字符（如换行、制表符），不能作为项目文件夹，请检查项目列表！";
  struct Case {
    std::string name;
    std::string selectMessage;
    std::string deleteMessage;
    std::string deleteCaption;
  } cases[] = {
      {"..", kDots, kDots, "错误提示"},
      {".", kDots, kDots, "错误提示"},
      {"a/b", kSeparator, kSeparator, "错误提示"},
      {"../outside", kSeparator, kSeparator, "错误提示"},
      {"a\\b", kSeparator, kSeparator, "错误提示"},
      {"a\nb", kControl, kControl, "错误提示"},
      {"\t", kControl, kControl, "错误提示"},
      {"a\xC2\x85" "b", kControl, kControl, "错误提示"},  // U+0085, a C1 control
      {"", kEmpty, "请选择一个项目！", "提示"},           // no project selected
  };
  Workspace ws(root_);
  ws.EnsureCreated();
  // Where "", ".", "..", "a/b" and "../outside" would lead: the root, its
  // parent, a nested folder and a sibling, each holding project folders.
  for (const fs::path& where : {root_, base_, root_ / "a" / "b", outside_}) {
    fs::create_directories(where / "参数文件");
    fs::create_directories(where / "计算结果");
    WriteBytes(where / "参数文件" / "p.txt", "keep");
  }
  WriteList("A\r\nB\r\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingDialogs select;
    EXPECT_FALSE(ws.CheckProjectFolders(c.name, select));
    ASSERT_EQ(select.entries.size(), 1u);
    EXPECT_EQ(select.entries[0].text, c.selectMessage);
    EXPECT_EQ(select.entries[0].caption, "错误提示");

    RecordingDialogs del;  // an OK would be given, were the question asked
    EXPECT_FALSE(ws.DeleteProject(c.name, del));
    ASSERT_EQ(del.entries.size(), 1u);
    EXPECT_EQ(del.entries[0].kind, "message");
    EXPECT_EQ(del.entries[0].text, c.deleteMessage);
    EXPECT_EQ(del.entries[0].caption, c.deleteCaption);

    ws.KeepProjectOrder(c.name);
    EXPECT_EQ(ReadBytes(root_ / "项目名称.txt"), "A\r\nB\r\n");
  }
  for (const fs::path& where : {root_, base_, root_ / "a" / "b", outside_}) {
    EXPECT_EQ(ReadBytes(where / "参数文件" / "p.txt"), "keep") << where;
    EXPECT_TRUE(fs::is_directory(where / "计算结果")) << where;
  }
}

// Names the list holds but that a new project may not take (dots inside,
// a blank at the end, a comma) used to be refused when selected or deleted,
// so such a project could be neither used nor removed.
TEST_F(WorkspaceTest, ListedProjectsWithAnyNameCanBeSelectedAndDeleted) {
  struct Case {
    std::string name;
    std::vector<std::string> listAfterDeletion;
  } cases[] = {
      {"A..B", {"S201", "S201 ", "G1,改"}},
      {"S201 ", {"S201", "A..B", "G1,改"}},  // "S201" beside it stays
      {"G1,改", {"S201", "A..B", "S201 "}},
  };
  Workspace ws(root_);
  ws.EnsureCreated();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* n : {"S201", "A..B", "S201 ", "G1,改"}) MakeProjectFolders(n);
    WriteList("S201\r\nA..B\r\nS201 \r\nG1,\xB8\xC4\r\n");  // 改 in GBK is B8 C4

    RecordingDialogs select;
    EXPECT_TRUE(ws.CheckProjectFolders(c.name, select));
    EXPECT_TRUE(select.entries.empty());
    ws.KeepProjectOrder(c.name);
    EXPECT_EQ(ws.ProjectNames().front(), c.name);

    RecordingDialogs del;
    EXPECT_TRUE(ws.DeleteProject(c.name, del));
    ASSERT_EQ(del.entries.size(), 1u);
    EXPECT_EQ(del.entries[0].kind, "okcancel");
    EXPECT_FALSE(fs::exists(fs::symlink_status(root_ / c.name)));
    EXPECT_EQ(ws.ProjectNames(), c.listAfterDeletion);
    for (const auto& other : c.listAfterDeletion)
      EXPECT_TRUE(fs::exists(root_ / other / "参数文件" / "平曲线参数.txt")) << other;
  }
}

TEST_F(WorkspaceTest, KeepProjectOrderPutsTheCurrentProjectFirst) {
  Workspace ws(root_);
  ws.EnsureCreated();
  struct Case {
    std::string list;
    std::string current;
    std::string expected;
  } cases[] = {
      {"A\r\nB\r\nC\r\n", "C", "C\r\nA\r\nB\r\n"},  // third of three
      {"A\r\nB\r\nC\r\n", "B", "B\r\nA\r\nC\r\n"},
      {"A\r\nB\r\nC\r\n", "A", "A\r\nB\r\nC\r\n"},  // already first: untouched
      {"A\r\n", "B", "A\r\n"},                      // one entry: untouched
      {"A\r\nB\r\n", "", "A\r\nB\r\n"},             // no project selected
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list + "/" + c.current);
    WriteList(c.list);
    ws.KeepProjectOrder(c.current);
    EXPECT_EQ(ReadBytes(root_ / "项目名称.txt"), c.expected);
  }
  // At the next start the project last worked on comes first.
  WriteList("A\r\nB\r\nC\r\n");
  ws.KeepProjectOrder("C");
  EXPECT_EQ(Workspace(root_).ProjectNames().front(), "C");
}

}  // namespace
}  // namespace qelvix
