#pragma once

#include <cstdint>

namespace yvo {

// What the fixed-function renderers of both Direct3D drivers agree on, whatever the device: the
// built-in material types they draw, which of them blend, and how a type parameter reads.
struct D3DFixedFunctionTypes {
  enum : int32_t {
    kSolid = 0,
    kSolid2Layer = 1,
    kDetailMap = 9,
    kSphereMap = 10,
    kReflection2Layer = 11,
    kTransAdd = 12,
    kTransAlphaChannel = 13,
    kTransAlphaChannelRef = 14,
    kTransVertexAlpha = 15,
    kTransReflection2Layer = 16,
    kOneTextureBlend = 23,
    kTransAlphaChannelVertexAlpha = 24,
    kTransAlphaChannelVertexAlphaAdd = 25,
  };

  // The types that get a renderer, in registration order.
  static const int32_t kTypes[];
  static const int32_t kTypeCount;

  // The texture matrix of sphere mapping, and the identity that undoes it, row by row.
  static const float kSphereMapMatrix[4][4];
  static const float kIdentityMatrix[4][4];

  static bool isTransparent(int32_t type);
  // The types whose states also depend on the material's type parameter.
  static bool readsParameter(int32_t type);
  // floor(parameter x 255), 127 for 0; kept within the byte the reference is.
  static uint32_t alphaReference(float parameter);

  // The engine's blend factors and modulation packed into the parameter of "onetexture_blend".
  struct Blend {
    uint32_t source = 0;
    uint32_t destination = 0;
    uint32_t modulation = 0;

    // Source colour onto zero is plain drawing.
    bool isOpaque() const { return source == 4 && destination == 0; }
    // Either factor reads alpha (factors 6 to 10).
    bool readsAlpha() const;
  };
  static Blend unpackBlend(float parameter);
};

}  // namespace yvo
