#pragma once

// Splines in one include: the spline component, its positioner and the sprite-shape outline.
#include "engine/ShapeSpline.hpp"
#include "engine/SplineComputer.hpp"
#include "engine/SplinePositioner.hpp"
#include "engine/SpriteShapeController.hpp"
