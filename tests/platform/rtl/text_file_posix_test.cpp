// Buffering and pipes of text-file output, seen from the reading end.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/rtl/exception.h"
#include "platform/rtl/text_file.h"

namespace rtl {
namespace {

// What the reading end has received so far, waiting briefly for it.
std::string Available(int fd) {
  std::string received;
  pollfd ready{fd, POLLIN, 0};
  while (::poll(&ready, 1, received.empty() ? 200 : 20) > 0 && (ready.revents & POLLIN)) {
    char chunk[512];
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n <= 0)
      break;
    received.append(chunk, static_cast<std::size_t>(n));
  }
  return received;
}

class FifoFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("mux-fifo-" + std::to_string(::getpid()));
    std::filesystem::create_directory(folder_);
    path_ = (folder_ / "list.mux").string();
    ASSERT_EQ(::mkfifo(path_.c_str(), 0600), 0);
    reader_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader_, 0);
  }
  void TearDown() override {
    if (reader_ >= 0)
      ::close(reader_);
    std::filesystem::remove_all(folder_);
  }

  std::filesystem::path folder_;
  std::string path_;
  int reader_ = -1;
};

TEST_F(FifoFixture, APipeGetsTheBufferOnlyWhenItIsFull) {
  TTextFile file(path_);
  file.Rewrite();
  file.CheckIO();
  file.WriteLn(std::string(100, 'a'));
  EXPECT_EQ(Available(reader_), "");  // 102 bytes wait in the buffer
  file.WriteLn(std::string(100, 'b'));
  EXPECT_EQ(Available(reader_), std::string(100, 'a') + "\r\n" + std::string(26, 'b'));
  file.Close();
  file.CheckIO();
  EXPECT_EQ(Available(reader_), std::string(74, 'b') + "\r\n");
}

TEST_F(FifoFixture, AReaderThatLeavesGivesBrokenPipeNotASignal) {
  TTextFile file(path_);
  file.Rewrite();
  file.CheckIO();
  ::close(reader_);
  reader_ = -1;
  file.WriteLn(std::string(200, 'x'));  // fills the buffer, so the write reaches the pipe
  try {
    file.CheckIO();
    ADD_FAILURE() << "no failure raised";
  } catch (const EInOutError& error) {
    EXPECT_EQ(error.ErrorCode(), 109);
    EXPECT_EQ(error.Message(), "E/A-Fehler 109");
  }
}

TEST(TextFileDevice, ACharacterDeviceGetsEveryLineAtOnce) {
  const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(::grantpt(terminal), 0);
  ASSERT_EQ(::unlockpt(terminal), 0);
  termios raw{};
  ASSERT_EQ(::tcgetattr(terminal, &raw), 0);
  ::cfmakeraw(&raw);  // no line-ending translation
  ASSERT_EQ(::tcsetattr(terminal, TCSANOW, &raw), 0);

  TTextFile file(::ptsname(terminal));
  file.Rewrite();
  file.CheckIO();
  file.WriteLn("/audio/L.wav");
  EXPECT_EQ(Available(terminal), "/audio/L.wav\r\n");
  file.WriteLn("/audio/C.wav");
  EXPECT_EQ(Available(terminal), "/audio/C.wav\r\n");
  file.Close();
  file.CheckIO();
  ::close(terminal);
}

}  // namespace
}  // namespace rtl
