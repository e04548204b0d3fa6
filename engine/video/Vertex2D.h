#pragma once

#include <cstdint>

#include "engine/foundation/Color.h"

namespace yvo {

// Vertex layouts handed to the graphics API as they are. Every type begins with the Vertex2D
// fields, so the colour always follows the position and the first texture coordinates follow
// the colour.
enum VertexType : int32_t {
  kVertexStandard = 0,   // Vertex2D, 24 bytes
  kVertexNormal = 1,     // VertexNormal, 36 bytes
  kVertexTwoCoords = 2,  // VertexTwoCoords, 44 bytes
  kVertexTangents = 3,   // VertexTangents, 60 bytes
};

// The vertex of all 2-D drawing: screen pixels and depth, ARGB colour, texture coordinates.
struct Vertex2D {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  Color color;
  float u = 0.0f;
  float v = 0.0f;
};

struct VertexNormal {
  Vertex2D base;
  float normalX = 0.0f;
  float normalY = 0.0f;
  float normalZ = 0.0f;
};

struct VertexTwoCoords {
  VertexNormal base;
  float u2 = 0.0f;
  float v2 = 0.0f;
};

struct VertexTangents {
  VertexNormal base;
  float tangentX = 0.0f;
  float tangentY = 0.0f;
  float tangentZ = 0.0f;
  float binormalX = 0.0f;
  float binormalY = 0.0f;
  float binormalZ = 0.0f;
};

static_assert(sizeof(Vertex2D) == 24, "Vertex2D is handed to the graphics API as 24 bytes");
static_assert(sizeof(VertexNormal) == 36, "vertex type 1 has a stride of 36 bytes");
static_assert(sizeof(VertexTwoCoords) == 44, "vertex type 2 has a stride of 44 bytes");
static_assert(sizeof(VertexTangents) == 60, "vertex type 3 has a stride of 60 bytes");

// Bytes per vertex of a vertex type, 0 for an unknown type.
inline uint32_t getVertexStride(int32_t vertexType) {
  switch (vertexType) {
    case kVertexStandard:
      return sizeof(Vertex2D);
    case kVertexNormal:
      return sizeof(VertexNormal);
    case kVertexTwoCoords:
      return sizeof(VertexTwoCoords);
    case kVertexTangents:
      return sizeof(VertexTangents);
    default:
      return 0;
  }
}

}  // namespace yvo
