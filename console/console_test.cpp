/*
 * Exercises the console from both sides: a ConverterSide runs a body on its own thread, while the
 * test's thread types keys, takes snapshots and waits in Idle until the body blocks on a key or
 * ends. Results reach the test through captured locals, read after such a wait. Behaviour that
 * needs no second thread is checked by direct calls. The table-driven tests build a new Console
 * for each case, so no page, queue or pause carries over.
 */
#include "console/console.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <time.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "console/platform_error.h"

namespace dai {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The converter's side of the console runs on a thread of its own, as the
// platform runs it; the test's thread feeds the keys.
class ConverterSide {
 public:
  // The thread starts in the constructor's body, when aborted_ and error_ are already initialised
  // although they are declared after thread_. Locals the body captures must be declared before
  // this object, so that its destructor joins the thread while they still exist.
  ConverterSide(Console& con, std::function<void(Console&)> body) : con_(con) {
    thread_ = std::thread([this, body = std::move(body)] {
      // An exception that left the thread function would end the whole process, so the two
      // expected kinds become flags.
      try {
        body(con_);
      } catch (const RunAborted&) {
        aborted_ = true;
      } catch (const PlatformError& e) {
        error_ = static_cast<int>(e.number());
      }
      // Comes after the body and the flags, so whoever sees the console finished can read the
      // results without joining.
      con_.MarkFinished();
    });
  }
  ~ConverterSide() { Join(); }

  // Aborts first, since a body that waits for a key or loops would otherwise not return. A second
  // call finds nothing to join, so a test may call this before the destructor does.
  void Join() {
    if (!thread_.joinable()) return;
    con_.Abort();
    thread_.join();
  }
  // A failed assertion returns from Idle alone; the calling test carries on.
  void Idle() { ASSERT_TRUE(con_.WaitIdle()) << "the converter side did not come to a key wait"; }
  // One key per byte, waiting for room in the queue, then for the next wait.
  void Type(const Bytes& keys) {
    // No wait between keys: the one Idle at the end needs an empty queue, so it covers them all.
    for (char b : keys) Key(Bytes(1, b), false);
    Idle();
  }
  // PushKey refuses a key while 15 are queued, so the body must still be reading keys for a longer
  // text to get through.
  void Key(const Bytes& key, bool idle = true) {
    while (!con_.PushKey(key)) std::this_thread::yield();
    if (idle) Idle();
  }
  bool aborted() const { return aborted_; }
  int error() const { return error_; }
  pthread_t handle() { return thread_.native_handle(); }

 private:
  Console& con_;
  std::thread thread_;
  std::atomic<bool> aborted_{false};
  std::atomic<int> error_{0};
};

// Drops trailing blanks, so an empty row gives an empty string; blanks typed at the end of a row
// show in the cursor column instead.
std::string RowText(const Page& p, int r) {
  std::string out;
  for (int c = 1; c <= kColumns; ++c) out += static_cast<char>(p.at(r, c).ch);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Measures processor time, not elapsed time, and gives zero when the clock cannot be read. The
// thread must not have been joined yet.
std::chrono::nanoseconds ThreadCpuTime(pthread_t thread) {
  clockid_t clock;
  timespec ts{};
  if (pthread_getcpuclockid(thread, &clock) != 0 || clock_gettime(clock, &ts) != 0) return {};
  return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}

TEST(Console, KeyQueueHolds15KeysAndReadKeyNeverWaits) {
  Console con;
  EXPECT_EQ(con.ReadKey(), "");
  const Bytes f1{'\0', 59};
  EXPECT_TRUE(con.PushKey(f1));
  // The extended key and the letters a to n make 15, which fills the queue.
  for (char k = 'a'; k < 'a' + 14; ++k) EXPECT_TRUE(con.PushKey(Bytes(1, k))) << k;
  EXPECT_EQ(con.QueuedKeys(), 15u);
  EXPECT_FALSE(con.PushKey("X"));  // dropped, not queued
  EXPECT_EQ(con.QueuedKeys(), 15u);
  EXPECT_EQ(con.ReadKey(), f1);  // an extended key: 0 then its scan code
  // One read has freed one place; Y takes it and must come out last.
  EXPECT_TRUE(con.PushKey("Y"));
  for (char k = 'a'; k < 'a' + 14; ++k) EXPECT_EQ(con.ReadKey(), Bytes(1, k));
  EXPECT_EQ(con.ReadKey(), "Y");
  EXPECT_EQ(con.ReadKey(), "");
}

TEST(Console, WaitKeyBlocksWithoutSpinning) {
  Console con;
  Bytes got;
  ConverterSide side(con, [&](Console& c) { got = c.WaitKey(); });
  side.Idle();
  // Idle has seen the thread block, so the interval measured holds nothing but the wait.
  const auto before = ThreadCpuTime(side.handle());
  std::this_thread::sleep_for(300ms);
  const auto spent = ThreadCpuTime(side.handle()) - before;
  // A polling loop would use most of the 300 ms; a blocked thread uses next to none.
  EXPECT_LT(spent, 30ms) << "the key wait uses the processor";
  EXPECT_FALSE(con.Finished());
  side.Key("k");
  EXPECT_TRUE(con.Finished());
  EXPECT_EQ(got, "k");
  EXPECT_FALSE(side.aborted());
}

// The line input, from row 3 column 5 in 14 on 4: what it returns, what its
// echo leaves on the page, and where the cursor stays.
TEST(Console, LineInput) {
  // In "wrapped row", a, b and c fill columns 78 to 80 and d goes to row 6; two backspaces erase d
  // and c, x takes column 80, and the cursor is reported at row 6, column 1. In "scrolled", c
  // pushes the page up one row, so the backspaces find a and b on row 24.
  const struct {
    const char* name;
    int row, column;
    Bytes typed;  // one key per byte; Enter follows
    Bytes text;
    std::vector<std::pair<int, std::string>> rows;
    int cursorRow, cursorColumn;
  } cases[] = {
      {"plain", 3, 5, "abc", "abc", {{3, "    abc"}}, 3, 8},
      {"backspace", 3, 5, "ab\bc", "ac", {{3, "    ac"}}, 3, 7},
      {"backspace on nothing", 3, 5, "\b\bab\b\b\bx", "x", {{3, "    x"}}, 3, 6},
      {"tab", 3, 5, "a\tb", "a       b", {{3, "    a       b"}}, 3, 14},
      {"tab at a multiple of 8", 3, 5, "12345678\tz", "12345678        z", {{3, "    12345678        z"}}, 3, 22},
      {"tab alone", 3, 5, "\t", "        ", {{3, ""}}, 3, 13},
      {"controls not stored", 3, 5, "a\a\n\v\f\x1c\x1d\x1e\x1f" "b", "ab", {{3, "    ab"}}, 3, 7},
      {"other bytes stored", 3, 5, "\x01\x82\xff", "\x01\x82\xff", {{3, "    \x01\x82\xff"}}, 3, 8},
      {"wrapped row", 5, 78, "abcd\b\bx", "abx", {{5, std::string(77, ' ') + "abx"}, {6, ""}}, 6, 1},
      {"back over the wrap", 5, 79, "abc\b\b\bz", "z", {{5, std::string(78, ' ') + "z"}, {6, ""}}, 5, 80},
      {"scrolled", 25, 79, "abc\b\b\bz", "z", {{24, std::string(78, ' ') + "z"}, {25, ""}}, 24, 80},
      {"scrolled, kept", 25, 79, "abcd\b", "abc", {{24, std::string(78, ' ') + "ab"}, {25, "c"}}, 25, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Console con;
    Bytes got;
    int row = 0, column = 0;
    ConverterSide side(con, [&](Console& k) {
      k.SetColours(14, 4);
      k.Locate(c.row, c.column);
      got = k.LineInput();
      row = k.Row();
      column = k.Column();
      k.Print("|");  // the row was not ended: output goes on after the text
    });
    // The body must be inside LineInput before the shown cursor can be checked.
    side.Idle();
    EXPECT_TRUE(con.Snapshot().cursorShown);
    side.Type(c.typed + "\r");
    ASSERT_TRUE(con.Finished());
    EXPECT_EQ(got, c.text);
    EXPECT_EQ(row, c.cursorRow);
    EXPECT_EQ(column, c.cursorColumn);
    const Page p = con.Snapshot();
    EXPECT_FALSE(p.cursorShown);
    EXPECT_EQ(p.at(row, column).ch, '|');
    // The bar stands where the cursor was, so it is blanked in a copy before the rows are
    // compared.
    Page withoutBar = p;
    withoutBar.at(row, column).ch = ' ';
    for (const auto& [r, text] : c.rows) EXPECT_EQ(RowText(withoutBar, r), text) << "row " << r;
    // The echo stands in the colours in force.
    const auto& [echoRow, echoText] = c.rows.front();
    // One byte is one cell, so the index of the first character plus 1 is its column. A row of
    // blanks has no character to check.
    if (const size_t at = echoText.find_first_not_of(' '); at != std::string::npos) {
      EXPECT_EQ(p.at(echoRow, static_cast<int>(at) + 1).fg, 14);
      EXPECT_EQ(p.at(echoRow, static_cast<int>(at) + 1).bg, 4);
    }
  }
}

TEST(Console, LineInputIgnoresExtendedKeys) {
  Console con;
  Bytes got;
  ConverterSide side(con, [&](Console& k) { got = k.LineInput(); });
  side.Idle();
  side.Key("a");
  side.Key(Bytes{'\0', 75});  // Left
  side.Key(Bytes{'\0', 83});  // Delete
  // The second byte is Enter's code. If it were looked at, the line would end here and b would not
  // be stored.
  side.Key(Bytes{'\0', 13});
  side.Key("b");
  side.Key("\r");
  EXPECT_TRUE(con.Finished());
  EXPECT_EQ(got, "ab");
  EXPECT_EQ(RowText(con.Snapshot(), 1), "ab");
}

// At most 255 characters are stored and echoed; more are ignored, and a tab
// stops at the limit.
TEST(Console, LineInputStopsAt255Characters) {
  // From row 1, column 1, 255 characters fill three rows (240) and 15 columns of row 4, which
  // leaves the cursor at column 16. After 250 characters the tab adds 5 blanks instead of 6 and
  // the y is ignored.
  const struct {
    Bytes typed;
    size_t length;
    int cursorRow, cursorColumn;
    size_t xOnRow4;
  } cases[] = {
      {Bytes(300, 'x'), 255, 4, 16, 15},
      {Bytes(300, 'x') + "\b", 254, 4, 15, 14},
      {Bytes(250, 'x') + "\ty", 255, 4, 16, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.size());
    Console con;
    Bytes got;
    int row = 0, column = 0;
    ConverterSide side(con, [&](Console& k) {
      k.Locate(1, 1);
      got = k.LineInput();
      row = k.Row();
      column = k.Column();
    });
    side.Idle();
    side.Type(c.typed + "\r");
    ASSERT_TRUE(con.Finished());
    EXPECT_EQ(got.size(), c.length);
    EXPECT_EQ(got.find_first_not_of("x "), Bytes::npos);
    EXPECT_EQ(row, c.cursorRow);
    EXPECT_EQ(column, c.cursorColumn);
    const Page p = con.Snapshot();
    EXPECT_EQ(RowText(p, 5), "");
    EXPECT_EQ(RowText(p, 3), Bytes(80, 'x'));
    EXPECT_EQ(RowText(p, 4), Bytes(c.xOnRow4, 'x'));
  }
}

TEST(Console, ValuesOutsideTheirRangesAreRefused) {
  // Each call breaks one limit and keeps its other argument in range, so a failure points to one
  // check.
  const struct {
    const char* name;
    std::function<void(Console&)> call;
  } refused[] = {
      {"foreground 32", [](Console& c) { c.SetColours(32, 0); }},
      {"foreground -1", [](Console& c) { c.SetColours(-1, 0); }},
      {"background 16", [](Console& c) { c.SetColours(15, 16); }},
      {"background -1", [](Console& c) { c.SetColours(15, -1); }},
      {"row 0", [](Console& c) { c.Locate(0, 1); }},
      {"row 26", [](Console& c) { c.Locate(26, 1); }},
      {"column 0", [](Console& c) { c.Locate(1, 0); }},
      {"column 81", [](Console& c) { c.Locate(1, 81); }},
      {"palette entry 16", [](Console& c) { c.SetPalette(16, 2); }},
      {"palette entry -1", [](Console& c) { c.SetPalette(-1, 2); }},
      {"EGA colour 64", [](Console& c) { c.SetPalette(0, 64); }},
      {"EGA colour -1", [](Console& c) { c.SetPalette(0, -1); }},
      {"blanks -1", [](Console& c) { c.Blanks(-1); }},
      {"to column 0", [](Console& c) { c.ToColumn(0); }},
      {"to column 81", [](Console& c) { c.ToColumn(81); }},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.name);
    Console con;
    // Values unlike the defaults, so that a reset would show as well as a partial write.
    con.SetColours(14, 4);
    con.Locate(7, 9);
    const Page before = con.Snapshot();
    try {
      r.call(con);
      ADD_FAILURE() << "accepted";
    } catch (const PlatformError& e) {
      EXPECT_EQ(e.number(), ErrorNumber::kIllegalFunctionCall);
    }
    const Page after = con.Snapshot();  // nothing changed on the way
    EXPECT_EQ(after.cells, before.cells);
    EXPECT_EQ(after.palette, before.palette);
    // SetColours(15, 16) has a valid foreground; storing it before checking the background would
    // leave 15 here.
    EXPECT_EQ(after.fg, 14);
    EXPECT_EQ(after.bg, 4);
    EXPECT_EQ(after.CursorRow(), 7);
    EXPECT_EQ(after.CursorColumn(), 9);
  }

  // The limits themselves are accepted: an exception from any of these calls fails the test.
  Console con;
  con.SetColours(31, 15);
  con.SetColours(0, 0);
  con.Locate(25, 80);
  con.Locate(1, 1);
  con.Blanks(0);
  con.ToColumn(80);
  con.ToColumn(1);
  con.SetPalette(15, 63);
  con.SetPalette(0, 0);
  EXPECT_EQ(con.Snapshot().palette[15], 0xFFFFFFu);
}

TEST(Console, PaletteAndTextScreen) {
  Console con;
  con.SelectTextScreen();
  con.SetPalette(0, 2);
  const Page p = con.Snapshot();
  EXPECT_EQ(p.palette[0], 0x00AA00u);
  EXPECT_EQ(p.palette[2], 0x00AA00u);
  // Entry 6 is brown, with green at half the strength of red, not the dark yellow AAAA00.
  EXPECT_EQ(p.palette[6], 0xAA5500u);
  // Cells and palette both differ from a new page before the reset, so the comparisons below can
  // fail.
  con.SetColours(15, 2);
  con.Clear();
  con.Print("x");
  con.SelectTextScreen();  // back to the page the console starts with
  EXPECT_EQ(con.Snapshot().cells, Page{}.cells);
  EXPECT_EQ(con.Snapshot().palette, Page{}.palette);
}

// Items of one print are joined; a number item is its text and one blank; the
// fit rule holds for each item; a row end after column 80 moves once.
TEST(Console, PrintsItemsNumbersAndRowEnds) {
  Console con;
  con.Print("a");
  con.PrintNumber(-5);
  con.PrintNumber(12);
  con.PrintNumber(0);
  con.PrintLine("|");
  // The items are "a", "-5 ", " 12 ", " 0 " and "|": a positive number or zero has a blank in
  // place of the sign, hence two blanks between numbers.
  EXPECT_EQ(RowText(con.Snapshot(), 1), "a-5  12  0 |");
  EXPECT_EQ(con.Row(), 2);
  EXPECT_EQ(con.Column(), 1);
  con.Locate(2, 76);
  con.PrintNumber(1234);  // " 1234 " does not fit in 76-80
  EXPECT_EQ(RowText(con.Snapshot(), 2), "");
  EXPECT_EQ(RowText(con.Snapshot(), 3), " 1234");
  // Ten characters fill columns 71 to 80 exactly. The cursor is already reported on row 5, and
  // EndRow makes that same move instead of adding another.
  con.Locate(4, 71);
  con.Print("0123456789");
  EXPECT_EQ(con.Row(), 5);
  EXPECT_EQ(con.Column(), 1);
  con.EndRow();
  EXPECT_EQ(con.Row(), 5);
  con.Print("next");
  EXPECT_EQ(RowText(con.Snapshot(), 5), "next");
}

TEST(Console, ChangeListenerIsCalledOnceUntilTheNextSnapshot) {
  Console con;
  int calls = 0;
  // The calls below run on the test's thread and so does the listener, so a plain int will do.
  con.SetChangeListener([&] { ++calls; });
  con.Print("a");
  con.Print("b");
  con.Locate(3, 3);
  EXPECT_EQ(calls, 1);
  con.Snapshot();
  con.Print("c");
  EXPECT_EQ(calls, 2);
}

// Code 7 pauses 250 ms per bell and shows nothing.
TEST(Console, BellPauses250Milliseconds) {
  Console con;
  std::chrono::milliseconds took{};
  ConverterSide side(con, [&](Console& c) {
    const auto start = Clock::now();
    c.Print("a\a\ab");
    took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    c.WaitKey();
  });
  side.Idle();
  // Two bells last 500 ms; the margin allows for the time being cut to whole milliseconds.
  EXPECT_GE(took, 490ms);
  EXPECT_LT(took, 2000ms);
  EXPECT_EQ(RowText(con.Snapshot(), 1), "ab");
  // The bells take no column: a is in column 1, b in column 2.
  EXPECT_EQ(con.Column(), 3);
}

// Pause holds the converter before its next step; the next key ends it and
// is not queued.
TEST(Console, PauseHoldsTheConverterUntilAKey) {
  Console con;
  std::atomic<int> steps{0};
  ConverterSide side(con, [&](Console& c) {
    for (;;) {
      // Column changes nothing on the page but passes the checkpoint, so the count stops while the
      // pause holds. The loop ends when the destructor aborts the console.
      c.Column();
      ++steps;
    }
  });
  while (steps == 0) std::this_thread::yield();
  con.Pause();
  // Pause does not wait for the converter, so a step already under way gets time to finish before
  // the count is taken.
  std::this_thread::sleep_for(50ms);
  const int held = steps;
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(steps, held);
  EXPECT_TRUE(con.PushKey("p"));
  // The deadline turns a pause that does not end into a failed check instead of a hang.
  const auto deadline = Clock::now() + 2s;
  while (steps == held && Clock::now() < deadline) std::this_thread::yield();
  EXPECT_GT(steps, held);
  EXPECT_EQ(con.QueuedKeys(), 0u);
}

TEST(Console, PauseDuringAKeyWaitTakesTheNextKey) {
  Console con;
  Bytes got;
  ConverterSide side(con, [&](Console& c) { got = c.WaitKey(); });
  side.Idle();
  con.Pause();
  // The converter goes back to an empty queue and waits again, which is what Idle sees.
  side.Key("p");  // ends the pause only
  EXPECT_FALSE(con.Finished());
  EXPECT_EQ(con.QueuedKeys(), 0u);
  side.Key("k");
  EXPECT_TRUE(con.Finished());
  EXPECT_EQ(got, "k");
}

// Ending the run from the console unwinds a converter that waits, pauses or
// rings; nothing after the interrupted call runs.
TEST(Console, AbortUnwindsTheConverter) {
  const struct {
    const char* name;
    bool waits;  // comes to a key wait
    std::function<void(Console&)> call;
  } cases[] = {
      {"key wait", true, [](Console& c) { c.WaitKey(); }},
      {"line input", true, [](Console& c) {
         c.LineInput();
       }},
      {"end of run", true, [](Console& c) { c.EndRun(); }},
      {"bell", false, [](Console& c) { c.Print(Bytes(40, '\a')); }},
      {"pause", false, [](Console& c) {
         c.Pause();
         c.Column();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Console con;
    std::atomic<bool> after{false};
    ConverterSide side(con, [&](Console& k) {
      c.call(k);
      after = true;
    });
    // Ringing and pausing do not set waitingForKey_, so Idle cannot see them; a short sleep lets
    // the call begin instead.
    if (c.waits) {
      side.Idle();
    } else {
      std::this_thread::sleep_for(50ms);
    }
    const auto start = Clock::now();
    side.Join();
    EXPECT_LT(Clock::now() - start, 1s);
    EXPECT_TRUE(side.aborted());
    EXPECT_FALSE(after);
    EXPECT_TRUE(con.Aborted());
    // An abort lasts: a later call throws too, here on the test's own thread.
    EXPECT_THROW(con.Print("x"), RunAborted);
  }
}

// The end of the run blanks row 25, shows its prompt at column 1 in the
// colours in force, drops the keys typed ahead and waits for a key.
TEST(Console, EndRun) {
  Console con;
  // If these two keys were kept, the first would answer the prompt and EndRun would return at
  // once.
  EXPECT_TRUE(con.PushKey("a"));
  EXPECT_TRUE(con.PushKey("b"));
  std::atomic<bool> returned{false};
  ConverterSide side(con, [&](Console& c) {
    c.SetColours(15, 2);
    c.Clear();
    c.Locate(24, 1);
    c.Print("row 24");
    c.Locate(25, 1);
    // Longer than the prompt's 25 characters, so any part of the row left unblanked would show.
    c.Print(Bytes(79, '#'));
    c.Locate(10, 30);
    // The colours change just before the end, so row 25 must come out in 14 on 4 while row 24
    // keeps 15 on 2.
    c.SetColours(14, 4);
    c.EndRun();
    returned = true;
  });
  side.Idle();
  const Page p = con.Snapshot();
  EXPECT_EQ(RowText(p, 25), "Press any key to continue");
  for (int col = 1; col <= kColumns; ++col) {
    EXPECT_EQ(p.at(25, col).fg, 14) << col;
    EXPECT_EQ(p.at(25, col).bg, 4) << col;
  }
  EXPECT_EQ(RowText(p, 24), "row 24");
  EXPECT_EQ(p.at(24, 1).bg, 2);
  EXPECT_EQ(con.QueuedKeys(), 0u);
  EXPECT_FALSE(returned);
  side.Key("z");
  EXPECT_TRUE(returned);
  EXPECT_FALSE(side.aborted());
}

}  // namespace
}  // namespace dai
