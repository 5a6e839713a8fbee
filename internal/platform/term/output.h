#ifndef KORVANE_INTERNAL_PLATFORM_TERM_OUTPUT_H_
#define KORVANE_INTERNAL_PLATFORM_TERM_OUTPUT_H_

#include <mutex>
#include <ostream>
#include <string>
#include <string_view>

// The terminal layer: styled text, prefix lines, header, section, box and
// spinners, all written to one replaceable output.
namespace korvane::term {

// A destination for terminal text and whether it may carry colour and
// animation. Writes are serialised, so a spinner's thread and the caller
// never tear each other's lines.
class Output {
 public:
  // `fd` is the terminal behind the stream, when there is one; it tells
  // the width, and whether a Batch must show each block at once.
  Output(std::ostream& stream, bool styled, int fd = -1);
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  bool styled() const { return styled_; }
  // The terminal's width in columns; 0 when unknown.
  int columns() const;
  // Writes and flushes, unless a Batch collects the text. Output errors are
  // ignored, except a closed pipe, which ends the program
  // (interrupt::OutputClosed).
  void Write(std::string_view text);

 private:
  friend class Batch;
  // Writes `text` and flushes; `mu_` is held.
  void WriteOut(std::string_view text);
  void BeginBatch();
  void EndBlock();
  void EndBatch();

  std::ostream& stream_;
  const bool styled_;
  const int fd_;
  const bool terminal_;
  std::mutex mu_;
  bool batched_ = false;
  std::string pending_;  // what a batch collected
};

// Many writes of the current output as few: a terminal gets each block as
// it ends, anything else (a file, a pipe) large pieces and the rest when
// the batch ends. For long output without a spinner in between; batches do
// not nest.
class Batch {
 public:
  Batch();
  // Writes what is left.
  ~Batch();
  Batch(const Batch&) = delete;
  Batch& operator=(const Batch&) = delete;

  // A block of text is complete: a terminal shows it now.
  void EndBlock();

 private:
  Output& out_;
};

// The output in use: standard output, styled when it is a terminal and
// NO_COLOR is not set, unless a ScopedOutput replaced it.
Output& Current();

// Makes `out` the current output until destruction (tests capture with it).
class ScopedOutput {
 public:
  explicit ScopedOutput(Output& out);
  ~ScopedOutput();
  ScopedOutput(const ScopedOutput&) = delete;
  ScopedOutput& operator=(const ScopedOutput&) = delete;

 private:
  Output* previous_;
};

// Writes `text` to the current output as it is.
void Print(std::string_view text);

}  // namespace korvane::term

#endif  // KORVANE_INTERNAL_PLATFORM_TERM_OUTPUT_H_
