#include "tests/ui/window_test_kit.h"

#include <fstream>
#include <iterator>
#include <random>

#include "platform/vcl/application.h"

namespace fs = std::filesystem;

TestFolder::TestFolder() : startDir_(fs::current_path()) {
  std::random_device random;
  do {
    dir_ = fs::temp_directory_path() / ("mux-window-" + std::to_string(random()));
  } while (!fs::create_directory(dir_));
  // The choosers start in the current folder and move it: each test gets its own.
  fs::current_path(dir_);
}

TestFolder::~TestFolder() {
  fs::current_path(startDir_);
  std::error_code ignored;
  fs::remove_all(dir_, ignored);
}

std::string TestFolder::Path(const std::string& relative) const {
  return (dir_ / fs::path(relative).make_preferred()).string();
}

std::string TestFolder::MakeFile(const std::string& relative, const std::string& content) const {
  const fs::path path = Path(relative);
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
  return path.string();
}

std::string TestFolder::Read(const std::string& relative) const {
  std::ifstream file(Path(relative), std::ios::binary);
  if (!file)
    return "<missing>";
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void ShownWizardTest::SetUp() {
  form_ = std::make_unique<TfmMain>();
  form_->Show();
  vcl::Application->ProcessMessages();
}

void ShownWizardTest::TearDown() {
  EXPECT_TRUE(chooser_.AllAnswered()) << "a queued chooser answer was never asked for";
  form_.reset();
  vcl::Application->ProcessMessages();
}
