# Debian packages the core links against. The PDF library ships as a static archive, so its own
# dependencies are linked explicitly.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(JPEG REQUIRED)
# The recogniser's parallel runtime, to set how many threads it may start.
find_package(OpenMP REQUIRED COMPONENTS CXX)

pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)
pkg_check_modules(TESSERACT REQUIRED IMPORTED_TARGET tesseract)
pkg_check_modules(LEPTONICA REQUIRED IMPORTED_TARGET lept)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(FRIBIDI REQUIRED IMPORTED_TARGET fribidi)

find_library(MUPDF_LIB mupdf REQUIRED)
find_library(MUPDF_THIRD_LIB mupdf-third REQUIRED)
find_library(MUJS_LIB mujs REQUIRED)
find_library(GUMBO_LIB gumbo REQUIRED)
find_library(OPENJP2_LIB openjp2 REQUIRED)
find_library(JBIG2DEC_LIB jbig2dec REQUIRED)
find_path(MUPDF_INCLUDE_DIR mupdf/fitz.h REQUIRED)

add_library(brevik_mupdf INTERFACE)
target_include_directories(brevik_mupdf SYSTEM INTERFACE ${MUPDF_INCLUDE_DIR})
target_link_libraries(brevik_mupdf INTERFACE
  ${MUPDF_LIB} ${MUPDF_THIRD_LIB} ${MUJS_LIB} ${GUMBO_LIB} ${OPENJP2_LIB} ${JBIG2DEC_LIB}
  PkgConfig::HARFBUZZ PkgConfig::FREETYPE JPEG::JPEG ZLIB::ZLIB Threads::Threads m
  # Named again as plain flags: CMake keeps only the first mention of a target, which may come
  # before the archives above, and the linker then drops the shared library as not needed.
  -lz -ljpeg -lfreetype -lharfbuzz)
