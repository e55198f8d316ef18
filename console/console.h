// The console the converter talks to: the text page, the key queue, the line
// input and the run state (pause, end of the run). The converter calls it from
// its own thread; a front end shows snapshots of the page and feeds keys from
// another. Every converter-side operation is a point where the platform may
// suspend the converter (Pause) or end the run.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string_view>

#include "console/cp437.h"
#include "console/page.h"

namespace dai {

inline constexpr size_t kKeyQueueSize = 15;
inline constexpr size_t kLineInputMax = 255;

class Console {
 public:
  // ---- converter side ----
  void SelectTextScreen();
  void SetPalette(int entry, int egaColour);
  void SetColours(int fg, int bg);
  void Clear();
  void Locate(int row, int column);
  int Row();
  int Column();
  void Print(std::string_view item);  // one item, fit rule, the row goes on
  void PrintNumber(int32_t value);    // a number item
  void EndRow();
  void PrintLine(std::string_view item) {
    Print(item);
    EndRow();
  }
  void Blanks(int n);
  void ToColumn(int column);
  // The oldest key (one byte, or 0 and a scan code), or empty: never waits.
  Bytes ReadKey();
  // Waits, without spinning, until a key comes.
  Bytes WaitKey();
  Bytes LineInput();
  // The end of the run: blanks row 25, shows the end prompt there in the
  // colours in force, drops queued keys and waits for one key.
  void EndRun();

  // ---- front-end side ----
  // False when the queue is full and the key is lost. While paused, the key
  // ends the pause and is not queued.
  bool PushKey(const Bytes& key);
  void Pause();
  // Ends the run at once: the converter's next console operation unwinds.
  void Abort();
  bool Aborted() const { return aborted_; }
  // A copy of the page; also re-arms the change notice.
  Page Snapshot();
  // Called, from the converter's thread, once after the page changes and
  // until the next Snapshot. Set it before the converter starts.
  void SetChangeListener(std::function<void()> listener) { listener_ = std::move(listener); }
  // Called on the converter's thread at the start of each of its operations,
  // before it shows or waits for anything: the file layer writes what it
  // holds there, so that the screen never runs ahead of the disk. What it
  // throws unwinds the converter. Set it before the converter starts.
  void SetBeforeStep(std::function<void()> step) { beforeStep_ = std::move(step); }
  // Set by the run frame when nothing of the converter runs any more.
  void MarkFinished();
  bool Finished();

  // ---- tests ----
  // Waits until the converter blocks on an empty key queue, or has finished.
  bool WaitIdle(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  size_t QueuedKeys();

 private:
  void CheckpointLocked(std::unique_lock<std::mutex>& lock);
  Bytes WaitKeyLocked(std::unique_lock<std::mutex>& lock);
  void Changed(std::unique_lock<std::mutex>& lock);
  void BellLocked(std::unique_lock<std::mutex>& lock);

  std::mutex mutex_;
  std::condition_variable wake_;  // keys, pause, abort
  std::condition_variable idle_;  // for WaitIdle
  Page page_;
  std::deque<Bytes> keys_;
  bool paused_ = false;
  std::atomic<bool> aborted_{false};
  bool finished_ = false;
  bool waitingForKey_ = false;
  std::atomic<bool> noticePending_{false};
  std::function<void()> listener_;
  std::function<void()> beforeStep_;
};

}  // namespace dai
