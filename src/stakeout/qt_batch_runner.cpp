/*
 * Runs a batch's work on a std::thread while a QTimer on the runner's own thread polls the shared
 * atomic row count and passes each change to rowsDone. The work's callback stores progress and
 * returns false once stop_ is set. When the work returns, Finish is queued back, joins the thread,
 * delivers the last count and calls finished with whether it was stopped.
 */
#include "stakeout/qt_batch_runner.h"

#include "params/editable_grid_widget.h"
#include "platform/dialogs.h"

#include <QMetaObject>

namespace qelvix {

// Commits the open edit first so it counts as a modification; true only when rows changed and the
// user answers yes.
bool KeepWindowForComputedRows(QWidget* window, EditableGrid& grid, Dialogs& dialogs) {
  grid.CommitEdit();
  if (!grid.ModifiedFlag() || !dialogs.ConfirmYesNo(kKeepComputedRowsQuestion, kCaptionSave))
    return false;
  window->raise();
  window->activateWindow();
  return true;
}

BatchRunner::BatchRunner(QObject* parent, int refreshMs) : QObject(parent) {
  timer_.setInterval(refreshMs);
  connect(&timer_, &QTimer::timeout, this, [this] { Deliver(); });
}

BatchRunner::~BatchRunner() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

bool BatchRunner::Start(Work work, RowsDone rowsDone, Finished finished) {
  if (running_) return false;
  running_ = true;
  done_ = 0;
  // -1 so the first tick delivers even a count of 0.
  delivered_ = -1;
  stop_ = false;
  rowsDone_ = std::move(rowsDone);
  finished_ = std::move(finished);
  thread_ = std::thread([this, work = std::move(work)] {
    work([this](long done) {
      done_.store(done, std::memory_order_release);
      return !stop_.load(std::memory_order_relaxed);
    });
    // Back on the runner's thread; dropped when the runner is gone by then.
    QMetaObject::invokeMethod(this, [this] { Finish(); }, Qt::QueuedConnection);
  });
  timer_.start();
  return true;
}

void BatchRunner::Deliver() {
  const long done = done_.load(std::memory_order_acquire);
  if (done == delivered_) return;
  delivered_ = done;
  if (rowsDone_) rowsDone_(done);
}

void BatchRunner::Finish() {
  // Stop, Wait and the queued call can each reach Finish; after the first, running_ is false and
  // the rest return here.
  if (!running_) return;
  if (thread_.joinable()) thread_.join();
  timer_.stop();
  running_ = false;
  Deliver();
  const bool stopped = stop_;
  // Moved out before the call so a callback that starts a new batch does not lose its own
  // callbacks.
  Finished finished = std::move(finished_);
  rowsDone_ = nullptr;
  if (finished) finished(stopped);
}

void BatchRunner::Stop() {
  stop_ = true;
  Finish();
}

void BatchRunner::Wait() { Finish(); }

}  // namespace qelvix
