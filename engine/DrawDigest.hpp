#pragma once
#include <cstdint>
#include <string_view>

namespace engine {

class App;

// A digest of everything a drawing backend reads to make a frame: the screen size, the main
// camera, the world's drawables as the registry lists them, the debug lines and every canvas
// graphic in drawing order with its screen rectangle. Two frames with the same digest draw the
// same picture, so a frame whose digest did not change need not be drawn again.
class DrawDigest {
 public:
  static uint64_t Of(const App& app);

  void Add(const void* data, size_t bytes);
  template <class T>
  void Add(const T& value) {
    Add(&value, sizeof value);
  }
  void Add(std::string_view s) {
    Add(s.size());
    Add(s.data(), s.size());
  }
  uint64_t value() const { return h_; }

 private:
  uint64_t h_ = 0xcbf29ce484222325ull;
};

}  // namespace engine
