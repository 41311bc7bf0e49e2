#pragma once

// Splines in one include: the spline component, its positioner and the sprite-shape outline.
#include "engine/ShapeOutline.hpp"
#include "engine/ShapeSpline.hpp"
#include "engine/SplineAnchor.hpp"
#include "engine/SplineCurve.hpp"
