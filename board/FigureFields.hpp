#pragma once
#include <string_view>
#include <variant>

#include "engine/Color.hpp"

namespace game {

// The editor fields of a figure that a level file carries, with a fresh component's defaults. The
// figure component (OneLineLevel) and the level record (LevelFile) both hold them, so a record
// becomes a figure by one copy.
struct FigureFields {
  bool useSpline = false;
  float edgeMidpointOffset = 0.5f;
  float edgeJumpDistance = 1;
  float edgeOffset = 0;
  float cornerRadius = 0;
  float edgeRadius = 0.22f;
  float levelLineWidth = 0.4f;
  float drawLineWidth = 0.5f;
  float cameraSize = 10;
  float cameraSizeComp = 10;
  engine::Gradient levelLineGradient;
  engine::Gradient drawLineGradient;  // replaced at set-up by the catalogue entry's colour
  engine::Gradient completeLineGradient;
  engine::Gradient failLineGradient;
};

// What a level file accepts for a number: any finite value, at least 0, or above 0.
enum class FieldBound { Any, AtLeastZero, AboveZero };

// One figure field as a level file names it. Reading, writing, the list of known members and the
// canonical member order all walk this table.
struct FigureField {
  std::string_view name;
  std::variant<bool FigureFields::*, float FigureFields::*, engine::Gradient FigureFields::*> member;
  FieldBound bound = FieldBound::Any;  // numbers only
};

inline constexpr FigureField kFigureFields[] = {
    {"useSpline", &FigureFields::useSpline},
    {"edgeMidpointOffset", &FigureFields::edgeMidpointOffset, FieldBound::AtLeastZero},
    {"edgeJumpDistance", &FigureFields::edgeJumpDistance, FieldBound::AboveZero},
    {"edgeOffset", &FigureFields::edgeOffset},
    {"cornerRadius", &FigureFields::cornerRadius},
    {"edgeRadius", &FigureFields::edgeRadius, FieldBound::AtLeastZero},
    {"levelLineWidth", &FigureFields::levelLineWidth, FieldBound::AboveZero},
    {"drawLineWidth", &FigureFields::drawLineWidth, FieldBound::AboveZero},
    {"cameraSize", &FigureFields::cameraSize, FieldBound::AboveZero},
    {"cameraSizeComp", &FigureFields::cameraSizeComp, FieldBound::AboveZero},
    {"levelLineGradient", &FigureFields::levelLineGradient},
    {"drawLineGradient", &FigureFields::drawLineGradient},
    {"completeLineGradient", &FigureFields::completeLineGradient},
    {"failLineGradient", &FigureFields::failLineGradient},
};

}  // namespace game
