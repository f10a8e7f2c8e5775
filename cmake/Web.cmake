# The web build's libraries, under the same target names the desktop build gets from find_package, so
# every area links as it does on the desktop. scripts/web-deps builds the compiled ones from Debian's
# sources into MT_WEB_DEPS; the header-only ones are Debian's installed headers.
set(MT_WEB_DEPS "${CMAKE_BINARY_DIR}/deps/prefix" CACHE PATH "Where scripts/web-deps installed the wasm libraries")
if(NOT EXISTS "${MT_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "no wasm libraries in ${MT_WEB_DEPS}: run scripts/web (it builds them first)")
endif()
enable_language(C)

# Exceptions on every compile and link step, or the link misses the runtime's exception support. The
# WebAssembly exceptions of the browsers themselves (Chrome and Chrome for Android since 2021, the phones
# the web app is for), not emscripten's emulation of them, which wraps every call that may throw in a
# call out to JavaScript: a smaller download and faster code.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# The whole program optimised at link time: code nothing reaches goes, which a phone then does not
# download. (-Os would save another 5 % of the download but doubles the time the sound synthesis takes,
# which the boot screens' frames share: a phone pays for that on every start, the download only once.)
add_compile_options(-flto)
add_link_options(-flto)
# libc++ 13 of this emscripten lacks <coroutine> and std::bit_cast: small headers of ours fill in.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/cmake/web/libcxx13")

function(mt_web_library target file)
  cmake_parse_arguments(L "" "" "INCLUDES;DEPS;DEFINES" ${ARGN})
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${MT_WEB_DEPS}/lib/${file}")
  if(L_INCLUDES)
    set_property(TARGET ${target} PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${L_INCLUDES})
  endif()
  if(L_DEPS)
    set_property(TARGET ${target} PROPERTY INTERFACE_LINK_LIBRARIES ${L_DEPS})
  endif()
  if(L_DEFINES)
    set_property(TARGET ${target} PROPERTY INTERFACE_COMPILE_DEFINITIONS ${L_DEFINES})
  endif()
endfunction()

mt_web_library(SDL2::SDL2 libSDL2.a INCLUDES "${MT_WEB_DEPS}/include/SDL2" "${MT_WEB_DEPS}/include")
mt_web_library(mt_freetype libfreetype.a)
mt_web_library(SDL2_ttf::SDL2_ttf libSDL2_ttf.a DEPS SDL2::SDL2 mt_freetype)
mt_web_library(SDL2_mixer::SDL2_mixer libSDL2_mixer.a DEPS SDL2::SDL2)
mt_web_library(SQLite::SQLite3 libsqlite3.a INCLUDES "${MT_WEB_DEPS}/include")
mt_web_library(mt_bullet_collision libBulletCollision.a DEPS mt_bullet_math)
mt_web_library(mt_bullet_math libLinearMath.a)
mt_web_library(mt_bullet_dynamics libBulletDynamics.a DEPS mt_bullet_collision)
set(BULLET_LIBRARIES mt_bullet_dynamics mt_bullet_collision mt_bullet_math)
set(BULLET_INCLUDE_DIRS "${MT_WEB_DEPS}/include/bullet")

# Header-only libraries from Debian's -dev packages. Only their own folders are put on the include path
# (never /usr/include itself, whose C library headers are the host's).
set(mt_web_headers "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${mt_web_headers}")
foreach(dir glm nlohmann spdlog fmt stb tweeny)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/setup")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${mt_web_headers}/${dir}" SYMBOLIC)
endforeach()
function(mt_header_library target)
  cmake_parse_arguments(H "" "" "DEFINES;INCLUDES" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_property(TARGET ${target} PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${mt_web_headers}" ${H_INCLUDES})
  if(H_DEFINES)
    set_property(TARGET ${target} PROPERTY INTERFACE_COMPILE_DEFINITIONS ${H_DEFINES})
  endif()
endfunction()
mt_header_library(glm::glm)
mt_header_library(nlohmann_json::nlohmann_json)
# Debian's spdlog is set up for its external fmt; both are used header-only here (no libspdlog.so).
mt_header_library(spdlog::spdlog DEFINES SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)
set(TWEENY_INCLUDE_DIR "${mt_web_headers}/tweeny")
# The GL entry points are the browser's WebGL 2 (GlApi.h picks the GLES 3 headers).
add_library(PkgConfig::EPOXY INTERFACE IMPORTED GLOBAL)
# stb: the headers, and their implementation compiled once here (there is no libstb for the web).
add_library(mt_stb_implementation STATIC "${CMAKE_SOURCE_DIR}/src/platform/web/StbImplementation.c")
target_include_directories(mt_stb_implementation SYSTEM PUBLIC "${mt_web_headers}/stb")
add_library(PkgConfig::STB ALIAS mt_stb_implementation)

# What the browser page needs from the linker: WebGL 2, SDL's own browser backend, IDBFS for the save
# of the older kind. Every draw reads buffers of its own, so none of the emulation of desktop GL's
# client-side arrays (FULL_ES3) is linked: less code, and no pool of temporary buffers made with the
# context.
set(MT_WEB_LINK_OPTIONS
    -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2
    # The renderer needs nothing beyond WebGL 2 itself: no extension is switched on for it (switching
    # every one on took a slow phone's start about a second).
    -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sFORCE_FILESYSTEM=1 -lidbfs.js -sENVIRONMENT=web
    # SDL's browser audio calls two helpers of emscripten's library that this release does not pull in
    # by itself; one of them resumes the audio at the first touch, click or key, as browsers require.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web/library_functions.json")
# The display font, at the path the game opens it from on the desktop (Debian's fonts-dosis). The
# fallback face is left out of the download: the page always has the display font.
set(MT_WEB_FONT /usr/share/fonts/opentype/dosis/Dosis-ExtraBold.otf)
if(NOT EXISTS "${MT_WEB_FONT}")
  message(FATAL_ERROR "${MT_WEB_FONT} is missing: run scripts/setup")
endif()
