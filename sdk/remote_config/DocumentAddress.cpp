// What an address is, apart from reading it (sdk/remote_config/DocumentFetch.cpp): the part that may
// be logged and the schemes that can be read.
#include <cctype>

#include "sdk/remote_config/DocumentFetch.hpp"

namespace sdk {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

bool IsFetchableAddress(std::string_view url) {
  return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://") || StartsWithNoCase(url, "file://");
}

std::string LoggableAddress(std::string_view url) {
  std::string_view cut = url.substr(0, url.find_first_of("?#"));
  auto scheme = cut.find("://");
  if (scheme == std::string_view::npos) return std::string(cut);
  auto hostStart = scheme + 3;
  auto pathStart = cut.find('/', hostStart);
  std::string_view authority =
      cut.substr(hostStart, pathStart == std::string_view::npos ? cut.npos : pathStart - hostStart);
  // The authority ends at the first slash, so an '@' in the path stays.
  if (auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  std::string out(cut.substr(0, hostStart));
  out += authority;
  if (pathStart != std::string_view::npos) out += cut.substr(pathStart);
  return out;
}

}  // namespace sdk
