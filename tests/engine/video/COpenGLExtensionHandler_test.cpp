/*
 * Feeds COpenGLExtensionHandler::initExtensions a scripted context and checks what it reads back.
 * FakeContext answers string, integer, float, error and entry-point queries from static fields,
 * and SetUp resets those fields before every test. A test changes a field before calling init to
 * shape the context. init captures stdout around initExtensions, so each test can compare the log
 * lines the handler writes as well as the fields it fills.
 */
#include "engine/video/COpenGLExtensionHandler.h"

#include <gtest/gtest.h>

#include <string>

namespace yvo {
namespace {

// A context described by a few texts and numbers; entry points exist unless missing is set.
struct FakeContext {
  // The state is static so the static query functions handed to Source can reach it without an
  // object. It persists across tests until reset.
  static const char* version;
  static const char* extensions;
  static const char* glsl;
  static GLenum glslError;
  static GLint textureUnits;
  static bool missingMultitexture;
  static bool glslAsked;

  static const char* getString(GLenum name) {
    if (name == GL_VERSION) return version;
    if (name == GL_EXTENSIONS) return extensions;
    // Marks that the shading-language text was asked for, so the next getError can report
    // glslError for that query alone.
    if (name == GL_SHADING_LANGUAGE_VERSION_ARB) {
      glslAsked = true;
      return glsl;
    }
    // Unknown names give a null string, as an unsupported query would.
    return nullptr;
  }
  // Names not listed leave the caller's value untouched.
  static void getIntegerv(GLenum name, GLint* value) {
    if (name == GL_MAX_TEXTURE_UNITS_ARB) *value = textureUnits;
    if (name == GL_MAX_LIGHTS) *value = 8;
    if (name == GL_MAX_TEXTURE_SIZE) *value = 4096;
    if (name == GL_MAX_ELEMENTS_INDICES) *value = 3000;
  }
  static void getFloatv(GLenum name, GLfloat* value) {
    if (name == GL_ALIASED_POINT_SIZE_RANGE) {
      value[0] = 1.0f;
      value[1] = 64.0f;
    }
  }
  static GLenum getError() {
    // The flag is cleared on every read, so only the error check right after the shading-language
    // query sees glslError. Every other check sees GL_NO_ERROR.
    const GLenum error = glslAsked ? glslError : GL_NO_ERROR;
    glslAsked = false;
    return error;
  }
  static void* getProcAddress(const char* name) {
    // Any non-null address serves as a loaded entry point, since only its nullness is checked.
    static int anything;
    const std::string text(name);
    // When multitexturing is to be missing, every name containing "ActiveTexture" fails while
    // other entry points still load.
    if (missingMultitexture && text.find("ActiveTexture") != std::string::npos) return nullptr;
    return &anything;
  }
  static void reset() {
    // The defaults are version 2.1 with multitexturing and stencil-wrap listed, shading language
    // 1.20, four texture units and no errors.
    version = "2.1 Mesa";
    extensions = "GL_ARB_multitexture GL_EXT_stencil_wrap";
    glsl = "1.20";
    glslError = GL_NO_ERROR;
    textureUnits = 4;
    missingMultitexture = false;
    glslAsked = false;
  }
  static COpenGLExtensionHandler::Source source() {
    return COpenGLExtensionHandler::Source{getString, getIntegerv, getFloatv, getError,
                                           getProcAddress};
  }
};
// These out-of-class definitions give the static data members their storage.
const char* FakeContext::version;
const char* FakeContext::extensions;
const char* FakeContext::glsl;
GLenum FakeContext::glslError;
GLint FakeContext::textureUnits;
bool FakeContext::missingMultitexture;
bool FakeContext::glslAsked;

class COpenGLExtensionHandlerTest : public ::testing::Test {
 protected:
  // Without this reset, the static state would carry over from the previous test.
  void SetUp() override { FakeContext::reset(); }

  // Runs the initialisation and returns its log.
  std::string init(bool stencil = false) {
    ::testing::internal::CaptureStdout();
    handler.initExtensions(stencil, FakeContext::source());
    return ::testing::internal::GetCapturedStdout();
  }

  COpenGLExtensionHandler handler;
};

TEST_F(COpenGLExtensionHandlerTest, ReadsVersionsLimitsAndEntryPoints) {
  const std::string log = init(true);
  EXPECT_EQ(log, "INF: OpenGL driver version is 1.2 or better.\r\n");
  // "2.1 Mesa" gives 201 and "1.20" gives 102, because only the first minor digit is kept.
  EXPECT_EQ(handler.version, 201u);
  EXPECT_EQ(handler.glslVersion, 102u);
  EXPECT_TRUE(handler.stencilBuffer);
  EXPECT_TRUE(handler.multiTexture);
  // Compression is off because its extension is not in the default list.
  EXPECT_FALSE(handler.textureCompression);
  EXPECT_EQ(handler.textureUnits, 4);
  EXPECT_EQ(handler.maxTextureSize, 4096);
  EXPECT_EQ(handler.maxIndices, 3000);
  EXPECT_FLOAT_EQ(handler.pointSizeRange[1], 64.0f);
  EXPECT_NE(handler.pGlUseProgramObjectARB, nullptr);
  EXPECT_NE(handler.pGlGetBufferPointervARB, nullptr);
}

TEST_F(COpenGLExtensionHandlerTest, OldVersionWarnsAndKeepsOneTextureUnitWithoutMultitexture) {
  FakeContext::version = "1.1.0";
  FakeContext::extensions = "GL_EXT_bgra";
  const std::string log = init();
  EXPECT_NE(log.find("WRN: OpenGL driver version is not 1.2 or better.\r\n"), std::string::npos)
      << log;
  // Version 1.1.0 with no multitexture extension keeps a single unit, and maxIndices stays at
  // 65535 instead of the 3000 the fake reports.
  EXPECT_EQ(handler.version, 101u);
  EXPECT_EQ(handler.textureUnits, 1);
  EXPECT_FALSE(handler.multiTexture);
  EXPECT_EQ(handler.maxIndices, 65535);
  // With neither a 2.x version nor the shading-language extension, the shading version is left at
  // 0.
  EXPECT_EQ(handler.glslVersion, 0u);
  // Listed multitexturing reads the unit count even on an old version.
  FakeContext::extensions = "GL_ARB_multitexture";
  // The same handler is initialised again, and the new extension list alone turns multitexturing
  // on.
  init();
  EXPECT_EQ(handler.textureUnits, 4);
  EXPECT_TRUE(handler.multiTexture);
}

TEST_F(COpenGLExtensionHandlerTest, ExtensionNamesAreSplitAtSpacesIncludingTheLastOne) {
  // Both the double space after the first name and the last name without a trailing space must
  // split cleanly.
  FakeContext::extensions = "GL_ARB_texture_compression  GL_ARB_point_sprite GL_MESA_pack_invert";
  init();
  EXPECT_TRUE(handler.hasExtension("GL_ARB_texture_compression"));
  EXPECT_TRUE(handler.hasExtension("GL_ARB_point_sprite"));
  EXPECT_TRUE(handler.hasExtension("GL_MESA_pack_invert"));
  // A prefix of a listed name does not match, so names are compared whole.
  EXPECT_FALSE(handler.hasExtension("GL_MESA_pack"));
  EXPECT_FALSE(handler.hasExtension(""));
  EXPECT_TRUE(handler.textureCompression);
  EXPECT_FALSE(handler.multiTexture);  // not listed
}

TEST_F(COpenGLExtensionHandlerTest, TextureUnitsAreCappedAtFourAndOneUnitDisablesMultitexturing) {
  struct Case {
    GLint reported;
    bool missingEntryPoints;
    int32_t units;
    bool multiTexture;
    const char* log;
  };
  const Case cases[] = {
      {8, false, 4, true, ""},
      {2, false, 2, true, ""},
      {1, false, 1, false,
       "WRN: Warning: OpenGL device only has one texture unit. Disabling multitexturing.\r\n"},
      {4, true, 4, false,
       "WRN: Failed to load OpenGL's multitexture extension, proceeding without.\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reported);
    FakeContext::textureUnits = c.reported;
    FakeContext::missingMultitexture = c.missingEntryPoints;
    const std::string log = init();
    EXPECT_EQ(handler.textureUnits, c.units);
    EXPECT_EQ(handler.multiTexture, c.multiTexture);
    // The first log line is the version message, and taking the text after the first newline drops
    // it. A reported 8 is capped to 4 and 2 is kept. A reported 1 turns multitexturing off, and a
    // failed entry-point load keeps the count but also turns it off.
    EXPECT_EQ(log.substr(log.find('\n') + 1), c.log);
  }
}

TEST_F(COpenGLExtensionHandlerTest, UnreadableShadingLanguageVersionCountsAsOneZero) {
  FakeContext::glslError = GL_INVALID_ENUM;
  init();
  // A GL error on the shading-language query makes the handler assume version 1.0, stored as 100.
  EXPECT_EQ(handler.glslVersion, 100u);
  FakeContext::reset();
  FakeContext::version = "1.5";
  FakeContext::extensions = "GL_ARB_shading_language_100";
  FakeContext::glsl = "1.10";
  init();
  // On version 1.5 the listed shading-language extension makes the text be read, so "1.10" gives
  // 101.
  EXPECT_EQ(handler.glslVersion, 101u);
}

}  // namespace
}  // namespace yvo
