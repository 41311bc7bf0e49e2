#pragma once
#include <optional>
#include <string>
#include <vector>

namespace oneline::browser_storage {

// The page's localStorage, shared by the preference store and the text store.
// False when the page has no localStorage to read (private mode, storage disabled). A full one is
// available: what it holds is read, and the player is told once that progress is not being saved.
bool Available();
std::optional<std::string> Get(const std::string& item);
// False when the browser refused the write (quota, storage disabled); the value is then kept for
// this visit (Get reads it back) and the player is told once that progress is not being saved.
bool Set(const std::string& item, const std::string& value);
void Remove(const std::string& item);
// Every item name under the prefix, with the prefix taken off.
std::vector<std::string> KeysUnder(const std::string& prefix);

}  // namespace oneline::browser_storage
