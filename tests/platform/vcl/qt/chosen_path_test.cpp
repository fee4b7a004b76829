/*
 * Checks ChosenPathBytes, which turns a path held as a QString into the bytes that name it on
 * disk, or into nothing when the path must be refused. Each test works in a fresh temporary
 * folder: names are built as bytes, put on disk where the case needs them, and decoded by Text
 * into the form in which Qt holds them. Accepted results are compared with those first bytes, so a
 * name that changes on its way through QString fails the test.
 */
#include "platform/vcl/qt/chosen_path.h"

#include <gtest/gtest.h>

#include <QFile>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace vcl {
namespace {

namespace fs = std::filesystem;

class ChosenPath : public testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (fs::temp_directory_path() / "chosen-XXXXXX").string();
    // mkdtemp overwrites the six X of the template in place, so it needs a writable buffer, and
    // the folder's real name is known only after the call.
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    dir_ = templ;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Touch(const std::string& name) {
    const std::string path = dir_ + "/" + name;
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // path is returned.
    std::ofstream(path).put('x');
    return path;
  }
  static QString Text(const std::string& bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes));
  }

  std::string dir_;
};

TEST_F(ChosenPath, AcceptsAnExistingFileAndAFileInAnExistingFolder) {
  const std::string file = Touch("a.wav");
  EXPECT_EQ(ChosenPathBytes(Text(file), TChosenPathMustName::ExistingFile), file);
  EXPECT_EQ(ChosenPathBytes(Text(dir_ + "/new.mux"), TChosenPathMustName::FileInExistingFolder),
            dir_ + "/new.mux");
}

TEST_F(ChosenPath, RefusesWhatDoesNotExist) {
  EXPECT_FALSE(ChosenPathBytes(Text(dir_ + "/missing.wav"), TChosenPathMustName::ExistingFile));
  // The folder exists, but it is not a file.
  EXPECT_FALSE(ChosenPathBytes(Text(dir_), TChosenPathMustName::ExistingFile));
  EXPECT_FALSE(
      ChosenPathBytes(Text(dir_ + "/no/new.mux"), TChosenPathMustName::FileInExistingFolder));
  EXPECT_FALSE(ChosenPathBytes(QString(), TChosenPathMustName::FileInExistingFolder));
}

TEST_F(ChosenPath, AcceptsAt259BytesAndRefusesAt260) {
  // With a folder of 18 bytes, room is 259 - 18 - 1 = 240: 236 letters and ".mux" give 259 bytes
  // in all, and the one letter more in tooLong gives 260.
  const std::size_t room = 259 - dir_.size() - 1;
  const std::string longest = dir_ + "/" + std::string(room - 4, 'a') + ".mux";
  ASSERT_EQ(longest.size(), 259u);
  EXPECT_TRUE(ChosenPathBytes(Text(longest), TChosenPathMustName::FileInExistingFolder));
  const std::string tooLong = dir_ + "/" + std::string(room - 3, 'a') + ".mux";
  EXPECT_FALSE(ChosenPathBytes(Text(tooLong), TChosenPathMustName::FileInExistingFolder));
}

TEST_F(ChosenPath, RefusesLineBreaksInANameEvenWhenTheFileExists) {
  // The last name has its break after the extension, where trimming the text would hide it.
  for (const std::string name : {"a\rb.wav", "a\nb.wav", "ab.wav\r\n"}) {
    const std::string file = Touch(name);
    EXPECT_FALSE(ChosenPathBytes(Text(file), TChosenPathMustName::ExistingFile)) << name;
    EXPECT_FALSE(ChosenPathBytes(Text(file), TChosenPathMustName::FileInExistingFolder)) << name;
  }
}

TEST_F(ChosenPath, RefusesANameWhoseBytesQtCannotCarry) {
  // 0xFF is never valid UTF-8: Qt shows it as a replacement character, whose bytes name
  // another file than the one on disk.
  const std::string file = Touch("\xff.wav");
  EXPECT_FALSE(ChosenPathBytes(Text(file), TChosenPathMustName::ExistingFile));
  EXPECT_FALSE(ChosenPathBytes(Text(file), TChosenPathMustName::FileInExistingFolder));
  // Here the undecodable byte is in the folder's name while the file's own name is plain, so the
  // whole path has to survive the conversion.
  const std::string folder = dir_ + "/\xfe";
  fs::create_directory(folder);
  EXPECT_FALSE(
      ChosenPathBytes(Text(folder + "/new.mux"), TChosenPathMustName::FileInExistingFolder));
}

TEST_F(ChosenPath, KeepsValidNonAsciiNamesByteForByte) {
  const std::string file = Touch("M\xc3\xbcller.wav");
  EXPECT_EQ(ChosenPathBytes(Text(file), TChosenPathMustName::ExistingFile), file);
}

TEST_F(ChosenPath, RefusesTextThatHasNoEncoding) {
  // A lone surrogate cannot be written as bytes at all.
  const QString broken = Text(dir_ + "/") + QChar(0xD800) + QStringLiteral(".mux");
  EXPECT_FALSE(ChosenPathBytes(broken, TChosenPathMustName::FileInExistingFolder));
}

}  // namespace
}  // namespace vcl
