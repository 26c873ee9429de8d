/* The one translation unit that compiles the stb single-header libraries Debian ships
   (libstb-dev): TrueType rasterising for interface text, PNG writing for screenshots,
   Perlin noise for procedural content. */
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_PERLIN_IMPLEMENTATION
#include <stb/stb_perlin.h>
