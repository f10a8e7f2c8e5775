/* The web build's copy of stb's implementations: on the desktop they come compiled in Debian's libstb,
 * which has no wasm build. */
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
