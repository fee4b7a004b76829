#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// Acts on the next dialog windows (class "#32770": a common dialog, a message box) that
// this thread shows, one step for each in turn, from a timer that runs inside the
// dialog's own modal loop. A dialog still open a few seconds after its step is cancelled
// and fails the running test by name, so no test waits for ever.
class DialogDriver {
 public:
  using Step = std::function<void(HWND dialog)>;
  explicit DialogDriver(Step act) : DialogDriver(std::vector<Step>{std::move(act)}) {}
  explicit DialogDriver(std::vector<Step> steps);
  ~DialogDriver();
  DialogDriver(const DialogDriver&) = delete;
  DialogDriver& operator=(const DialogDriver&) = delete;

  // Every step has had its dialog.
  bool Acted() const { return next_ == steps_.size(); }
  // The title of the first dialog that was acted on, then of each in turn.
  const std::wstring& Title() const { return titles_.front(); }
  const std::vector<std::wstring>& Titles() const { return titles_; }

  // Puts `name` in a file dialog's name box and presses its OK button.
  static void TypeNameAndAccept(HWND dialog, const std::wstring& name);
  static void Cancel(HWND dialog);

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
  void OnTick();

  std::vector<Step> steps_;
  std::size_t next_ = 0;
  UINT_PTR timer_ = 0;
  HWND last_ = nullptr;
  DWORD actedAt_ = 0;
  std::vector<std::wstring> titles_{L""};
};

// True under Wine, whose dialogs differ from Windows' in a few documented ways.
bool RunningUnderWine();
