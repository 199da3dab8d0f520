/*
 * Fills the table of GL entry points and builds shader programs through it. load has to succeed
 * first, since the build calls go straight through the table's pointers. Shader and link failures
 * come back as program 0 with a message, and the GL objects made on the way are deleted.
 */
#include "platform/render/gl_api.h"

namespace nq::gl {

bool load(Api& api, ProcLoader loader, std::string& missing) {
    if (!loader) {
        missing = "(no loader)";
        return false;
    }
// The entry (PFNGLCLEARPROC, Clear) looks up "glClear" and stores it in api.Clear. The first null
// ends the load, leaving earlier entries filled.
#define NQ_GL_LOAD(type, name)                             \
    api.name = reinterpret_cast<type>(loader("gl" #name)); \
    if (!api.name) {                                       \
        missing = "gl" #name;                              \
        return false;                                      \
    }
    NQ_GL_FUNCTIONS(NQ_GL_LOAD)
#undef NQ_GL_LOAD
    return true;
}

namespace {

GLuint compile(const Api& api, GLenum type, bool gles, const char* defines, const char* body, std::string& log) {
    // GLSL wants #version ahead of everything but comments and blanks, so the defines go second.
    const char* parts[3] = {gles ? "#version 300 es\n" : "#version 330 core\n", defines, body};
    const GLuint shader = api.CreateShader(type);
    api.ShaderSource(shader, 3, parts, nullptr);
    api.CompileShader(shader);
    GLint ok = 0;
    api.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char text[2048] = {};
        api.GetShaderInfoLog(shader, sizeof(text), nullptr, text);
        log = text;
        api.DeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLuint build_program(const Api& api, bool gles, const char* vs, const char* fs, const char* name, std::string& error,
                     const char* defines) {
    std::string log;
    const GLuint v = compile(api, GL_VERTEX_SHADER, gles, defines, vs, log);
    if (!v) {
        error = std::string(name) + " vertex shader: " + log;
        return 0;
    }
    const GLuint f = compile(api, GL_FRAGMENT_SHADER, gles, defines, fs, log);
    if (!f) {
        api.DeleteShader(v);
        error = std::string(name) + " fragment shader: " + log;
        return 0;
    }
    const GLuint program = api.CreateProgram();
    api.AttachShader(program, v);
    api.AttachShader(program, f);
    api.LinkProgram(program);
    // While attached, the shaders are merely marked for deletion and go when the program is
    // deleted, so the caller has one object to own.
    api.DeleteShader(v);
    api.DeleteShader(f);
    GLint ok = 0;
    api.GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char text[2048] = {};
        api.GetProgramInfoLog(program, sizeof(text), nullptr, text);
        error = std::string(name) + " program: " + text;
        api.DeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace nq::gl
