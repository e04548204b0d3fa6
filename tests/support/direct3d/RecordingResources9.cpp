/*
 * Adds the Direct3D 9 only objects. Mip generation only logs itself, and the shader objects only
 * count themselves live in the recording.
 */
#include "tests/support/direct3d/RecordingResources9.h"

namespace yvo {

void RecordingTexture9::GenerateMipSubLevels() {
  // Takes no scripted result and changes no level.
  recording()->record(d3dCall("Texture::GenerateMipSubLevels"));
}

RecordingVertexShader9::RecordingVertexShader9(D3D9RecordingPtr recording)
    : m_recording(std::move(recording)) {
  ++m_recording->liveObjects;
}

RecordingVertexShader9::~RecordingVertexShader9() {
  --m_recording->liveObjects;
}

RecordingPixelShader9::RecordingPixelShader9(D3D9RecordingPtr recording)
    : m_recording(std::move(recording)) {
  ++m_recording->liveObjects;
}

RecordingPixelShader9::~RecordingPixelShader9() {
  --m_recording->liveObjects;
}

}  // namespace yvo
