/*
 * Holds the state shared by recording devices of both Direct3D versions, for any interface and
 * type set. Each setter first records its call and arguments in the log. Arguments the code checks
 * itself are refused with D3DERR_INVALIDCALL before any scripted result is taken; otherwise the
 * scripted result for that call's name is taken, and the state changes only when that result
 * succeeds. Readers return the stored state, or zero or empty when nothing was stored. A derived
 * device supplies vertexFormat, records SetRenderState itself before calling storeRenderState, and
 * calls forgetKeptStates on a reset.
 */
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/direct3d/D3D9Object.h"
#include "platform/direct3d/D3D9Rules.h"
#include "platform/direct3d/D3DCommonTypes.h"
#include "tests/support/direct3d/D3DRecording.h"
#include "tests/support/direct3d/RecordingDraw.h"

namespace yvo {

// What a recording device of either version keeps alike (render and stage states, textures,
// transforms, view port, material, lights, clip planes, the scene bracket and the draws), the
// calls that set them or present, recorded into the device's log, and their readers.
template <typename Interface, typename Texture, typename Viewport, typename Material,
          typename Light, uint32_t kClipPlaneCount>
class RecordingDeviceStates : public D3D9Object<Interface> {
 public:
  static constexpr uint32_t kStages = 8;
  static constexpr uint32_t kClipPlanes = kClipPlaneCount;

  // State as the calls left it; a state never written reads as not set.
  bool hasRenderState(D3DRENDERSTATETYPE state) const { return m_renderStates.count(state) != 0; }
  // Returns 0 for a state never written, so only hasRenderState tells an unset state from one
  // stored as 0.
  uint32_t renderState(D3DRENDERSTATETYPE state) const {
    auto it = m_renderStates.find(state);
    return it == m_renderStates.end() ? 0 : it->second;
  }
  bool hasStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type) const {
    // A stage at or past kStages reads as not set instead of indexing past the array.
    return stage < kStages && m_stageStates[stage].count(type) != 0;
  }
  uint32_t stageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type) const {
    if (!hasStageState(stage, type)) return 0;
    // at cannot throw here, because hasStageState has already found the key.
    return m_stageStates[stage].at(type);
  }
  bool hasTransform(D3DTRANSFORMSTATETYPE state) const { return m_transforms.count(state) != 0; }
  D3DMATRIX transform(D3DTRANSFORMSTATETYPE state) const {
    auto it = m_transforms.find(state);
    // An unset transform reads as a default-constructed D3DMATRIX, so use hasTransform to tell it
    // from a stored one.
    return it == m_transforms.end() ? D3DMATRIX() : it->second;
  }
  const Viewport& viewport() const { return m_viewport; }
  const Material& material() const { return m_material; }
  const std::map<uint32_t, Light>& lights() const { return m_lights; }
  bool lightEnabled(uint32_t index) const {
    auto it = m_lightEnabled.find(index);
    // An index never enabled reads as false, just like one explicitly disabled.
    return it != m_lightEnabled.end() && it->second;
  }
  std::array<float, 4> clipPlane(uint32_t index) const {
    // An index out of range gives an all-zero plane instead of failing.
    return index < kClipPlanes ? m_clipPlanes[index] : std::array<float, 4>{};
  }
  // Returns the held pointer without AddRef, so the caller borrows it only while the slot keeps
  // it.
  Texture* texture(uint32_t stage) const { return stage < kStages ? m_textures[stage] : nullptr; }
  bool inScene() const { return m_inScene; }
  const std::vector<D3D9Draw>& draws() const { return m_draws; }

  HRESULT TestCooperativeLevel() override {
    m_log.record(d3dCall("TestCooperativeLevel"));
    // The result comes entirely from the script; no device state is checked or changed.
    return m_log.take("TestCooperativeLevel");
  }
  HRESULT Present(const RECT* source, const RECT* destination, HWND windowOverride,
                  const void* dirtyRegion) override {
    D3D9Call call = d3dCall("Present", windowOverride);
    if (source) {
      // The source rectangle is logged as four doubles after the window, so RECT{0, 0, 640, 480}
      // adds 0, 0, 640, 480.
      call.args.insert(call.args.end(), {double(source->left), double(source->top),
                                         double(source->right), double(source->bottom)});
    }
    m_log.record(call);
    // Destination, dirty region and presenting inside a scene are refused before the scripted
    // Present result is taken, so that result is left for a later call.
    if (destination || dirtyRegion || m_inScene) return D3DERR_INVALIDCALL;
    return m_log.take("Present");
  }
  HRESULT BeginScene() override {
    m_log.record(d3dCall("BeginScene"));
    // A nested BeginScene is refused without taking a scripted result.
    if (m_inScene) return D3DERR_INVALIDCALL;
    HRESULT result = m_log.take("BeginScene");
    if (FAILED(result)) return result;
    // The flag is set only after the scripted result succeeds, so a scripted failure leaves the
    // device outside a scene; EndScene mirrors this.
    m_inScene = true;
    return D3D_OK;
  }
  HRESULT EndScene() override {
    m_log.record(d3dCall("EndScene"));
    if (!m_inScene) return D3DERR_INVALIDCALL;
    HRESULT result = m_log.take("EndScene");
    if (FAILED(result)) return result;
    m_inScene = false;
    return D3D_OK;
  }
  HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override {
    m_log.record(d3dCall("SetTransform", state));
    // A null matrix is still logged, because the call is recorded before the check.
    if (!matrix) return D3DERR_INVALIDCALL;
    HRESULT result = m_log.take("SetTransform");
    if (FAILED(result)) return result;
    m_transforms[state] = *matrix;
    return D3D_OK;
  }
  HRESULT SetViewport(const Viewport* viewport) override {
    if (!viewport) {
      // Logged without arguments, since there is no viewport to read them from.
      m_log.record(d3dCall("SetViewport"));
      return D3DERR_INVALIDCALL;
    }
    // Logged as X, Y, Width, Height, MinZ, MaxZ, in that order.
    m_log.record(d3dCall("SetViewport", viewport->X, viewport->Y, viewport->Width, viewport->Height,
                         viewport->MinZ, viewport->MaxZ));
    HRESULT result = m_log.take("SetViewport");
    if (FAILED(result)) return result;
    m_viewport = *viewport;
    return D3D_OK;
  }
  HRESULT SetMaterial(const Material* material) override {
    m_log.record(d3dCall("SetMaterial"));
    if (!material) return D3DERR_INVALIDCALL;
    HRESULT result = m_log.take("SetMaterial");
    if (FAILED(result)) return result;
    m_material = *material;
    return D3D_OK;
  }
  HRESULT SetLight(uint32_t index, const Light* light) override {
    // A null light is logged with type 0.
    m_log.record(d3dCall("SetLight", index, light ? uint32_t(light->Type) : 0u));
    // Only types from D3DLIGHT_POINT through D3DLIGHT_DIRECTIONAL pass; any other is refused
    // before the scripted result is taken.
    if (!light || light->Type < D3DLIGHT_POINT || light->Type > D3DLIGHT_DIRECTIONAL) {
      return D3DERR_INVALIDCALL;
    }
    HRESULT result = m_log.take("SetLight");
    if (FAILED(result)) return result;
    // A second SetLight on the same index overwrites the first.
    m_lights[index] = *light;
    return D3D_OK;
  }
  HRESULT LightEnable(uint32_t index, bool enable) override {
    m_log.record(d3dCall("LightEnable", index, enable));
    // There is no argument check: any index is stored, even one that never got a light.
    HRESULT result = m_log.take("LightEnable");
    if (FAILED(result)) return result;
    m_lightEnabled[index] = enable;
    return D3D_OK;
  }
  HRESULT SetClipPlane(uint32_t index, const float* plane) override {
    if (!plane || index >= kClipPlanes) {
      // Only the index is logged, because the plane cannot be read or stored.
      m_log.record(d3dCall("SetClipPlane", index));
      return D3DERR_INVALIDCALL;
    }
    m_log.record(d3dCall("SetClipPlane", index, plane[0], plane[1], plane[2], plane[3]));
    HRESULT result = m_log.take("SetClipPlane");
    if (FAILED(result)) return result;
    // Copies exactly four floats into the slot.
    std::copy(plane, plane + 4, m_clipPlanes[index].begin());
    return D3D_OK;
  }
  HRESULT SetTexture(uint32_t stage, Texture* texture) override {
    // Only whether a texture was given is logged, not its address.
    m_log.record(d3dCall("SetTexture", stage, texture != nullptr));
    if (stage >= kStages) return D3DERR_INVALIDCALL;
    HRESULT result = m_log.take("SetTexture");
    if (FAILED(result)) return result;
    // Takes a reference to the new texture and releases the old one, even when both are the same
    // object.
    retain(m_textures[stage], texture);
    return D3D_OK;
  }
  HRESULT SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                               uint32_t value) override {
    m_log.record(d3dCall("SetTextureStageState", stage, type, value));
    if (stage >= kStages) return D3DERR_INVALIDCALL;
    HRESULT result = m_log.take("SetTextureStageState");
    if (FAILED(result)) return result;
    // Each stage keeps its own map, so equal types on different stages do not collide.
    m_stageStates[stage][type] = value;
    return D3D_OK;
  }
  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t primitiveCount, const void* vertices,
                          uint32_t stride) override {
    m_log.record(d3dCall("DrawPrimitiveUP", type, primitiveCount, stride));
    // A bad primitive type or vertex data, a zero stride, a zero primitive count or no usable
    // vertex format is refused before any result is taken.
    if (FAILED(d3d9CheckDraw(type, vertices)) || stride == 0 || primitiveCount == 0 ||
        !hasVertexFormat()) {
      return D3DERR_INVALIDCALL;
    }
    D3D9Draw draw;
    draw.type = type;
    draw.primitiveCount = primitiveCount;
    draw.stride = stride;
    // The index format is ignored here, because capture reads indices only for indexed draws.
    return recordDraw(std::move(draw), vertices, nullptr, D3DFMT_INDEX16);
  }
  HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t minVertexIndex,
                                 uint32_t numVertices, uint32_t primitiveCount, const void* indices,
                                 D3DFORMAT indexFormat, const void* vertices,
                                 uint32_t stride) override {
    m_log.record(d3dCall("DrawIndexedPrimitiveUP", type, minVertexIndex, numVertices,
                         primitiveCount, indexFormat, stride));
    // d3d9CheckIndexedDraw also checks the index range, the index data and the index format before
    // anything is taken.
    if (FAILED(d3d9CheckIndexedDraw(type, minVertexIndex, numVertices, primitiveCount, indices,
                                    indexFormat, vertices)) ||
        stride == 0 || primitiveCount == 0 || !hasVertexFormat()) {
      return D3DERR_INVALIDCALL;
    }
    D3D9Draw draw;
    draw.indexed = true;
    draw.type = type;
    draw.primitiveCount = primitiveCount;
    draw.minVertexIndex = minVertexIndex;
    draw.numVertices = numVertices;
    draw.stride = stride;
    return recordDraw(std::move(draw), vertices, indices, indexFormat);
  }
  HRESULT GetRenderState(D3DRENDERSTATETYPE state, uint32_t* value) override {
    // No scripted result is taken, so a non-null output always succeeds; an unset state reads 0.
    m_log.record(d3dCall("GetRenderState", state));
    if (!value) return D3DERR_INVALIDCALL;
    *value = renderState(state);
    return D3D_OK;
  }

 protected:
  // The recording outlives the device, which holds it.
  explicit RecordingDeviceStates(D3DRecordingBase& recording) : m_log(recording) {}

  // Takes a reference to object and gives up the one slot held; the object only ever narrows.
  template <typename T>
  static void retain(T*& slot, typename std::enable_if<true, T>::type* object) {
    // AddRef comes before Release, so passing the object the slot already holds never drops its
    // count to zero in between.
    if (object) object->AddRef();
    if (slot) slot->Release();
    slot = object;
  }
  void releaseTextures() {
    // Leaves every stage null, having released each reference it held.
    for (Texture*& texture : m_textures) retain(texture, nullptr);
  }
  // The vertex format a draw is made with, and whether one is set that draws.
  virtual uint32_t vertexFormat() const = 0;
  // Derived devices may override this so that draws are refused when no usable format is set.
  virtual bool hasVertexFormat() const { return true; }

  // The render state is recorded by the caller, which may refuse it first.
  HRESULT storeRenderState(D3DRENDERSTATETYPE state, uint32_t value) {
    // Takes the scripted SetRenderState result, so the caller must record the call before calling
    // this.
    HRESULT result = m_log.take("SetRenderState");
    if (FAILED(result)) return result;
    m_renderStates[state] = value;
    return D3D_OK;
  }
  // What a reset forgets of these states; the view port follows the new back buffer.
  void forgetKeptStates() {
    // Leaves m_viewport, m_inScene and m_draws untouched; only the state listed here is cleared.
    m_renderStates.clear();
    for (auto& stage : m_stageStates) stage.clear();
    m_transforms.clear();
    releaseTextures();
    m_lights.clear();
    m_lightEnabled.clear();
    m_material = Material();
    m_clipPlanes = {};
  }

  std::map<uint32_t, uint32_t> m_renderStates;
  std::array<std::map<uint32_t, uint32_t>, kStages> m_stageStates;
  std::map<uint32_t, D3DMATRIX> m_transforms;
  // Each non-null entry holds one reference, given up through retain or releaseTextures.
  std::array<Texture*, kStages> m_textures{};
  Viewport m_viewport;
  Material m_material;
  std::map<uint32_t, Light> m_lights;
  std::map<uint32_t, bool> m_lightEnabled;
  std::array<std::array<float, 4>, kClipPlanes> m_clipPlanes{};
  bool m_inScene = false;
  // Grows with every accepted draw and is never cleared here.
  std::vector<D3D9Draw> m_draws;

 private:
  HRESULT recordDraw(D3D9Draw draw, const void* vertices, const void* indices,
                     D3DFORMAT indexFormat) {
    // The name taken matches the name the public draw method logged.
    HRESULT result = m_log.take(draw.indexed ? "DrawIndexedPrimitiveUP" : "DrawPrimitiveUP");
    if (FAILED(result)) return result;
    // Reads the vertex format at the moment of the draw, so later format changes do not alter this
    // entry.
    draw.fvf = vertexFormat();
    // Copies the caller's buffers, so the entry stays valid after the caller frees them.
    draw.capture(vertices, indices, indexFormat);
    m_draws.push_back(std::move(draw));
    return D3D_OK;
  }

  // A reference, so the recording must outlive the device.
  D3DRecordingBase& m_log;
};

}  // namespace yvo
