#pragma once
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "board/LevelFile.hpp"
#include "engine/Expected.hpp"
#include "engine/Math.hpp"

// Makes one-stroke figures by generate-and-test: a connected piece of a jittered square or triangular
// lattice (often mirror-symmetric), its odd corners paired off by toggling lattice paths, scaled to fill
// the play area, on some grades with curved spline edges; kept only when it passes every level check.
class FigureGenerator {
 public:
  // One generator per figure: the figure depends on (seed, index) only.
  FigureGenerator(std::uint32_t seed, std::uint32_t index);

  // `difficulty` from 0 to 1 sets the size, the number of odd corners and how often edges curve.
  engine::Expected<game::LevelFile> Generate(float difficulty, const std::string& name);

 private:
  struct Lattice {
    std::vector<engine::Vector2> sites;
    std::vector<std::array<int, 2>> edges;
    std::vector<int> mirrorSite;  // the site's mirror image across x = 0
    std::vector<int> mirrorEdge;
  };
  struct Plan;

  Lattice MakeLattice(bool triangular);
  bool TryOnce(float difficulty, game::LevelFile& level);
  void Curve(game::LevelFile& level, const Plan& plan, float difficulty);

  float Uniform();
  float Uniform(float low, float high);
  int Index(int n);
  bool Chance(float p);

  std::mt19937 rng_;
};
