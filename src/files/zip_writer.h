// Writes a zip archive front to back, entry by entry, each entry deflated
// while it is written. Deflating uses ISA-L's fastest level (igzip level 1):
// generated spreadsheet XML of 150 MB deflates in a fraction of a second,
// where zlib's default level needs several seconds, at a size within a
// third of zlib's best. Nothing is ever read back or seeked: sizes and
// checksums follow each entry in a data descriptor, so an archive costs the
// memory of its buffers whatever its size. Names are stored as UTF-8.
// Deflating and writing run on a thread of their own while the caller makes
// the next bytes; the calls return at once and a failure shows in the next
// call, at the latest in Finish().
//
// The archive is the classic format without its 64-bit extension, which
// older spreadsheet programs do not read: an entry of 4 GiB or more, an
// archive of 4 GiB or more or more than 65 535 entries fail.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace qelvix {

class ZipWriter {
 public:
  // Writes to the open file descriptor `fd` (not closed here), which must be
  // positioned where the archive starts.
  explicit ZipWriter(int fd);
  // Waits for what was handed over; an archive not finished stays incomplete.
  ~ZipWriter();
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  // Starts an entry; the previous one must have been ended.
  bool BeginEntry(std::string_view name);
  // Appends to the entry's uncompressed contents (move the bytes in to
  // save a copy).
  bool Write(std::string bytes);
  bool EndEntry();
  // A whole entry at once.
  bool AddEntry(std::string_view name, std::string_view bytes);
  // Writes the central directory and waits until all is written. The
  // archive is complete only when this returns true.
  bool Finish();

  // Why the archive failed, in English; empty while all went well (as far
  // as written). After a failure every further call fails too.
  std::string Error() const;

 private:
  struct Deflater;
  struct Job {
    enum class Kind { kBegin, kData, kEnd, kFinish } kind;
    std::string bytes;  // the name or the data
  };
  bool Post(Job job);  // hands a job to the writing thread
  void Run();          // the writing thread
  bool Failed() const;
  // The jobs, on the writing thread.
  bool DoBegin(std::string_view name);
  bool DoWrite(std::string_view bytes);
  bool DoEnd();
  bool DoFinish();
  struct Entry {
    std::string name;
    std::uint32_t crc = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t size = 0;
    std::uint64_t offset = 0;
  };
  bool Fail(std::string why);
  bool Emit(std::string_view bytes);  // to the file, counting the offset
  bool Drain(bool last);              // deflates what is pending

  int fd_;
  std::unique_ptr<Deflater> deflater_;
  // The caller's side: what has been asked for.
  bool inEntry_ = false;
  bool finished_ = false;
  // The writing thread's side.
  std::string out_;  // bytes for the file, written when large enough
  std::uint64_t offset_ = 0;
  Entry current_;
  std::string entries_;  // central directory records so far
  std::size_t entryCount_ = 0;
  // Between the two.
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> jobs_;
  std::size_t queuedBytes_ = 0;
  bool running_ = false;  // a job is being done
  bool stopping_ = false;
  std::string error_;
  std::thread thread_;
};

}  // namespace qelvix
