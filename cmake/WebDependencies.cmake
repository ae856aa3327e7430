# The web build's libraries, under the same target names the desktop's find_package and
# pkg-config calls give, so the rest of CMakeLists.txt reads the same for both.
# scripts/web-deps.sh builds them with emcc from Debian's sources into DESTINY_WEB_SYSROOT and
# links the header-only libraries (glm, nlohmann, stb) in from /usr/include.
set(DESTINY_WEB_SYSROOT "${CMAKE_SOURCE_DIR}/build/web/sysroot" CACHE PATH "Libraries built for the web by scripts/web-deps.sh")
set(web_include "${DESTINY_WEB_SYSROOT}/include")
set(web_lib "${DESTINY_WEB_SYSROOT}/lib")
if(NOT EXISTS "${web_lib}/libSDL2.a")
  message(FATAL_ERROR "No web libraries in ${DESTINY_WEB_SYSROOT}: run ./web (or scripts/web-deps.sh) first")
endif()

# C++20 pieces emscripten's libc++ 13 lacks, in front of its own headers.
include_directories(BEFORE "${CMAKE_SOURCE_DIR}/app/web/libcxx")
# clang 14 finds the coroutine traits through the names <coroutine> above brings into std and
# warns that they come from std::experimental; they are the same types.
add_compile_options(-Wno-deprecated-experimental-coroutine)

function(destiny_web_library name)
  cmake_parse_arguments(arg "" "" "INCLUDES;LIBS;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED)
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${arg_LIBS}"
    INTERFACE_COMPILE_OPTIONS "${arg_OPTIONS}")
endfunction()

destiny_web_library(nlohmann_json::nlohmann_json INCLUDES "${web_include}")
destiny_web_library(glm::glm INCLUDES "${web_include}")
# The game starts no threads; a pthreads build would also need cross-origin isolation headers
# that a plain static host does not send.
destiny_web_library(Threads::Threads)
destiny_web_library(PkgConfig::BULLET INCLUDES "${web_include}/bullet"
  LIBS "${web_lib}/libBulletDynamics.a;${web_lib}/libBulletCollision.a;${web_lib}/libLinearMath.a")
destiny_web_library(PkgConfig::IMGUI INCLUDES "${web_include}/imgui"
  LIBS "${web_lib}/libimgui.a;${web_lib}/libstb.a")
destiny_web_library(PkgConfig::SDL2 INCLUDES "${web_include};${web_include}/SDL2"
  LIBS "${web_lib}/libSDL2_mixer.a;${web_lib}/libSDL2.a")
# WebGL comes with emscripten's runtime; the link options below choose WebGL 2.
destiny_web_library(OpenGL::GL)
