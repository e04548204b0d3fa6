#pragma once

#include <cstdint>

namespace yvo {

class IReadableFile;
class IShaderConstantCallback;
class WString;

// Creates shader materials. Each operation returns the new material type, or -1 when the driver
// cannot make one. Program texts are zero-terminated; a missing program is null.
class IShaderServices {
 public:
  virtual ~IShaderServices() = default;

  virtual int32_t addHighLevelShaderMaterial(const char* vertexProgram, const char* vertexEntry,
                                             int32_t vertexTarget, const char* pixelProgram,
                                             const char* pixelEntry, int32_t pixelTarget,
                                             IShaderConstantCallback* callback,
                                             int32_t baseMaterialType, int32_t userData) = 0;
  // Reads each given file whole; the same file for both is rewound before the second read.
  virtual int32_t addHighLevelShaderMaterialFromFiles(
      IReadableFile* vertexFile, const char* vertexEntry, int32_t vertexTarget,
      IReadableFile* pixelFile, const char* pixelEntry, int32_t pixelTarget,
      IShaderConstantCallback* callback, int32_t baseMaterialType, int32_t userData) = 0;
  // Opens each named file through the files manager.
  virtual int32_t addHighLevelShaderMaterialFromFiles(
      const WString* vertexFileName, const char* vertexEntry, int32_t vertexTarget,
      const WString* pixelFileName, const char* pixelEntry, int32_t pixelTarget,
      IShaderConstantCallback* callback, int32_t baseMaterialType, int32_t userData) = 0;
  virtual int32_t addShaderMaterial(const char* vertexProgram, const char* pixelProgram,
                                    IShaderConstantCallback* callback, int32_t baseMaterialType,
                                    int32_t userData) = 0;
  virtual int32_t addShaderMaterialFromFiles(const WString* vertexFileName,
                                             const WString* pixelFileName,
                                             IShaderConstantCallback* callback,
                                             int32_t baseMaterialType, int32_t userData) = 0;
  virtual int32_t addShaderMaterialFromFiles(IReadableFile* vertexFile, IReadableFile* pixelFile,
                                             IShaderConstantCallback* callback,
                                             int32_t baseMaterialType, int32_t userData) = 0;
};

}  // namespace yvo
