// The remote configuration document: read from a file address, activated, and every value read as
// text and as a number the way the game reads them, the level order included.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Json.hpp"
#include "engine/Log.hpp"
#include "flow/LevelInfo.hpp"
#include "sdk/remote_config/RemoteValues.hpp"

namespace {
const std::filesystem::path& Document() {
  static const std::filesystem::path file = [] {
    char pattern[] = "/tmp/oneline-fuzz-remote-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (!made) std::abort();
    return std::filesystem::path(made) / "remote.json";
  }();
  return file;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    engine::Debug::SetQuiet(true);
    sdk::RemoteConfigSetup setup;
    setup.url = "file://" + Document().string();
    sdk::RemoteValues::Configure(setup);
    return true;
  }();
  (void)ready;
  engine::Debug::ClearRecord();
  std::ofstream(Document(), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
  sdk::RemoteValues::Fetch(std::chrono::seconds(0));
  sdk::RemoteValues::ActivateFetched();
  for (const char* key : {"levels", "admobcounter", "adtimer", "adlevel", "adtimer2", "lvlprogression"}) {
    sdk::RemoteValues::Text(key);
    sdk::RemoteValues::Integer(key);
  }
  (void)engine::FromJson<game::LevelData>(sdk::RemoteValues::Text("levels"), "remote value \"levels\"");
  return 0;
}
