/*
 * Builds a zip archive on two threads. On the caller's thread, BeginEntry, Write, EndEntry and
 * Finish check the call order with inEntry_ and finished_ and queue Jobs; on the writing thread,
 * Run takes the jobs in order and calls DoBegin, DoWrite, DoEnd or DoFinish. Only the writing
 * thread touches the Deflater, current_, entries_ and offset_, and Emit buffers every output byte
 * in out_ and writes it to fd_ in chunks. mutex_ guards the queue, queuedBytes_, running_,
 * stopping_ and error_, and changed_ wakes whichever side waits; once error_ holds a failure,
 * every later call and job does nothing.
 */
#include "files/zip_writer.h"

#include "files/temporary_sibling.h"

#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>

#include <algorithm>
#include <ctime>
#include <limits>
#include <tuple>
#include <vector>

namespace qelvix {
namespace {

// The largest value a classic zip size or offset field holds; sizes, offsets and the directory
// position are checked against it before their 32-bit casts.
constexpr std::uint64_t kMax32 = std::numeric_limits<std::uint32_t>::max();
constexpr std::size_t kOutputChunk = 1u << 18;   // file writes of about 256 KiB
constexpr std::size_t kDeflateChunk = 1u << 16;  // deflater output buffer
// Bytes handed over and not yet deflated, at most (about four sheet chunks).
constexpr std::size_t kMaxQueuedBytes = 4u << 20;

constexpr std::uint16_t kVersionNeeded = 20;  // deflate
// Bit 3: sizes and checksum follow the data; bit 11: the name is UTF-8.
constexpr std::uint16_t kFlags = (1u << 3) | (1u << 11);
constexpr std::uint16_t kDeflated = 8;

// Little-endian, like every zip field: Put16(s, 0x1234) appends 0x34 and then 0x12, and Put32
// writes the low half first.
void Put16(std::string& s, std::uint32_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(std::string& s, std::uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

// The local time of writing in the archive's MS-DOS form.
std::pair<std::uint16_t, std::uint16_t> DosTimeAndDate() {
  std::time_t now = std::time(nullptr);
  std::tm t{};
  // The year field counts from 1980, so an earlier clock, or a failed conversion, falls back to
  // midnight of the earliest date that can be stored.
  if (localtime_r(&now, &t) == nullptr || t.tm_year < 80) return {0, (1 << 5) | 1};  // 1980-01-01
  // Hours take five bits, minutes six and halved seconds five, so 14:35:27 becomes (14 << 11) |
  // (35 << 5) | 13 = 29805; the odd second is lost.
  auto time = static_cast<std::uint16_t>((t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec / 2));
  // Years since 1980 take seven bits, the month from 1 to 12 four bits and the day five bits.
  auto date = static_cast<std::uint16_t>(((t.tm_year - 80) << 9) | ((t.tm_mon + 1) << 5) | t.tm_mday);
  return {time, date};
}

}  // namespace

// Holds the deflate state shared by all entries: one stream that Start resets for each entry, the
// working buffer that level 1 needs, and a 64 KiB output buffer that Drain fills and empties on
// each pass. The constructor fixes time and date once, and every header and directory record is
// stamped with them.
struct ZipWriter::Deflater {
  isal_zstream stream{};
  std::vector<std::uint8_t> levelBuffer = std::vector<std::uint8_t>(ISAL_DEF_LVL1_DEFAULT);
  std::vector<std::uint8_t> output = std::vector<std::uint8_t>(kDeflateChunk);
  std::uint16_t time = 0;
  std::uint16_t date = 0;

  // DoBegin calls this for every entry, so each entry holds a complete raw deflate stream of its
  // own that starts without history from the entry before.
  void Start() {
    isal_deflate_init(&stream);
    stream.level = 1;
    stream.level_buf = levelBuffer.data();
    stream.level_buf_size = static_cast<std::uint32_t>(levelBuffer.size());
    stream.flush = NO_FLUSH;
    stream.gzip_flag = IGZIP_DEFLATE;  // raw deflate, as zip entries hold it
  }
};

// The reserve covers a full output chunk plus one deflater buffer, the largest piece Drain hands
// to Emit at once.
ZipWriter::ZipWriter(int fd) : fd_(fd), deflater_(std::make_unique<Deflater>()) {
  std::tie(deflater_->time, deflater_->date) = DosTimeAndDate();
  out_.reserve(kOutputChunk + kDeflateChunk);
  // The thread starts last, after fd_, the deflater, its time stamp and out_ are ready, because
  // Run may use them at once.
  thread_ = std::thread([this] { Run(); });
}

ZipWriter::~ZipWriter() {
  {
    std::lock_guard lock(mutex_);
    // With stopping_ set and the queue cleared, Run returns after any job it is doing, so join
    // does not wait for discarded work.
    stopping_ = true;
    jobs_.clear();  // only an archive given up has jobs left here
  }
  changed_.notify_all();
  thread_.join();
}

// Only the first reason is kept, so Error reports the cause and not its consequences. The
// notification wakes a Post blocked on the queue limit and a Finish waiting for the thread, and
// both then return false.
bool ZipWriter::Fail(std::string why) {
  std::lock_guard lock(mutex_);
  if (error_.empty()) error_ = std::move(why);
  changed_.notify_all();
  return false;
}

bool ZipWriter::Failed() const {
  std::lock_guard lock(mutex_);
  return !error_.empty();
}

std::string ZipWriter::Error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

bool ZipWriter::Post(Job job) {
  std::unique_lock lock(mutex_);
  // A few chunks ahead of the writing thread at most.
  changed_.wait(lock, [&] { return queuedBytes_ < kMaxQueuedBytes || !error_.empty(); });
  if (!error_.empty()) return false;
  // A job is taken whenever the queue is below the limit, whatever its size, so the queue can
  // exceed kMaxQueuedBytes by one job; end and finish jobs add nothing.
  queuedBytes_ += job.bytes.size();
  jobs_.push_back(std::move(job));
  changed_.notify_all();
  return true;
}

// Loops until stopping_ is set and the queue is empty. The lock is released while a job runs so
// the caller can queue the next one, and running_ stays true meanwhile so that Finish cannot take
// an empty queue for finished work.
void ZipWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return !jobs_.empty() || stopping_; });
    if (jobs_.empty()) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    running_ = true;
    // After a failure, jobs are still taken off the queue but not done, so queuedBytes_ falls and
    // a blocked Post wakes.
    const bool skip = !error_.empty();
    lock.unlock();
    if (!skip) {
      switch (job.kind) {
        case Job::Kind::kBegin: DoBegin(job.bytes); break;
        case Job::Kind::kData: DoWrite(job.bytes); break;
        case Job::Kind::kEnd: DoEnd(); break;
        case Job::Kind::kFinish: DoFinish(); break;
      }
    }
    lock.lock();
    running_ = false;
    // The bytes are subtracted only after the job is done, so the limit also counts data that is
    // being deflated.
    queuedBytes_ -= job.bytes.size();
    changed_.notify_all();
  }
}

// inEntry_ and finished_ are used only on the caller's thread, so they need no lock; they reject
// out-of-order calls before anything is queued. The 0xFFFF bound matches the 16-bit name length
// field.
bool ZipWriter::BeginEntry(std::string_view name) {
  if (Failed()) return false;
  if (inEntry_ || finished_) return Fail("zip entry begun out of turn");
  if (name.empty() || name.size() > 0xFFFF) return Fail("invalid zip entry name");
  inEntry_ = true;
  return Post({Job::Kind::kBegin, std::string(name)});
}

bool ZipWriter::Write(std::string bytes) {
  if (Failed()) return false;
  if (!inEntry_) return Fail("zip data outside an entry");
  if (bytes.empty()) return true;
  return Post({Job::Kind::kData, std::move(bytes)});
}

bool ZipWriter::EndEntry() {
  if (Failed()) return false;
  if (!inEntry_) return Fail("zip entry ended out of turn");
  inEntry_ = false;
  return Post({Job::Kind::kEnd, {}});
}

bool ZipWriter::AddEntry(std::string_view name, std::string_view bytes) {
  // Stops at the first false, so a failed BeginEntry queues no data.
  return BeginEntry(name) && Write(std::string(bytes)) && EndEntry();
}

bool ZipWriter::Finish() {
  if (Failed()) return false;
  if (inEntry_ || finished_) return Fail("zip archive finished out of turn");
  finished_ = true;
  if (!Post({Job::Kind::kFinish, {}})) return false;
  std::unique_lock lock(mutex_);
  // Waiting for an empty queue with no job running makes the result cover every byte, the central
  // directory included, as written to fd_.
  changed_.wait(lock, [&] { return (jobs_.empty() && !running_) || !error_.empty(); });
  return error_.empty();
}

// offset_ counts every byte emitted, whether buffered or written, so it is the archive position of
// the next byte; DoBegin records it as the entry's header offset and DoFinish as the directory's.
bool ZipWriter::Emit(std::string_view bytes) {
  offset_ += bytes.size();
  out_.append(bytes);
  if (out_.size() >= kOutputChunk) {
    if (!WriteAllBytes(fd_, out_)) return Fail("cannot write the file");
    out_.clear();
  }
  return true;
}

bool ZipWriter::DoBegin(std::string_view name) {
  // Both checks run before any header byte is written. The count goes into 16-bit fields, so 65
  // 535 entries is the most, and the header offset must fit the directory record's 32-bit field.
  if (entryCount_ >= 0xFFFF) return Fail("too many zip entries");
  if (offset_ > kMax32) return Fail("the archive would reach 4 GiB");
  current_ = Entry{std::string(name), 0, 0, 0, offset_};
  std::string header;
  Put32(header, 0x04034b50);
  Put16(header, kVersionNeeded);
  Put16(header, kFlags);
  Put16(header, kDeflated);
  Put16(header, deflater_->time);
  Put16(header, deflater_->date);
  Put32(header, 0);  // checksum and sizes follow the data
  Put32(header, 0);
  Put32(header, 0);
  Put16(header, static_cast<std::uint32_t>(name.size()));
  Put16(header, 0);  // no extra field
  header.append(name);
  if (!Emit(header)) return false;
  deflater_->Start();
  return true;
}

// Each pass gives the deflater a fresh output buffer and emits what it produced. Passes continue
// while input remains; on the last call they also continue until the stream has ended, which can
// take several passes when the buffer fills.
bool ZipWriter::Drain(bool last) {
  isal_zstream& s = deflater_->stream;
  s.end_of_stream = last ? 1 : 0;
  do {
    s.next_out = deflater_->output.data();
    s.avail_out = static_cast<std::uint32_t>(deflater_->output.size());
    if (isal_deflate(&s) != COMP_OK) return Fail("deflating failed");
    const std::size_t produced = deflater_->output.size() - s.avail_out;
    current_.compressedSize += produced;
    if (!Emit({reinterpret_cast<const char*>(deflater_->output.data()), produced})) return false;
  } while (s.avail_in > 0 || (last && s.internal_state.state != ZSTATE_END));
  return true;
}

bool ZipWriter::DoWrite(std::string_view bytes) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  // The checksum and size cover the uncompressed bytes; they later go into the data descriptor and
  // the directory record.
  current_.crc = crc32_gzip_refl(current_.crc, data, bytes.size());
  current_.size += bytes.size();
  if (current_.size > kMax32) return Fail("a zip entry would reach 4 GiB");
  isal_zstream& s = deflater_->stream;
  for (std::size_t done = 0; done < bytes.size();) {
    // avail_in is 32 bits wide, so data goes in at most 1 GiB at a time, and Drain consumes each
    // piece before the next one is set.
    const std::size_t n = std::min<std::size_t>(bytes.size() - done, 1u << 30);
    s.next_in = const_cast<std::uint8_t*>(data + done);
    s.avail_in = static_cast<std::uint32_t>(n);
    if (!Drain(false)) return false;
    done += n;
  }
  return true;
}

bool ZipWriter::DoEnd() {
  // An entry with no data still gets its final block here, so every entry holds a complete stream.
  deflater_->stream.next_in = nullptr;
  deflater_->stream.avail_in = 0;
  if (!Drain(true)) return false;
  // Checked only now, because the compressed size is known only after the final block.
  if (current_.compressedSize > kMax32) return Fail("a zip entry would reach 4 GiB");
  std::string descriptor;
  Put32(descriptor, 0x08074b50);
  Put32(descriptor, current_.crc);
  Put32(descriptor, static_cast<std::uint32_t>(current_.compressedSize));
  Put32(descriptor, static_cast<std::uint32_t>(current_.size));
  if (!Emit(descriptor)) return false;

  // The central directory record stays in memory until DoFinish. It repeats the local header's
  // time, flags and method, adds the checksum and sizes, and points back to the header through
  // current_.offset.
  std::string& r = entries_;
  Put32(r, 0x02014b50);
  Put16(r, (3u << 8) | kVersionNeeded);  // made on Unix
  Put16(r, kVersionNeeded);
  Put16(r, kFlags);
  Put16(r, kDeflated);
  Put16(r, deflater_->time);
  Put16(r, deflater_->date);
  Put32(r, current_.crc);
  Put32(r, static_cast<std::uint32_t>(current_.compressedSize));
  Put32(r, static_cast<std::uint32_t>(current_.size));
  Put16(r, static_cast<std::uint32_t>(current_.name.size()));
  Put16(r, 0);  // extra field
  Put16(r, 0);  // comment
  Put16(r, 0);  // disk
  Put16(r, 0);  // internal attributes
  Put32(r, 0100644u << 16);  // external attributes: a regular file, rw-r--r--
  Put32(r, static_cast<std::uint32_t>(current_.offset));
  r.append(current_.name);
  ++entryCount_;
  return true;
}

bool ZipWriter::DoFinish() {
  const std::uint64_t directoryOffset = offset_;
  // The directory starts where the last entry ended. The final WriteAllBytes flushes whatever
  // remains in out_, even when it is below a full chunk.
  if (directoryOffset + entries_.size() > kMax32) return Fail("the archive would reach 4 GiB");
  std::string end;
  Put32(end, 0x06054b50);
  Put16(end, 0);  // this disk
  Put16(end, 0);  // the directory's disk
  Put16(end, static_cast<std::uint32_t>(entryCount_));
  Put16(end, static_cast<std::uint32_t>(entryCount_));
  Put32(end, static_cast<std::uint32_t>(entries_.size()));
  Put32(end, static_cast<std::uint32_t>(directoryOffset));
  Put16(end, 0);  // comment
  if (!Emit(entries_) || !Emit(end)) return false;
  if (!WriteAllBytes(fd_, out_)) return Fail("cannot write the file");
  out_.clear();
  return true;
}

}  // namespace qelvix
