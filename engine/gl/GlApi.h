#pragma once
// The one place the renderer gets its GL declarations from (only engine/gl includes this).
//
// On Linux we call the entry points directly: Mesa's libGL (through GLVND) exports every GL 3.3
// core and GLES 3.0 function and dispatches to whichever context is current, the window's GLX
// one or the offscreen EGL one, so there is nothing to load by hand. An Android build would take
// the same calls from <GLES3/gl3.h>, as the web build does (emscripten maps GLES 3.0 onto
// WebGL 2). The renderer keeps to what GL 3.3 core and GLES 3.0 share.
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#endif
