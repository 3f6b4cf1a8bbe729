// qelvix: the desktop program. Finds the workspace, builds the session, the
// platform services and the main window, and runs the event loop.
//
//   qelvix [--workspace DIR]           workspace DIR (else $QELVIX_WORKSPACE,
//                                      else beside the program or the user's data folder)
//   qelvix --screenshots OUT [...]     saves PNG images of the main window and of
//                                      every tool window into OUT, then ends
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTimer>
#include <QTranslator>
#include <clocale>
#include <cstdio>
#include <iterator>
#include <vector>

#include "platform/app_context.h"
#include "platform/qt_clipboard.h"
#include "platform/qt_dialogs.h"
#include "cad/qt_drawing_host.h"
#include "platform/qt_launcher.h"
#include "platform/qt_strings.h"
#include "platform/window_factory.h"
#include "files/workbook_host.h"
#include "workspace/about.h"
#include "workspace/main_window.h"
#include "workspace/session.h"
#include "workspace/workspace.h"

namespace {

using namespace qelvix;

struct Options {
  QString workspace;
  QString screenshotFolder;
  bool help = false;
  QString error;
};

Options ParseOptions(const QStringList& args) {
  Options options;
  for (int i = 1; i < args.size(); ++i) {
    const QString& a = args[i];
    auto value = [&](const QString& name, QString& out) {
      if (a == name) {
        if (i + 1 >= args.size()) {
          options.error = name + QStringLiteral(" needs a folder");
          return true;
        }
        out = args[++i];
        return true;
      }
      if (a.startsWith(name + QLatin1Char('='))) {
        out = a.mid(name.size() + 1);
        return true;
      }
      return false;
    };
    if (value(QStringLiteral("--workspace"), options.workspace)) continue;
    if (value(QStringLiteral("--screenshots"), options.screenshotFolder)) continue;
    if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
      options.help = true;
      continue;
    }
    // Options that Qt itself reads (-platform, -style, ...) were already
    // removed by QApplication; anything else is reported and ignored.
    std::fprintf(stderr, "qelvix: ignoring argument %s\n", a.toLocal8Bit().constData());
  }
  return options;
}

// Chinese text needs a font with CJK glyphs; fontconfig usually falls back by
// itself, the substitution makes sure of it on minimal desktops.
void UseCjkFallbackFont() {
  const QStringList families = QFontDatabase::families();
  for (const char* candidate : {"WenQuanYi Micro Hei", "Noto Sans CJK SC", "Noto Sans SC",
                                "Source Han Sans SC", "Droid Sans Fallback"}) {
    const QString family = QString::fromUtf8(candidate);
    if (families.contains(family)) {
      QFont::insertSubstitution(QApplication::font().family(), family);
      return;
    }
  }
}

// Qt's own dialogs (the file dialog) in Chinese when the translation is installed.
void LoadQtTranslation(QApplication& app) {
  auto* translator = new QTranslator(&app);
  if (translator->load(QStringLiteral("qtbase_zh_CN"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(translator);
}

// Dialogs for unattended screenshot runs: messages go to standard error,
// questions are answered No/Cancel, file dialogs are cancelled.
class ConsoleDialogs : public Dialogs {
 public:
  void ShowMessage(const std::string& text, const std::string& caption) override {
    std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
  }
  bool ConfirmOkCancel(const std::string& text, const std::string& caption) override {
    ShowMessage(text, caption);
    return false;
  }
  bool ConfirmYesNo(const std::string& text, const std::string& caption) override {
    ShowMessage(text, caption);
    return false;
  }
  SaveChoice AskSaveChanges(const std::string& text, const std::string& caption) override {
    ShowMessage(text, caption);
    return SaveChoice::kCancel;
  }
  std::string OpenFileName(const std::string&, const std::string&, const std::string&) override {
    return {};
  }
};

void Settle(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

bool SaveGrab(QWidget* widget, const QDir& folder, const QString& fileName) {
  const QString path = folder.filePath(fileName);
  const bool ok = widget->grab().save(path, "PNG");
  std::fprintf(stderr, "%s %s\n", ok ? "saved" : "FAILED", path.toLocal8Bit().constData());
  return ok;
}

// The main window, then every registered tool window in button order.
int RunScreenshots(MainWindow& window, const WindowFactory& factory, const QString& folderName) {
  QDir folder(folderName);
  if (!folder.mkpath(QStringLiteral("."))) {
    std::fprintf(stderr, "qelvix: cannot create %s\n", folderName.toLocal8Bit().constData());
    return 1;
  }
  window.show();
  Settle(400);
  bool ok = SaveGrab(&window, folder, QStringLiteral("00_main_window.png"));
  int number = 1;
  std::vector<ToolButtonEntry> buttons(std::begin(kProjectToolButtons), std::end(kProjectToolButtons));
  buttons.insert(buttons.end(), std::begin(kSmallToolButtons), std::end(kSmallToolButtons));
  for (const ToolButtonEntry& entry : buttons) {
    const QString name = QString::fromUtf8(entry.name);
    if (!factory.Find(name)) continue;
    QWidget* tool = window.OpenToolWindow(name);
    if (!tool) {
      std::fprintf(stderr, "FAILED to open %s\n", entry.name);
      ok = false;
      continue;
    }
    Settle(300);
    ok = SaveGrab(tool, folder,
                  QStringLiteral("%1_%2.png").arg(number++, 2, 10, QLatin1Char('0')).arg(name)) &&
         ok;
    tool->close();
    Settle(50);
  }
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(kProgramName));
  QApplication::setApplicationVersion(QString::fromUtf8(kProgramVersion));
  // Numbers are written with "." whatever the user's locale: Qt's own
  // formatting and the C library's (QApplication adopted the environment's).
  QLocale::setDefault(QLocale::c());
  std::setlocale(LC_NUMERIC, "C");
  UseCjkFallbackFont();
  LoadQtTranslation(app);

  const Options options = ParseOptions(QApplication::arguments());
  if (options.help) {
    std::printf(
        "usage: qelvix [--workspace DIR] [--screenshots OUT]\n"
        "  --workspace DIR    use DIR as the workspace (else $QELVIX_WORKSPACE,\n"
        "                     else Qelvix/ beside the program or in the user's data folder)\n"
        "  --screenshots OUT  save images of the main window and every tool window, then end\n");
    return 0;
  }
  if (!options.error.isEmpty()) {
    std::fprintf(stderr, "qelvix: %s\n", options.error.toLocal8Bit().constData());
    return 2;
  }

  QString overrideFolder = options.workspace;
  if (overrideFolder.isEmpty()) overrideFolder = qEnvironmentVariable("QELVIX_WORKSPACE");
  const std::filesystem::path root = ResolveWorkspaceRoot(
      QStringToPath(QApplication::applicationDirPath()),
      QStringToPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)),
      ToUtf8(overrideFolder));

  const bool screenshots = !options.screenshotFolder.isEmpty();
  Session session(root);
  QtDialogs qtDialogs;
  ConsoleDialogs consoleDialogs;
  QtClipboard clipboard;
  QtLauncher launcher;
  Dialogs& dialogs = screenshots ? static_cast<Dialogs&>(consoleDialogs) : qtDialogs;
  FileWorkbookHost workbooks(session.workspace.Root(), launcher, &dialogs);
  QtDrawingHost drawing(dialogs);
  // The drawing window's file dialogs start in the project's result folder.
  drawing.SetStartFolder([&session] {
    return session.HasProject() ? session.ResultFolder() : session.workspace.Root();
  });
  AppContext context{session, dialogs, clipboard, launcher, &drawing, &workbooks};

  WindowFactory factory;
  AddSiteToolWindows(factory);
  AddParameterWindows(factory);
  AddStakeoutWindows(factory);
  AddDrawingWindows(factory);
  AddStructureWindows(factory);

  MainWindow window(context, factory);
  qtDialogs.SetFallbackParent(&window);
  if (screenshots) return RunScreenshots(window, factory, options.screenshotFolder);

  window.show();
  return app.exec();
}
