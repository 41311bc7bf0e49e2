/*
 * Holds two implementations of the file services, one for POSIX and one on the standard library,
 * to a single contract by running shared test bodies against both. A parameter carries a name and
 * a factory; a test makes its own services and temporary folder, acts through the services and
 * then looks at the disk directly. Expected failures come back as values whose error text is
 * compared in part. One test goes further and installs the services for the engine, so that the
 * preference store and the directory lock run on them.
 */
#include "engine/FileSystemServices.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "app/platform/PosixFileSystem.hpp"
#include "engine/DataDirectoryLock.hpp"
#include "engine/FileIo.hpp"
#include "engine/Log.hpp"
#include "engine/Prefs.hpp"
#include "engine/StandardFileSystem.hpp"
#include "tests/support/TempDir.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Mode 0600: nothing for the group or for others.
constexpr auto kOwnerReadWrite = fs::perms::owner_read | fs::perms::owner_write;

// Reads with a plain stream, so what was written is checked independently of ReadRegularFile. A
// file that cannot be opened gives an empty string.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// symlink_status does not follow a link, so the bits are those of the path itself. Masking with
// perms::all keeps the nine permission bits and drops the set-ID and sticky ones.
fs::perms Mode(const fs::path& path) { return fs::symlink_status(path).permissions() & fs::perms::all; }

// Holds a factory rather than an object, because parameters are shared between tests while a test
// needs services of its own.
struct Implementation {
  const char* name;
  std::function<std::unique_ptr<FileSystemServices>()> make;
};

// The same contract from the desktop's services and from the standard library's fallback.
class FileSystemContract : public ::testing::TestWithParam<Implementation> {
 protected:
  void SetUp() override { files = GetParam().make(); }
  // Runs even when an ASSERT has ended the body early, so the store is let go before files and dir
  // are destroyed.
  void TearDown() override {
    Prefs::Use(nullptr);
    Debug::SetQuiet(false);
  }
  std::unique_ptr<FileSystemServices> files;
  testsupport::TempDir dir{"files"};
};

// The last argument names the runs, so a failure shows Posix or Standard instead of an index.
INSTANTIATE_TEST_SUITE_P(
    Both, FileSystemContract,
    ::testing::Values(
        Implementation{"Posix",
                       [] { return std::unique_ptr<FileSystemServices>(new oneline::platform::PosixFileSystem); }},
        Implementation{"Standard", [] { return std::unique_ptr<FileSystemServices>(new StandardFileSystem); }}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReadCase {
  const char* name;
  // Called inside the test with its temporary folder; sets up the disk and returns the path to
  // read.
  std::function<fs::path(const fs::path& folder)> prepare;
  // In bytes, and inclusive: 8 bytes pass a limit of 8 and 9 do not.
  std::size_t limit;
  const char* expected;  // the content, or a part of the error
  bool ok;
};

class ReadContract : public ::testing::TestWithParam<std::tuple<Implementation, ReadCase>> {
 protected:
  testsupport::TempDir dir{"files"};
};

fs::path Written(const fs::path& file, const std::string& bytes) {
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the path is handed back for reading.
  std::ofstream(file, std::ios::binary) << bytes;
  return file;
}

// Whole passes its length of 9 because the text holds a NUL that would otherwise end it. The
// expected text has no length of its own and stops at the five characters before the NUL.
const ReadCase kReadCases[] = {
    {"Whole", [](const fs::path& d) { return Written(d / "a.json", std::string("{\"a\":\0 1}", 9)); }, 64,
     "{\"a\":", true},
    {"AtTheLimit", [](const fs::path& d) { return Written(d / "a.json", "12345678"); }, 8, "12345678", true},
    {"Empty", [](const fs::path& d) { return Written(d / "a.json", ""); }, 8, "", true},
    {"OverTheLimit", [](const fs::path& d) { return Written(d / "a.json", "123456789"); }, 8,
     "9 bytes is more than the limit of 8 bytes", false},
    {"Folder",
     [](const fs::path& d) {
       fs::create_directory(d / "folder");
       return d / "folder";
     },
     64, "folder: not a regular file", false},
    {"Missing", [](const fs::path& d) { return d / "missing.json"; }, 64, "missing.json: cannot be read", false},
};

TEST_P(ReadContract, ReadsRegularFilesWithinTheLimitOnly) {
  const auto& [implementation, c] = GetParam();
  auto files = implementation.make();
  auto read = files->ReadRegularFile(c.prepare(dir.path), c.limit);
  // Asserted, because the branches below use either the content or the error, and only one of them
  // is there.
  ASSERT_EQ(read.ok(), c.ok) << (read ? *read : read.error());
  if (c.ok) {
    // Compares only as many bytes as the expected text has; for Whole these are the first five.
    EXPECT_EQ(read->substr(0, std::string_view(c.expected).size()), c.expected);
  } else {
    EXPECT_NE(read.error().find(c.expected), std::string::npos) << read.error();
  }
}

// Two implementations and six cases combine into twelve tests, with names such as
// Posix_AtTheLimit.
INSTANTIATE_TEST_SUITE_P(
    Both, ReadContract,
    ::testing::Combine(
        ::testing::Values(
            Implementation{"Posix",
                           [] { return std::unique_ptr<FileSystemServices>(new oneline::platform::PosixFileSystem); }},
            Implementation{"Standard", [] { return std::unique_ptr<FileSystemServices>(new StandardFileSystem); }}),
        ::testing::ValuesIn(kReadCases)),
    [](const auto& info) { return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name; });

TEST_P(FileSystemContract, WritesReplaceTheFileWholeAndPrivatelyLeavingNothingBehind) {
  fs::path file = dir.path / "settings.json";
  ASSERT_TRUE(files->WriteFileAtomically(file, "first, and longer"));
  // Shorter than the first text, so writing over the old bytes without replacing the file would
  // leave a tail behind.
  ASSERT_TRUE(files->WriteFileAtomically(file, "second"));
  EXPECT_EQ(ReadBytes(file), "second");
  EXPECT_EQ(Mode(file), kOwnerReadWrite);
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path)) ++entries;
  EXPECT_EQ(entries, 1) << "no temporary file is left";

  // The parent folder does not exist, and a write is expected to fail rather than create it.
  auto failed = files->WriteFileAtomically(dir.path / "missing" / "settings.json", "x");
  ASSERT_FALSE(failed);
  EXPECT_NE(failed.error().find("settings.json: cannot be written"), std::string::npos) << failed.error();
}

TEST_P(FileSystemContract, AppendsGoToTheEndOfAPrivateFile) {
  fs::path file = dir.path / "events.jsonl";
  {
    // The block closes the first log, so the second open meets an existing file and has to add to
    // it, not truncate it.
    auto log = files->OpenForAppend(file);
    ASSERT_TRUE(log) << log.error();
    EXPECT_TRUE((*log)->Append("one\n"));
  }
  auto log = files->OpenForAppend(file);
  ASSERT_TRUE(log) << log.error();
  EXPECT_TRUE((*log)->Append("two\n"));
  // Read while the log is still open: an append must have reached the file when it returns, not
  // wait in a buffer for the close.
  EXPECT_EQ(ReadBytes(file), "one\ntwo\n");
  EXPECT_EQ(Mode(file), kOwnerReadWrite);

  auto refused = files->OpenForAppend(dir.path / "missing" / "events.jsonl");
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().find("events.jsonl"), std::string::npos) << refused.error();
}

// events.jsonl and the log: never appended through a link, never waited on as a FIFO.
TEST_P(FileSystemContract, AppendsRefuseWhatIsNotARegularFile) {
  Written(dir.path / "target.txt", "kept");
  fs::create_symlink(dir.path / "target.txt", dir.path / "linked.jsonl");
  // Nothing exists at the other end. Opening through this link with creation allowed would make
  // nowhere.txt, which the last check rules out.
  fs::create_symlink(dir.path / "nowhere.txt", dir.path / "dangling.jsonl");
  // Opening a FIFO for writing normally waits for a reader, so an implementation that did so would
  // hang here rather than fail.
  ASSERT_EQ(::mkfifo((dir.path / "fifo.jsonl").c_str(), 0600), 0);
  fs::create_directory(dir.path / "folder.jsonl");
  for (const char* name : {"linked.jsonl", "dangling.jsonl", "fifo.jsonl", "folder.jsonl"}) {
    auto opened = files->OpenForAppend(dir.path / name);
    ASSERT_FALSE(opened) << name;
    EXPECT_NE(opened.error().find(name), std::string::npos) << opened.error();
  }
  EXPECT_EQ(ReadBytes(dir.path / "target.txt"), "kept");
  EXPECT_FALSE(fs::exists(dir.path / "nowhere.txt"));
}

TEST_P(FileSystemContract, FoldersAreCreatedForTheOwnerOnly) {
  fs::path deep = dir.path / "share" / "oneline";
  ASSERT_TRUE(files->CreatePrivateDirectory(deep));
  // The folder in between was missing too, and must be as private as the last one.
  EXPECT_EQ(Mode(dir.path / "share"), fs::perms::owner_all);
  EXPECT_EQ(Mode(deep), fs::perms::owner_all);
  EXPECT_TRUE(files->CreatePrivateDirectory(deep)) << "an existing folder is fine";

  // A regular file in the place of a parent, so no folder can be made beneath it.
  Written(dir.path / "plain", "x");
  auto blocked = files->CreatePrivateDirectory(dir.path / "plain" / "oneline");
  ASSERT_FALSE(blocked);
  EXPECT_NE(blocked.error().find("cannot create the folder"), std::string::npos) << blocked.error();
}

TEST_P(FileSystemContract, PrivateFilesAreNeverCreatedThroughALink) {
  fs::path file = dir.path / "prefs.sqlite3";
  ASSERT_TRUE(files->CreatePrivateFile(file));
  EXPECT_EQ(Mode(file), kOwnerReadWrite);
  EXPECT_EQ(ReadBytes(file), "");

  fs::path planted = dir.path / "planted.sqlite3";
  // The target does not exist, so its absence afterwards shows that the link was not followed.
  fs::create_symlink(dir.path / "elsewhere", planted);
  EXPECT_FALSE(files->CreatePrivateFile(planted));
  EXPECT_FALSE(fs::exists(dir.path / "elsewhere"));
}

TEST_P(FileSystemContract, ALockIsHeldByOneOwnerUntilItIsLetGo) {
  fs::path file = dir.path / "oneline.lock";
  auto first = files->LockExclusively(file);
  ASSERT_TRUE(first.lock) << first.error;
  EXPECT_EQ(Mode(file), kOwnerReadWrite);
  // Asked from the same process while first is held, so the lock has to work between two owners in
  // one process. POSIX record locks taken with fcntl belong to the process and would not conflict
  // here.
  auto second = files->LockExclusively(file);
  EXPECT_FALSE(second.lock);
  EXPECT_TRUE(second.heldElsewhere);
  first.lock.reset();
  EXPECT_TRUE(files->LockExclusively(file).lock) << "letting go frees it";

  fs::path planted = dir.path / "planted.lock";
  fs::create_symlink(dir.path / "elsewhere", planted);
  auto linked = files->LockExclusively(planted);
  EXPECT_FALSE(linked.lock);
  // heldElsewhere tells a lock that somebody has from one that could not be opened; in the second
  // case the reason is in error.
  EXPECT_FALSE(linked.heldElsewhere);
  EXPECT_NE(linked.error.find("planted.lock: cannot open the lock file"), std::string::npos) << linked.error;
}

// The engine's own users run on whichever services are installed: the data directory with its store.
TEST_P(FileSystemContract, ThePreferenceStoreRunsOnTheInstalledServices) {
  // Destroyed at the end of the body, before TearDown and while files is still alive.
  ScopedFileSystem installed(*files);
  ASSERT_EQ(&FileSystemServices::Current(), files.get());
  Debug::SetQuiet(true);
  fs::path data = dir.path / "share" / "oneline";
  ASSERT_TRUE(Prefs::OpenInDirectory(data));
  Prefs::SetInt("OneLineLevel", 7);
  // The open store holds the lock of its directory, so a second claim is refused even from this
  // process.
  auto again = DataDirectoryLock::Acquire(data);
  ASSERT_FALSE(again);
  EXPECT_NE(again.error().find("in use by another copy"), std::string::npos) << again.error();
  // Letting go of the store must release the lock as well, or opening the directory again would be
  // refused. The 7 read afterwards then has to come from the disk.
  Prefs::Use(nullptr);
  ASSERT_TRUE(Prefs::OpenInDirectory(data));
  EXPECT_EQ(Prefs::GetInt("OneLineLevel"), 7);
  Prefs::Use(nullptr);
  EXPECT_EQ(Mode(data), fs::perms::owner_all);
  EXPECT_EQ(Mode(data / Prefs::kFileName), kOwnerReadWrite);
  EXPECT_EQ(Mode(data / DataDirectoryLock::kFileName), kOwnerReadWrite);
}

TEST(FileSystemServicesTest, ScopedServicesPutThePreviousOnesBack) {
  // Taken first, so the test holds whatever was installed when it began.
  FileSystemServices* before = FileSystemServices::installed();
  StandardFileSystem standard;
  {
    ScopedFileSystem scope(standard);
    EXPECT_EQ(FileSystemServices::installed(), &standard);
    EXPECT_EQ(&FileSystemServices::Current(), &standard);
  }
  EXPECT_EQ(FileSystemServices::installed(), before);
}

}  // namespace
}  // namespace engine
