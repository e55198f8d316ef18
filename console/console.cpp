/*
 * Keeps one text page and one key queue under a single mutex for two threads: the converter prints
 * and reads keys, a front end pushes keys and copies the page. Converter-side calls pass
 * CheckpointLocked before they touch either, so that is where a pause holds them and an abort
 * throws RunAborted. A change to what is shown goes through Changed, which calls the listener with
 * the mutex released. wake_ rouses the converter; idle_ tells WaitIdle that it blocks on a key or
 * has finished.
 */
#include "console/console.h"

#include <thread>
#include <vector>

#include "console/platform_error.h"
#include "console/text.h"

namespace dai {

namespace {
void Require(bool ok, const char* what) {
  if (!ok) throw PlatformError(ErrorNumber::kIllegalFunctionCall, what);
}
}  // namespace

// Enters and returns with the lock held, but the hook runs without it, so callers must read the
// page and the queue after this call, not before.
void Console::CheckpointLocked(std::unique_lock<std::mutex>& lock) {
  if (beforeStep_) {
    lock.unlock();
    beforeStep_();
    lock.lock();
  }
  wake_.wait(lock, [this] { return !paused_ || aborted_; });
  if (aborted_) throw RunAborted{};
}

// exchange sets the flag and tests its old value in one step, so further changes stop here until
// Snapshot clears it. The listener runs unlocked because it may call Snapshot, which takes the
// same non-recursive mutex.
void Console::Changed(std::unique_lock<std::mutex>& lock) {
  if (!listener_ || noticePending_.exchange(true)) return;
  lock.unlock();
  listener_();
  lock.lock();
}

void Console::SelectTextScreen() {
  std::unique_lock lock(mutex_);
  CheckpointLocked(lock);
  page_ = Page{};
  Changed(lock);
}

void Console::SetPalette(int entry, int egaColour) {
  std::unique_lock lock(mutex_);
  CheckpointLocked(lock);
  Require(entry >= 0 && entry <= 15 && egaColour >= 0 && egaColour <= 63, "palette value out of range");
  page_.palette[entry] = EgaColour(egaColour);
  Changed(lock);
}

void Console::SetColours(int fg, int bg) {
  std::unique_lock lock(mutex_);
  CheckpointLocked(lock);
  Require(fg >= 0 && fg <= 31 && bg >= 0 && bg <= 15, "colour out of range");
  page_.fg = static_cast<uint8_t>(fg);
  page_.bg = static_cast<uint8_t>(bg);
}

void Console::Clear() {
  std::unique_lock lock(mutex_);
  CheckpointLocked(lock);
  page_.Clear();
  Changed(lock);
}

void Console::Locate(int row, int column) {
  std::unique_lock lock(mutex_);
  CheckpointLocked(lock);
  Require(row >= 1 && row <= kRows && column >= 1 && column <= kColumns, "cursor position out of range");
  page_.Locate(row, column);
  Changed(lock);
}

int Console::Row() {
  std::unique_lock lock(mutex_);
  CheckpointLocked(lock);
  return page_.CursorRow();
}

int Console::Column() {
  std::unique_lock lock(mutex_);
  CheckpointLocked(lock);
  return page_.CursorColumn();
}

void Console::BellLocked(std::unique_lock<std::mutex>& lock) {
  // The bell is a pause of 250 ms, cut short only by the end of the run.
  wake_.wait_for(lock, std::chrono::milliseconds(250), [this] { return aborted_.load(); });
  // The wait let go of the mutex, so a pause or an abort may have come in; it takes hold before
  // the rest of the item is printed.
  CheckpointLocked(lock);
}

void Console::Print(std::string_view item) {
  std::unique_lock lock(mutex_);
  CheckpointLocked(lock);
  page_.FitItem(static_cast<int>(item.size()));
  for (size_t bell; (bell = item.find('\a')) != std::string_view::npos;) {
    page_.PutText(item.substr(0, bell));
    Changed(lock);
    BellLocked(lock);
    item.remove_prefix(bell + 1);
  }
  page_.PutText(item);
  Changed(lock);
}

void Console::PrintNumber(int32_t value) { Print(NumberItem(value)); }

void Console::EndRow() {
  std::unique_lock lock(mutex_);
  CheckpointLocked(lock);
  page_.NewRow();
  Changed(lock);
}

void Console::Blanks(int n) {
  std::unique_lock lock(mutex_);
  CheckpointLocked(lock);
  Require(n >= 0, "negative count of blanks");
  page_.Blanks(n);
  Changed(lock);
}

void Console::ToColumn(int column) {
  std::unique_lock lock(mutex_);
  CheckpointLocked(lock);
  Require(column >= 1 && column <= kColumns, "column out of range");
  page_.ToColumn(column);
  Changed(lock);
}

Bytes Console::ReadKey() {
  {
    std::unique_lock lock(mutex_);
    CheckpointLocked(lock);
    if (!keys_.empty()) {
      Bytes key = std::move(keys_.front());
      keys_.pop_front();
      return key;
    }
  }
  // A converter that polls for keys gives up its time slice between polls.
  std::this_thread::yield();
  return {};
}

// A wake may mean a key, a pause or an abort, so each goes back through the checkpoint before the
// queue is looked at.
Bytes Console::WaitKeyLocked(std::unique_lock<std::mutex>& lock) {
  for (;;) {
    CheckpointLocked(lock);
    if (!keys_.empty()) {
      Bytes key = std::move(keys_.front());
      keys_.pop_front();
      return key;
    }
    waitingForKey_ = true;
    idle_.notify_all();
    wake_.wait(lock, [this] { return !keys_.empty() || paused_ || aborted_; });
    waitingForKey_ = false;
  }
}

Bytes Console::WaitKey() {
  std::unique_lock lock(mutex_);
  return WaitKeyLocked(lock);
}

Bytes Console::LineInput() {
  std::unique_lock lock(mutex_);
  CheckpointLocked(lock);
  Bytes text;
  // Where each stored character was echoed, to erase it on Backspace even
  // after the echo has wrapped or scrolled the page.
  struct Echo {
    int row, column;
    uint64_t scrolls;
  };
  std::vector<Echo> echoes;
  auto store = [&](uint8_t ch) {
    // Column 81 means a full row whose wrap is still due. Wrapping first makes the recorded
    // position the cell the character really lands in.
    if (page_.column > kColumns) page_.NewRow();
    echoes.push_back({page_.row, page_.column, page_.scrolls});
    text += static_cast<char>(ch);
    page_.PutChar(ch);
  };
  page_.cursorShown = true;
  Changed(lock);
  for (;;) {
    const Bytes key = WaitKeyLocked(lock);
    if (key.size() != 1) continue;  // extended keys are not stored
    const auto ch = static_cast<uint8_t>(key[0]);
    if (ch == 13) break;
    if (ch == 8) {
      if (text.empty()) continue;
      const Echo e = echoes.back();
      echoes.pop_back();
      text.pop_back();
      // Each scroll since the echo moved its cell up one row: an echo at row 25 followed by one
      // scroll is erased at row 24.
      const int row = e.row - static_cast<int>(page_.scrolls - e.scrolls);
      if (row >= 1) {
        page_.at(row, e.column) = Cell{' ', page_.fg, page_.bg};
        page_.Locate(row, e.column);
      } else {
        page_.Locate(1, 1);
      }
    } else if (ch == 9) {
      // Stops follow the length of the text, not the screen column, and at least one blank goes
      // in: 1 character grows to 8, 8 grow to 16.
      do {
        if (text.size() >= kLineInputMax) break;
        store(' ');
      } while (text.size() % 8 != 0);
    } else if (ch == 7 || (ch >= 10 && ch <= 12) || (ch >= 28 && ch <= 31)) {
      continue;
    } else if (text.size() < kLineInputMax) {
      store(ch);
    }
    Changed(lock);
  }
  page_.cursorShown = false;
  Changed(lock);
  return text;
}

void Console::EndRun() {
  std::unique_lock lock(mutex_);
  CheckpointLocked(lock);
  page_.BlankRow(kRows);
  page_.Locate(kRows, 1);
  page_.PutText("Press any key to continue");
  // Cleared before Changed can release the lock, so keys typed ahead cannot answer the prompt but
  // one pressed while the listener runs can.
  keys_.clear();
  Changed(lock);
  WaitKeyLocked(lock);
}

bool Console::PushKey(const Bytes& key) {
  {
    std::lock_guard lock(mutex_);
    // Tested before the queue size, so a key ends a pause even when the queue is full.
    if (paused_) {
      paused_ = false;
    } else if (keys_.size() >= kKeyQueueSize) {
      return false;
    } else {
      keys_.push_back(key);
    }
  }
  wake_.notify_all();
  return true;
}

void Console::Pause() {
  {
    std::lock_guard lock(mutex_);
    paused_ = true;
  }
  // A converter in a key wait moves to the pause wait and clears waitingForKey_, so WaitIdle does
  // not take a paused converter for an idle one.
  wake_.notify_all();
}

void Console::Abort() {
  {
    std::lock_guard lock(mutex_);
    aborted_ = true;
  }
  wake_.notify_all();
  idle_.notify_all();
}

Page Console::Snapshot() {
  std::lock_guard lock(mutex_);
  noticePending_ = false;
  return page_;
}

void Console::MarkFinished() {
  {
    std::lock_guard lock(mutex_);
    finished_ = true;
  }
  idle_.notify_all();
  // Cleared without a Snapshot so that a later change can give notice; the listener hears of the
  // end even if an earlier notice is still pending.
  noticePending_ = false;
  if (listener_) listener_();
}

bool Console::Finished() {
  std::lock_guard lock(mutex_);
  return finished_;
}

bool Console::WaitIdle(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // The queue must be empty too: after PushKey, waitingForKey_ stays true until the converter has
  // woken and taken the key.
  return idle_.wait_for(lock, timeout, [this] { return (waitingForKey_ && keys_.empty()) || finished_; });
}

size_t Console::QueuedKeys() {
  std::lock_guard lock(mutex_);
  return keys_.size();
}

}  // namespace dai
