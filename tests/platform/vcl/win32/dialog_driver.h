#pragma once

#include <windows.h>

#include <functional>
#include <string>

// Acts on the next dialog window (class "#32770": a common dialog, a message box) that
// this thread shows, from a timer that runs inside the dialog's own modal loop. A dialog
// still open a few seconds after the action is cancelled and fails the running test by
// name, so no test waits for ever.
class DialogDriver {
 public:
  explicit DialogDriver(std::function<void(HWND dialog)> act);
  ~DialogDriver();
  DialogDriver(const DialogDriver&) = delete;
  DialogDriver& operator=(const DialogDriver&) = delete;

  bool Acted() const { return acted_; }
  // The title of the dialog that was acted on.
  const std::wstring& Title() const { return title_; }

  // Puts `name` in a file dialog's name box and presses its OK button.
  static void TypeNameAndAccept(HWND dialog, const std::wstring& name);
  static void Cancel(HWND dialog);

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
  void OnTick();

  std::function<void(HWND)> act_;
  UINT_PTR timer_ = 0;
  bool acted_ = false;
  DWORD actedAt_ = 0;
  std::wstring title_;
};

// True under Wine, whose dialogs differ from Windows' in a few documented ways.
bool RunningUnderWine();
