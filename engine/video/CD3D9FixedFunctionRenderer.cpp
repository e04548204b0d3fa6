/*
 * Creates the Direct3D 9 fixed-function material renderers, one for each entry of the
 * D3DFixedFunctionTypes table, and registers each with the driver under its type. Each renderer
 * keeps the device's states in a D3DFixedFunctionStates object. OnSetMaterial applies them, and
 * OnUnsetMaterial releases them. The two texture matrices are built from the shared float tables
 * the first time they are asked for.
 */
#include "engine/video/CD3D9FixedFunctionRenderer.h"

#include "engine/foundation/RefCounted.h"
#include "engine/video/CMaterial.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/D3DFixedFunctionTypes.h"
#include "engine/video/ID3D9DriverServices.h"
#include "engine/video/IMaterialRendererServices.h"

namespace yvo {

namespace {

using Types = D3DFixedFunctionTypes;

// Copies each element to m[r][c], so the matrix keeps the table's row and column order.
D3DMATRIX makeMatrix(const float (&rows)[4][4]) {
  D3DMATRIX matrix;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) matrix.m[r][c] = rows[r][c];
  return matrix;
}

}  // namespace

const D3DMATRIX& CD3D9FixedFunctionRenderer::sphereMapMatrix() {
  // A function-local static: it is built on the first call, and the returned reference stays valid
  // for the rest of the process.
  static const D3DMATRIX matrix = makeMatrix(Types::kSphereMapMatrix);
  return matrix;
}

const D3DMATRIX& CD3D9FixedFunctionRenderer::identityMatrix() {
  static const D3DMATRIX matrix = makeMatrix(Types::kIdentityMatrix);
  return matrix;
}

void CD3D9FixedFunctionRenderer::registerAll(ID3D9DriverServices* driver) {
  IDirect3DDevice9* device = driver->getD3D9VideoData().device;
  for (int32_t i = 0; i < Types::kTypeCount; ++i) {
    // adopt takes over the reference the constructor starts with. The RefPointer drops it at the
    // end of each pass, so from then on the renderer lives only through a reference
    // addMaterialRenderer keeps.
    RefPointer<CD3D9FixedFunctionRenderer> renderer = RefPointer<CD3D9FixedFunctionRenderer>::adopt(
        new CD3D9FixedFunctionRenderer(device, Types::kTypes[i]));
    driver->getNullDriver()->addMaterialRenderer(Types::kTypes[i], renderer.get(), nullptr);
  }
}

CD3D9FixedFunctionRenderer::CD3D9FixedFunctionRenderer(IDirect3DDevice9* device,
                                                       int32_t materialType)
    : states_(device, materialType, true) {}

bool CD3D9FixedFunctionRenderer::isTransparent() const {
  return Types::isTransparent(states_.materialType());
}

void CD3D9FixedFunctionRenderer::OnSetMaterial(const CMaterial& material,
                                               const CMaterial& lastMaterial,
                                               bool resetAllRenderStates,
                                               IMaterialRendererServices* services) {
  // The driver hands its own current material, which "trans_alphach" changes.
  states_.apply(const_cast<CMaterial&>(material), lastMaterial, resetAllRenderStates);
  // services may be null; the basic render states are then not touched.
  if (services) services->setBasicRenderStates(material, lastMaterial, resetAllRenderStates);
}

}  // namespace yvo
