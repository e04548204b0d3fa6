/*
 * Provides the Direct3D 8 fixed-function materials. registerAll makes one renderer for each type
 * in the shared type table and registers it under that same type number. Each renderer keeps a
 * states object for its device and type: OnSetMaterial applies those states and then the driver's
 * basic states, and transparency is read from the type table.
 */
#include "engine/video/CD3D8FixedFunctionRenderer.h"

#include "engine/foundation/RefCounted.h"
#include "engine/video/CMaterial.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/D3DFixedFunctionTypes.h"
#include "engine/video/ID3D8DriverServices.h"
#include "engine/video/IMaterialRendererServices.h"

namespace yvo {

using Types = D3DFixedFunctionTypes;

void CD3D8FixedFunctionRenderer::registerAll(ID3D8DriverServices* driver) {
  IDirect3DDevice8* device = driver->getD3D8VideoData().device;
  for (int32_t i = 0; i < Types::kTypeCount; ++i) {
    // adopt takes the reference new gave; the renderer outlives the loop only through whatever
    // reference addMaterialRenderer keeps.
    RefPointer<CD3D8FixedFunctionRenderer> renderer = RefPointer<CD3D8FixedFunctionRenderer>::adopt(
        new CD3D8FixedFunctionRenderer(device, Types::kTypes[i]));
    driver->getNullDriver()->addMaterialRenderer(Types::kTypes[i], renderer.get(), nullptr);
  }
}

CD3D8FixedFunctionRenderer::CD3D8FixedFunctionRenderer(IDirect3DDevice8* device,
                                                       int32_t materialType)
    : states_(device, materialType, false) {}

bool CD3D8FixedFunctionRenderer::isTransparent() const {
  // Transparency depends only on the material type, not on the material passed in.
  return Types::isTransparent(states_.materialType());
}

void CD3D8FixedFunctionRenderer::OnSetMaterial(const CMaterial& material,
                                               const CMaterial& lastMaterial,
                                               bool resetAllRenderStates,
                                               IMaterialRendererServices* services) {
  // The driver hands its own current material, which "trans_alphach" changes.
  states_.apply(const_cast<CMaterial&>(material), lastMaterial, resetAllRenderStates);
  // The basic states are set after the type's own states.
  if (services) services->setBasicRenderStates(material, lastMaterial, resetAllRenderStates);
}

}  // namespace yvo
