/*
 * Answers the engine's platform calls through the page's JavaScript, except for the data folder,
 * which is a fixed path.
 */
#include "app/web/WebPlatform.hpp"

#include <emscripten.h>

// clang-format off
EM_JS(int, oneline_open_url, (const char* url), { return Module.onelinePage.openUrl(UTF8ToString(url)); });
// Also works where navigator is undefined, giving 0; a reported 0.5 GB gives 512.
EM_JS(int, oneline_device_memory_mb, (), {
  const gb = (typeof navigator !== "undefined" && navigator.deviceMemory) || 0;
  return Math.round(gb * 1024);
});
// clang-format on

namespace oneline {

bool WebPlatform::OpenUrl(const std::string& url) { return oneline_open_url(url.c_str()) != 0; }

int WebPlatform::TotalMemoryMb() { return oneline_device_memory_mb(); }

std::filesystem::path WebPlatform::DefaultDataDirectory() { return "/home/web_user/oneline"; }

}  // namespace oneline
