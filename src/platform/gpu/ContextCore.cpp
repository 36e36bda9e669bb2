/*
 * Sets up the GL state that drawing shares, chooses how block-compressed pictures are stored, and
 * turns pairs of shader byte code into driver programs. A pair enters program(), which looks it up
 * by its bytes, then reads and translates it, looks again by GLSL text, and calls link() only when
 * both caches miss. useProgram() makes the result current and sends the constants written since
 * that driver program last saw them. mCurrentProgram mirrors the glUseProgram calls made here, so
 * switches have to go through these functions.
 */
#include "platform/gpu/ContextCore.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/Error.h"
#include "platform/gpu/ShaderByteCodeReader.h"

namespace platform::gpu {

namespace {

// A null answer from the driver becomes an empty string, since a std::string cannot be built from
// null.
std::string glString(GLenum name) {
    const GLubyte* s = glGetString(name);
    return s ? reinterpret_cast<const char*>(s) : "";
}

// The caller owns the returned shader. On failure the log is read first, because deleting the
// shader would take the log with it.
GLuint compile(GLenum stage, const std::string& source) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw Error(std::string("The driver refused a translated shader: ") + log);
    }
    return shader;
}

// Array elements are looked up one at a time, as in "vc[5]"; an element the driver does not keep
// gets -1.
std::vector<int32_t> locations(GLuint program, const char* array, uint32_t count) {
    std::vector<int32_t> result(count);
    char name[32];
    for (uint32_t i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "%s[%u]", array, i);
        result[i] = glGetUniformLocation(program, name);
    }
    return result;
}

// Sends one contiguous range. If registers 3 and 7 changed, lo is 3 and hi is 8, so five vectors
// go up, the unchanged 4 to 6 among them. The limit is the length of the program's own array, so
// writes to higher registers cause no upload.
void upload(const ConstantBank& bank, const std::vector<int32_t>& locations, uint64_t& synced) {
    uint32_t lo = 0, hi = 0;
    if (bank.changedSince(synced, uint32_t(locations.size()), lo, hi) && locations[lo] >= 0) {
        glUniform4fv(locations[lo], GLsizei(hi - lo), bank.values(lo));
    }
    // Moves on even when nothing was sent, so that the next draw looks only at newer writes.
    synced = bank.stamp();
}

// The length in front keeps pairs apart: without it, vertex "AB" with fragment "C" and vertex "A"
// with fragment "BC" would share one key.
void appendKeyPart(std::string& key, std::span<const uint8_t> bytes) {
    const uint32_t size = uint32_t(bytes.size());
    key.append(reinterpret_cast<const char*>(&size), sizeof size);
    key.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace

ContextCore::ContextCore(std::unique_ptr<GpuDevice> device) : mDevice(std::move(device)) {
    // The GL queries below need a current context.
    mDevice->makeCurrent();
    mDriverInfo = "OpenGL " + glString(GL_VERSION) + " (" + glString(GL_RENDERER) + ")";
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &mMaxTextureSize);
    GLint extensions = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &extensions);
    for (GLint i = 0; i < extensions; ++i) {
        // Core profiles have no single extension string, so the names are read by index.
        const GLubyte* name = glGetStringi(GL_EXTENSIONS, GLuint(i));
        const std::string_view extension = name ? reinterpret_cast<const char*>(name) : "";
        if (extension == "GL_EXT_texture_compression_s3tc") driverBlockCompression = true;
        if (extension == "GL_ARB_clip_control") clipControl = true;
        if (extension == "GL_ARB_texture_storage") textureStorage = true;
    }
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    // A driver need not list as an extension what its version already includes. The version can
    // only switch these flags on.
    if (major > 4 || (major == 4 && minor >= 5)) clipControl = true;
    if (major > 4 || (major == 4 && minor >= 2)) textureStorage = true;
    // Reads driverBlockCompression, so it has to follow the extension scan.
    chooseBlockStorage();
    // Core profiles draw nothing without a vertex array object; one stays bound for good.
    glGenVertexArrays(1, &mVertexArray);
    glBindVertexArray(mVertexArray);
    // Rows are packed without padding. Under GL's default alignment of 4, a row of three 2-byte
    // pixels would be taken as 8 bytes instead of 6.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The vertex program flips y, which turns clockwise on the screen into counter-clockwise.
    glFrontFace(GL_CCW);
}

void ContextCore::chooseBlockStorage() {
    // A software rasteriser decodes a compressed block on every texel it fetches (on the home
    // page about a third of its time); decoded once at upload, sampling costs what an
    // uncompressed picture does. Two bytes a pixel keep the pictures within the memory a page
    // may take.
    const std::string renderer = glString(GL_RENDERER);
    softwareRenderer = renderer.find("llvmpipe") != std::string::npos ||
                       renderer.find("softpipe") != std::string::npos ||
                       renderer.find("swrast") != std::string::npos;
    blockCompression = driverBlockCompression && !softwareRenderer;
    decodedBlocks = DecodedBlocks::Packed16;
    // GAME_BLOCK_STORAGE overrides the choice (compressed, rgba8, packed16), for measuring.
    if (const char* wanted = std::getenv("GAME_BLOCK_STORAGE"); wanted && *wanted) {
        // "compressed" cannot force a format the driver lacks, and an unknown name leaves the
        // choice made above.
        const std::string_view name = wanted;
        if (name == "compressed") blockCompression = driverBlockCompression;
        if (name == "rgba8" || name == "packed16") blockCompression = false;
        if (name == "rgba8") decodedBlocks = DecodedBlocks::Rgba8;
        if (name == "packed16") decodedBlocks = DecodedBlocks::Packed16;
    }
}

const char* ContextCore::blockStorageName() const {
    if (blockCompression) return "compressed";
    return decodedBlocks == DecodedBlocks::Rgba8 ? "rgba8" : "packed16";
}

ContextCore::~ContextCore() {
    destroy();
}

bool ContextCore::makeCurrent() {
    if (!mDevice) return false;
    mDevice->makeCurrent();
    return true;
}

// Can run twice, as it does when the destructor follows an explicit call. A program still held by
// a caller outlives the caches as an object, but its GL id is gone with the context.
void ContextCore::destroy() {
    mPrograms.clear();
    mDriverPrograms.clear();
    mSamplers.clear();
    mDevice.reset();
    mCurrentProgram = 0;
    counts = {};
}

void ContextCore::check(const char* operation) const {
    // With checking off, GL is not asked at all and its errors stay queued.
    if (!errorChecking) return;
    GLenum first = glGetError();
    if (first == GL_NO_ERROR) return;
    // GL can hold several errors; draining them keeps an old one from being blamed on the next
    // operation. Only the first is reported.
    while (glGetError() != GL_NO_ERROR) {
    }
    char text[96];
    std::snprintf(text, sizeof text, "GPU error 0x%04X in %s", unsigned(first), operation);
    throw Error(text);
}

std::shared_ptr<DriverProgram> ContextCore::link(const GlslProgram& code) {
    makeCurrent();
    GLuint vs = compile(GL_VERTEX_SHADER, code.vertexSource);
    GLuint fs = 0;
    try {
        fs = compile(GL_FRAGMENT_SHADER, code.fragmentSource);
    } catch (...) {
        // The vertex shader is already compiled and would leak if the fragment shader is refused.
        glDeleteShader(vs);
        throw;
    }
    GLuint id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glLinkProgram(id);
    // Attached shaders are only marked for deletion here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(id, sizeof log, nullptr, log);
        glDeleteProgram(id);
        throw Error(std::string("The driver refused a translated program: ") + log);
    }
    auto linked = std::make_shared<DriverProgram>();
    linked->id = id;
    linked->vertexLocations = locations(id, "vc", code.vertexConstants);
    linked->fragmentLocations = locations(id, "fc", code.fragmentConstants);
    // glUniform1i writes to the current program, so this one is bound first. Recording it keeps
    // useProgram() from skipping a switch that is needed afterwards.
    glUseProgram(id);
    mCurrentProgram = id;
    char name[32];
    // Sampler texN reads unit N. The setting is stored in the program, so once is enough.
    for (size_t unit = 0; unit < code.units.size(); ++unit) {
        std::snprintf(name, sizeof name, "tex%zu", unit);
        glUniform1i(glGetUniformLocation(id, name), GLint(unit));
    }
    check("upload");
    return linked;
}

std::shared_ptr<LinkedProgram> ContextCore::program(std::span<const uint8_t> vertex,
                                                    std::span<const uint8_t> fragment) {
    std::string key;
    key.reserve(vertex.size() + fragment.size() + 8);
    appendKeyPart(key, vertex);
    appendKeyPart(key, fragment);
    if (auto found = mPrograms.find(key); found != mPrograms.end()) return found->second;

    const ShaderCode v = ShaderByteCodeReader::read(vertex, ShaderKind::Vertex);
    const ShaderCode f = ShaderByteCodeReader::read(fragment, ShaderKind::Fragment);
    auto linked = std::make_shared<LinkedProgram>();
    linked->code = GlslTranslator::translate(v, f);
    // Tested before link(), so a pair needing a seventeenth unit never gets compiled.
    if (linked->code.units.size() > MAX_PROGRAM_UNITS) {
        throw Error("Invalid shader byte code: too many distinct sampler states");
    }
    std::string source;
    source.reserve(linked->code.vertexSource.size() + linked->code.fragmentSource.size() + 1);
    // The zero byte marks where the vertex source ends, as the generated text holds none.
    source.append(linked->code.vertexSource).push_back('\0');
    source.append(linked->code.fragmentSource);
    if (auto found = mDriverPrograms.find(source); found != mDriverPrograms.end()) {
        // Pairs that translate to the same text share the driver program and its synced stamps, so
        // constants sent through one count for the other.
        linked->driver = found->second;
    } else {
        linked->driver = link(linked->code);
        mDriverPrograms.emplace(std::move(source), linked->driver);
    }
    // Reached only on success: a pair that throws is not cached and is read again on the next
    // request.
    mPrograms.emplace(std::move(key), linked);
    return linked;
}

// Only the top three 4-bit fields matter; words differing in lower bits share one object. For
// example, 0x12100000 means linear filter (1), mipmap mode 2 and wrap 1, giving
// GL_LINEAR_MIPMAP_LINEAR and GL_REPEAT. Mipmap values other than 1 and 2 sample the base level
// only.
uint32_t ContextCore::sampler(uint32_t flags) {
    const uint32_t key = flags & 0xFFF00000u;
    if (auto found = mSamplers.find(key); found != mSamplers.end()) return found->second;
    const bool linear = (key >> 28 & 0xF) == 1;
    const uint32_t mip = key >> 24 & 0xF;
    const GLint wrap = (key >> 20 & 0xF) == 1 ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    GLint minFilter = linear ? GL_LINEAR : GL_NEAREST;
    if (mip == 1) minFilter = linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    if (mip == 2) minFilter = linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    GLuint id = 0;
    glGenSamplers(1, &id);
    glSamplerParameteri(id, GL_TEXTURE_MIN_FILTER, minFilter);
    glSamplerParameteri(id, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    glSamplerParameteri(id, GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(id, GL_TEXTURE_WRAP_T, wrap);
    mSamplers.emplace(key, id);
    return id;
}

void ContextCore::useProgram(LinkedProgram& program) {
    DriverProgram& driver = *program.driver;
    if (driver.id != mCurrentProgram) {
        glUseProgram(driver.id);
        mCurrentProgram = driver.id;
    }
    // Uniform uploads go to the current program, so they must follow the switch above.
    upload(vertexConstants, driver.vertexLocations, driver.vertexSynced);
    upload(fragmentConstants, driver.fragmentLocations, driver.fragmentSynced);
}

}  // namespace platform::gpu
