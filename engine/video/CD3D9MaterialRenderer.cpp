/*
 * Gives every Direct3D 9 material renderer a refusal for setting shader variables by name. A
 * by-name set is passed to the current renderer's override when that renderer is one of this
 * driver's.
 */
#include "engine/video/CD3D9MaterialRenderer.h"

#include "engine/foundation/CLogWriter.h"

namespace yvo {

bool CD3D9MaterialRenderer::setShaderVariable(bool, const char*, const float*, int32_t) {
  CLogWriter::getInstance()->log("Invalid material to set variable in.", kLogInfo);
  return false;
}

bool CD3D9MaterialRenderer::setShaderVariableIn(IMaterialRenderer* current, bool vertexShader,
                                                const char* name, const float* floats,
                                                int32_t count) {
  // kind_cast gives null for a renderer that is not a CD3D9MaterialRenderer, which then falls
  // through to the refusal below.
  if (CD3D9MaterialRenderer* renderer = kind_cast<CD3D9MaterialRenderer>(current))
    return renderer->setShaderVariable(vertexShader, name, floats, count);
  CLogWriter::getInstance()->log("Invalid material to set variable in.", kLogInfo);
  return false;
}

}  // namespace yvo
