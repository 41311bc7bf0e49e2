/*
 * Folds the state a frame is drawn from into one 64-bit hash. Of walks the app in a fixed order
 * (screen, camera, world drawables, debug lines, UI graphics) and hands each item to a helper, and
 * they all mix into the same running value. Order therefore counts: the same values fed in another
 * order give another digest. A field that starts to affect the picture has to be added to its
 * helper here, or a change to it goes unnoticed.
 */
#include "engine/DrawDigest.hpp"

#include <cstring>

#include "engine/App.hpp"
#include "engine/DebugLines.hpp"
#include "engine/EventSystem.hpp"
#include "engine/Rendering.hpp"
#include "engine/ShapeOutline.hpp"
#include "engine/Transform.hpp"
#include "engine/UI.hpp"

namespace engine {

void DrawDigest::Add(const void* data, size_t bytes) {
  // FNV-1a over eight bytes at a time: the digest is taken every frame over thousands of floats.
  const auto* p = static_cast<const unsigned char*>(data);
  // memcpy reads each word without needing `data` to be aligned. 20 bytes take two passes here and
  // four in the byte loop below.
  for (; bytes >= 8; bytes -= 8, p += 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    h_ = (h_ ^ w) * 0x100000001b3ull;
    // Multiplying carries a difference only towards higher bits; the shift brings the high bits
    // back down so the low ones depend on them too.
    h_ ^= h_ >> 29;
  }
  for (; bytes > 0; --bytes, ++p) h_ = (h_ ^ *p) * 0x100000001b3ull;
}

namespace {

void AddColor(DrawDigest& d, const Color& c) { d.Add(&c, sizeof c); }

void AddGradient(DrawDigest& d, const Gradient& g) {
  // The count marks where the colour keys end and the alpha keys begin, so a different split
  // cannot feed the same bytes.
  d.Add(g.colorKeys().size());
  for (const auto& k : g.colorKeys()) {
    AddColor(d, k.color);
    d.Add(k.time);
  }
  d.Add(g.alphaKeys().size());
  for (const auto& k : g.alphaKeys()) {
    d.Add(k.alpha);
    d.Add(k.time);
  }
}

void AddPlacement(DrawDigest& d, const Transform* t) {
  d.Add(t->position());
  d.Add(t->eulerAngles());
  d.Add(t->lossyScale());
}

void AddLine(DrawDigest& d, const LineRenderer& l) {
  d.Add(l.sortingOrder);
  d.Add(l.startWidth);
  d.Add(l.endWidth);
  d.Add(l.useWorldSpace);
  // The cast picks the overload that hashes the characters; without it the template would take the
  // name object's own bytes.
  d.Add(std::string_view(l.material.name));
  d.Add(l.plain);
  AddGradient(d, l.colorGradient);
  AddColor(d, l.outlineColor);
  d.Add(l.outlineWidth);
  d.Add(l.positions().size());
  if (!l.positions().empty()) d.Add(l.positions().data(), l.positions().size() * sizeof(Vector3));
  // Local points keep their values when the object moves, so their transformed positions are
  // hashed as well.
  if (!l.useWorldSpace) {
    // Local points follow the whole chain of parents, not only the world pose.
    const Transform* t = l.transform();
    for (const Vector3& p : l.positions()) d.Add(t->TransformPoint(p));
  }
}

void AddSprite(DrawDigest& d, const SpriteRenderer& s) {
  d.Add(s.sortingOrder);
  d.Add(std::string_view(s.sprite.name));
  AddColor(d, s.color);
  d.Add(s.size);
  AddPlacement(d, s.transform());
}

void AddParticles(DrawDigest& d, const ParticleSystem& ps) {
  // Of the palette only its emptiness counts; the particles' colours are hashed one by one below.
  d.Add(ps.palette.empty());
  d.Add(ps.particles().size());
  for (const auto& p : ps.particles()) {
    d.Add(p.position);
    d.Add(p.age);
    d.Add(p.lifetime);
    d.Add(p.size);
    d.Add(p.rotation);
    AddColor(d, p.color);
  }
}

void AddShape(DrawDigest& d, const ShapeOutline& s) {
  d.Add(s.edgeWidth);
  AddColor(d, s.color);
  d.Add(s.spline().isOpenEnded);
  for (const Vector3& p : s.BuiltWorldPoints()) d.Add(p);
}

void AddGraphic(DrawDigest& d, const Graphic& g) {
  AddColor(d, g.color);
  // The nearest canvas's order decides whether it is drawn behind the world.
  int canvasOrder = 0;
  // Starts at the graphic's own object and stops at the first Canvas, so an inner canvas wins over
  // an outer one; with none the order stays 0.
  for (const Transform* t = g.transform(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>()) {
      canvasOrder = c->sortingOrder;
      break;
    }
  d.Add(canvasOrder);
  if (const auto* rt = g.gameObject()->GetComponent<RectTransform>()) {
    d.Add(rt->ScreenRect());
    d.Add(rt->ScreenScale());
    d.Add(rt->pivot);
  } else {
    d.Add(-1);
  }
  d.Add(g.transform()->eulerAngles().z);
  if (const auto* image = dynamic_cast<const Image*>(&g)) {
    // 1 and 2 tag an Image and a Text; another kind of graphic gets no tag and counts only with
    // the shared fields above.
    d.Add(1);
    d.Add(std::string_view(image->sprite.name));
    d.Add(image->sprite.pixelSize);
    d.Add(image->type);
    d.Add(image->fillMethod);
    d.Add(image->fillAmount);
    d.Add(image->preserveAspect);
    d.Add(image->cornerRadius);
  } else if (const auto* text = dynamic_cast<const Text*>(&g)) {
    d.Add(2);
    d.Add(std::string_view(text->text));
    d.Add(text->fontSize);
    d.Add(text->bold);
    d.Add(text->alignment);
  }
}

}  // namespace

uint64_t DrawDigest::Of(const App& app) {
  DrawDigest d;
  d.Add(app.screenSize());
  if (const Camera* cam = app.mainCamera()) {
    d.Add(cam->transform()->position());
    d.Add(cam->orthographicSize);
    d.Add(cam->viewScale);
    d.Add(cam->ViewCentre());
    AddColor(d, cam->backgroundColor);
  } else {
    d.Add(-1);
  }
  for (const auto& item : app.registry().Drawables()) {
    d.Add(item.kind);
    switch (item.kind) {
      case SceneRegistry::Kind::Line:
        AddLine(d, *static_cast<const LineRenderer*>(item.component));
        break;
      case SceneRegistry::Kind::Sprite:
        AddSprite(d, *static_cast<const SpriteRenderer*>(item.component));
        break;
      case SceneRegistry::Kind::Particles:
        AddParticles(d, *static_cast<const ParticleSystem*>(item.component));
        break;
      case SceneRegistry::Kind::Shape:
        AddShape(d, *static_cast<const ShapeOutline*>(item.component));
        break;
    }
  }
  // Only ends and colour are hashed per line. `until` and `frame` do not alter the picture, and a
  // line added anew every frame would otherwise look like a change each time.
  d.Add(app.debugLines().lines().size());
  for (const auto& line : app.debugLines().lines()) {
    d.Add(line.from);
    d.Add(line.to);
    AddColor(d, line.color);
  }
  for (const Graphic* g : app.eventSystem().DrawOrder()) AddGraphic(d, *g);
  return d.value();
}

}  // namespace engine
