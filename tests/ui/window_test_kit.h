#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/vcl/file_chooser.h"
#include "platform/vcl/message_box.h"
#include "ui/MainForm.h"

// Stand-ins for the user at a chooser and at a message box. Each answers only what the test
// queued; anything else fails the running test by name at once, so nothing waits.
class ScriptedChooser : public vcl::TFileChooser {
 public:
  // The next run accepts `path`; nothing (std::nullopt) cancels it.
  void Answer(std::optional<std::string> path) { answers_.push_back(std::move(path)); }
  // Runs while the next chooser is open, as if the user acted meanwhile.
  std::function<void()> WhileOpen;

  std::optional<std::string> Run(vcl::TForm&, const vcl::TFileChooserRequest& request) override {
    runs.push_back(request);
    if (WhileOpen)
      std::exchange(WhileOpen, nullptr)();
    if (answers_.empty()) {
      ADD_FAILURE() << "unexpected chooser \"" << request.Title << "\"";
      return std::nullopt;
    }
    std::optional<std::string> answer = std::move(answers_.front());
    answers_.pop_front();
    return answer;
  }

  bool AllAnswered() const { return answers_.empty(); }
  std::vector<vcl::TFileChooserRequest> runs;

 private:
  std::deque<std::optional<std::string>> answers_;
};

class ScriptedMessageBox : public vcl::TMessageBoxRunner {
 public:
  void Expect() { ++expected_; }
  std::function<void()> WhileOpen;

  vcl::TMsgDlgBtn Run(vcl::TForm&, const vcl::TMessageBoxRequest& request) override {
    shown.push_back(request);
    if (WhileOpen)
      std::exchange(WhileOpen, nullptr)();
    if (expected_ == 0)
      ADD_FAILURE() << "unexpected message box \"" << request.Title << "\": " << request.Text;
    else
      --expected_;
    return vcl::TMsgDlgBtn::mbOK;
  }

  std::vector<vcl::TMessageBoxRequest> shown;

 private:
  int expected_ = 0;
};

// The width of `text` in the form's font, measured by the toolkit itself; each backend's
// tests bring their own.
int CaptionWidth(const vcl::TForm& form, const std::string& text);

// Drops files on `form` at (x, y) in its client pixels through the toolkit's own event path,
// as a file manager would, and lets the form handle it before returning. `names` are full
// paths as UTF-8 text; each backend's tests bring their own.
void DropFiles(vcl::TForm& form, int x, int y, const std::vector<std::string>& names);

// A folder of its own for one test, made the current folder while it lives.
class TestFolder {
 public:
  TestFolder();
  ~TestFolder();
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  // The full path of `relative` inside the folder, in the platform's spelling.
  std::string Path(const std::string& relative) const;
  // Makes a file (and its folders) and returns its full path.
  std::string MakeFile(const std::string& relative, const std::string& content = "RIFF") const;
  std::string Read(const std::string& relative) const;

 private:
  std::filesystem::path startDir_;
  std::filesystem::path dir_;
};

// The wizard's window shown, in a folder of its own, with the stand-ins above answering
// for the user; a test that leaves a queued chooser answer unused fails.
class ShownWizardTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  TestFolder folder_;
  ScriptedChooser chooser_;
  ScriptedMessageBox box_;
  vcl::TFileChooserScope chooserScope_{chooser_};
  vcl::TMessageBoxScope boxScope_{box_};
  std::unique_ptr<TfmMain> form_;
};
