/*
 * Checks that Print writes at once without a Batch, and that a Batch holds text back according to
 * the destination. A plain stream gets bounded pieces and the rest when the batch ends. An output
 * tied to a pseudo-terminal from openpty gets each block at its EndBlock.
 */
#include "internal/platform/term/output.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <sstream>
#include <string>

namespace korvane::term {
namespace {

TEST(OutputTest, WritesAtOnceWithoutABatch) {
  std::ostringstream stream;
  Output out(stream, false);
  ScopedOutput scope(out);
  Print("one ");
  EXPECT_EQ(stream.str(), "one ");
}

TEST(BatchTest, PlainOutputGetsLargePiecesAndTheRestAtTheEnd) {
  std::ostringstream stream;
  Output out(stream, false);
  ScopedOutput scope(out);
  const std::string line(1000, 'x');
  {
    Batch batch;
    for (int i = 0; i < 10; ++i) {
      Print(line);
      batch.EndBlock();
    }
    // The stream has no descriptor, so it is not a terminal, and EndBlock keeps the text.
    EXPECT_EQ(stream.str(), "");  // blocks wait on a file or pipe
    for (int i = 0; i < 100; ++i) Print(line);
    // The 110000 bytes pass the 64 KiB threshold, so part is written. The remainder below the
    // threshold is still held.
    EXPECT_GT(stream.str().size(), 0u);  // but not without bound
    EXPECT_LT(stream.str().size(), 110 * line.size());
  }
  // The Batch destructor wrote what was left.
  EXPECT_EQ(stream.str().size(), 110 * line.size());
  Print("after");  // at once again
  EXPECT_EQ(stream.str().substr(110 * line.size()), "after");
}

TEST(BatchTest, TerminalGetsEachBlockAsItEnds) {
  int controller = -1, terminal = -1;
  ASSERT_EQ(openpty(&controller, &terminal, nullptr, nullptr, nullptr), 0);
  std::ostringstream stream;
  {
    // The pty descriptor only makes the Output a terminal; the text still goes to stream.
    Output out(stream, false, terminal);
    ScopedOutput scope(out);
    Batch batch;
    Print("#1\n");
    Print("   a\n");
    EXPECT_EQ(stream.str(), "");
    batch.EndBlock();
    EXPECT_EQ(stream.str(), "#1\n   a\n");
    Print("#2\n");
    // Text after the last EndBlock waits until the batch ends.
    EXPECT_EQ(stream.str(), "#1\n   a\n");
  }
  EXPECT_EQ(stream.str(), "#1\n   a\n#2\n");
  close(terminal);
  close(controller);
}

}  // namespace
}  // namespace korvane::term
