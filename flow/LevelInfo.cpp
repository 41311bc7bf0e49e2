#include "flow/LevelInfo.hpp"

#include <limits>
#include <stdexcept>
#include <string>

namespace game {

void from_json(const engine::Json& json, LevelData& data) {
  if (!json.is_object()) throw std::runtime_error("the level order must be an object with \"Levels\"");
  data.Levels.clear();
  auto it = json.find("Levels");
  // An absent or null list means "no order": the authored order stays.
  if (it == json.end() || it->is_null()) return;
  if (!it->is_array()) throw std::runtime_error("\"Levels\" must be an array of integers");
  data.Levels.reserve(it->size());
  for (size_t i = 0; i < it->size(); ++i) {
    const auto& v = (*it)[i];
    if (!v.is_number_integer())
      throw std::runtime_error("\"Levels\"[" + std::to_string(i) + "] is not an integer: " + engine::DumpJson(v));
    // Past INT64_MAX an unsigned number would wrap to a negative one.
    auto n = v.get<int64_t>();
    if ((v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(std::numeric_limits<int32_t>::max())) ||
        n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
      throw std::runtime_error("\"Levels\"[" + std::to_string(i) + "] is out of range: " + engine::DumpJson(v));
    data.Levels.push_back(static_cast<int32_t>(n));
  }
}

void to_json(engine::Json& json, const LevelData& data) { json = engine::Json{{"Levels", data.Levels}}; }

}  // namespace game
