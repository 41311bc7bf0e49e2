#pragma once
#include <map>
#include <vector>

#include "engine/Input.hpp"

namespace engine {

// Turns pointer events (the mouse as finger 0, touch-screen fingers as their own ids) into the
// touches of one frame: began when it went down, moved when it moved, stationary when still,
// ended when it went up. A press and release inside one frame still shows both phases.
class PointerMapper {
 public:
  struct Event {
    enum class Type { Down, Move, Up, Cancel } type;
    int id;
    engine::Vector2 position;  // engine screen pixels, origin lower left
  };
  void Feed(const Event& e);
  std::vector<engine::Touch> NextFrame();
  bool anyDown() const { return !pointers_.empty(); }
  // Down and not yet let go.
  bool down(int id) const {
    auto it = pointers_.find(id);
    return it != pointers_.end() && !it->second.ended;
  }

 private:
  struct Pointer {
    engine::Vector2 position, reported;
    bool began = false, moved = false, ended = false, cancelled = false, reportedBegan = false;
  };
  std::map<int, Pointer> pointers_;
};

}  // namespace engine
