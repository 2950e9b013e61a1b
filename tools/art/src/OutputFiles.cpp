/*
 * Writes images and text to disk through one shared way of opening files. Each writer first calls
 * openForWriting, which makes the parent folders and reports a file that cannot be opened, then
 * encodes straight into the open file. The File handle closes it on each return path.
 */
#include "OutputFiles.h"

#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <vector>

namespace morglet::art {
namespace {

// unique_ptr calls its deleter only for a non-null pointer, so a failed fopen does not reach
// fclose.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Binary mode keeps line ends in text files as given on every platform.
File openForWriting(const std::string& path) {
  const auto parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent);
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) std::cerr << "art: cannot write " << path << "\n";
  return file;
}

}  // namespace

bool writePng(const Image& image, const std::string& path) {
  File file = openForWriting(path);
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back to this point, where setjmp then returns non-zero. The
  // file handle was made before it, so returning from here still closes the file.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::cerr << "art: PNG encoding failed for " << path << "\n";
    return false;
  }
  png_init_io(png, file.get());
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) png_write_row(png, image.pixel(0, y));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool writeJpeg(const Image& image, const std::string& path, int quality) {
  File file = openForWriting(path);
  if (!file) return false;
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr jerr{};
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, file.get());
  cinfo.image_width = static_cast<JDIMENSION>(image.width);
  cinfo.image_height = static_cast<JDIMENSION>(image.height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  cinfo.optimize_coding = TRUE;
  jpeg_start_compress(&cinfo, TRUE);
  // Pictures written as JPEG are opaque backgrounds; any transparency is laid over white.
  std::vector<JSAMPLE> row(static_cast<std::size_t>(image.width) * 3);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const auto* p = image.pixel(x, y);
      // Blends with straight alpha: a channel of 100 at alpha 128 becomes (100 * 128 + 255 * 127)
      // / 255 = 177. Alpha 255 leaves the colour as it is, alpha 0 gives white.
      for (int c = 0; c < 3; ++c)
        row[x * 3 + c] = static_cast<JSAMPLE>((p[c] * p[3] + 255 * (255 - p[3])) / 255);
    }
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

// A short write counts as failure; empty text succeeds and leaves an empty file.
bool writeTextFile(const std::string& path, const std::string& text) {
  File file = openForWriting(path);
  if (!file) return false;
  return std::fwrite(text.data(), 1, text.size(), file.get()) == text.size();
}

}  // namespace morglet::art
