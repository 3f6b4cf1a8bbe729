// Runs a long batch of rows (forward or inverse computation) on a worker
// thread so that the window stays live: its progress bar and labels move,
// and its close button works. The work computes on its own copy of the rows
// (a plain table, never the grid) and reports after each final row; the
// window copies finished rows into its grid on its own thread, from the
// callbacks below. Stopping asks the work to end after its current row and
// waits for it.
#pragma once

#include <QObject>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <functional>
#include <thread>

namespace qelvix {

class Dialogs;
class EditableGrid;

// The question "是否保存【计算数据】？" (Yes/No, "保存提示") before a stake-out
// window with computed rows closes: Yes keeps the window open and brings it
// forward so that the results can be copied out. True when the window stays.
// Without computed rows the window closes silently.
inline constexpr const char* kKeepComputedRowsQuestion = "是否保存【计算数据】？";
bool KeepWindowForComputedRows(QWidget* window, EditableGrid& grid, Dialogs& dialogs);

class BatchRunner : public QObject {
  Q_OBJECT

 public:
  // Runs on the worker thread. report(done) tells that rows 1 … done are
  // final (rows below `done` may still change); it returns false once the
  // batch is to stop, and the work then returns.
  using Work = std::function<void(const std::function<bool(long done)>& report)>;
  // Both run on the runner's thread. rowsDone(done) now and then while the
  // work runs (at most once per refresh interval) and once at the end with
  // the final count; finished(stopped) last, stopped = Stop() ended it.
  using RowsDone = std::function<void(long done)>;
  using Finished = std::function<void(bool stopped)>;

  explicit BatchRunner(QObject* parent = nullptr, int refreshMs = 40);
  // Stops a running batch and waits for it, without calling back.
  ~BatchRunner() override;

  // False when a batch is running already.
  bool Start(Work work, RowsDone rowsDone, Finished finished);
  bool Running() const { return running_; }
  // Asks the work to stop after its current row, waits for it and delivers
  // the end (rowsDone, finished(true)) before returning.
  void Stop();
  // Waits for the work to end and delivers the end before returning.
  void Wait();

 private:
  void Deliver();
  void Finish();

  QTimer timer_;
  std::thread thread_;
  std::atomic<long> done_{0};
  std::atomic<bool> stop_{false};
  bool running_ = false;
  long delivered_ = -1;
  RowsDone rowsDone_;
  Finished finished_;
};

}  // namespace qelvix
