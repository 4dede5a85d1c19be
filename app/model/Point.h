#pragma once
// Plan point: a segment's tool name, world X and world Z (the plan's second
// axis) and the segment's group number.

#include <string>

struct Point {
  std::string name;
  float x = 0.0f;
  float y = 0.0f;
  int groupID = 0;

  Point() = default;
  Point(std::string name_, float x_, float y_, int id) : name(std::move(name_)), x(x_), y(y_), groupID(id) {}
  bool operator==(const Point&) const = default;
};
