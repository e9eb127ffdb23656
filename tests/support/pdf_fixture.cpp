/*
 * Builds PDF documents in memory through MuPDF and writes them to disk. The constructor makes the
 * context and an empty document; AddPage appends pages and keeps a reference to each page's
 * resource dictionary, which the resource calls later fill by page index. Object text goes through
 * ParseObject, and resources end in PutResource. Guarded turns the library's long-jump errors into
 * C++ exceptions for the calls that edit or save the document. The free functions at the end make
 * pixels, raw PDF text and shortened copies without the library.
 */
#include "support/pdf_fixture.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

namespace {

// Runs `body` under the library's error handling and turns an error into std::runtime_error.
// The lambda holds nothing with a destructor across the calls that may throw.
template <typename Body>
void Guarded(fz_context* ctx, const char* what, Body body) {
  bool failed = false;
  // Zeroed here and filled to one byte short below, so a message cut at 255 bytes still ends in a
  // null.
  char message[256] = {0};
  fz_try(ctx) { body(); }
  fz_catch(ctx) {
    failed = true;
    std::strncpy(message, fz_caught_message(ctx), sizeof message - 1);
  }
  if (failed) throw std::runtime_error(std::string(what) + ": " + message);
}

int CipherCode(PdfCipher cipher) {
  switch (cipher) {
    case PdfCipher::None: return PDF_ENCRYPT_NONE;
    case PdfCipher::Rc4_40: return PDF_ENCRYPT_RC4_40;
    case PdfCipher::Rc4_128: return PDF_ENCRYPT_RC4_128;
    case PdfCipher::Aes128: return PDF_ENCRYPT_AES_128;
    case PdfCipher::Aes256: return PDF_ENCRYPT_AES_256;
  }
  return PDF_ENCRYPT_NONE;
}

}  // namespace

PdfFixture::PdfFixture() {
  ctx_ = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
  if (ctx_ == nullptr) throw std::runtime_error("cannot make a PDF library context");
  pdf_document* doc = nullptr;
  fz_try(ctx_) { doc = pdf_create_document(ctx_); }
  fz_catch(ctx_) { doc = nullptr; }
  if (doc == nullptr) {
    // The destructor does not run when a constructor throws, so the context is released here.
    fz_drop_context(ctx_);
    throw std::runtime_error("cannot create a PDF document");
  }
  doc_ = doc;
}

// The context goes last because the other drops need it.
PdfFixture::~PdfFixture() {
  for (pdf_obj* res : resources_) pdf_drop_obj(ctx_, res);
  pdf_drop_document(ctx_, doc_);
  fz_drop_context(ctx_);
}

int PdfFixture::AddPage(const std::string& content, float width, float height, int rotate) {
  // Space is reserved before the library makes the dictionary, so the push_back at the end cannot
  // throw and lose the reference.
  resources_.reserve(resources_.size() + 1);
  pdf_obj* resources = nullptr;
  Guarded(ctx_, "add page", [&] {
    fz_buffer* buffer = fz_new_buffer_from_copied_data(
        ctx_, reinterpret_cast<const unsigned char*>(content.data()), content.size());
    pdf_obj* page = nullptr;
    fz_try(ctx_) {
      resources = pdf_add_new_dict(ctx_, doc_, 4);
      page = pdf_add_page(ctx_, doc_, fz_make_rect(0, 0, width, height), rotate, resources, buffer);
      pdf_insert_page(ctx_, doc_, -1, page);
    }
    fz_always(ctx_) {
      // The document holds the inserted page itself; this gives up the local reference. The
      // resources reference is kept on success and dropped only on an error.
      pdf_drop_obj(ctx_, page);
      fz_drop_buffer(ctx_, buffer);
    }
    fz_catch(ctx_) {
      pdf_drop_obj(ctx_, resources);
      resources = nullptr;
      fz_rethrow(ctx_);
    }
  });
  resources_.push_back(resources);
  return static_cast<int>(resources_.size()) - 1;
}

// Returns a reference that the caller must drop or hand on. The stream reads the bytes of the text
// in place, so it is dropped before the call returns.
pdf_obj* PdfFixture::ParseObject(const std::string& text) {
  pdf_obj* obj = nullptr;
  Guarded(ctx_, "parse object", [&] {
    fz_stream* stm =
        fz_open_memory(ctx_, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    pdf_lexbuf lexbuf;
    pdf_lexbuf_init(ctx_, &lexbuf, PDF_LEXBUF_SMALL);
    fz_try(ctx_) { obj = pdf_parse_stm_obj(ctx_, doc_, stm, &lexbuf); }
    fz_always(ctx_) {
      pdf_lexbuf_fin(ctx_, &lexbuf);
      fz_drop_stream(ctx_, stm);
    }
    fz_catch(ctx_) { fz_rethrow(ctx_); }
  });
  return obj;
}

// Takes over the caller's reference to value: the dictionary takes its own, and the one passed in
// is dropped whether or not the insertion succeeds. A second value under the same name replaces
// the first.
void PdfFixture::PutResource(int page, const std::string& category, const std::string& name,
                             pdf_obj* value) {
  pdf_obj* resources = resources_.at(page);
  Guarded(ctx_, "put resource", [&] {
    fz_try(ctx_) {
      pdf_obj* group = pdf_dict_gets(ctx_, resources, category.c_str());
      if (group == nullptr) group = pdf_dict_puts_dict(ctx_, resources, category.c_str(), 4);
      pdf_dict_puts(ctx_, group, name.c_str(), value);
    }
    fz_always(ctx_) { pdf_drop_obj(ctx_, value); }
    fz_catch(ctx_) { fz_rethrow(ctx_); }
  });
}

void PdfFixture::PutPageEntry(int page, const std::string& key, const std::string& object) {
  pdf_obj* value = ParseObject(object);
  Guarded(ctx_, "put page entry", [&] {
    fz_try(ctx_) { pdf_dict_puts(ctx_, pdf_lookup_page_obj(ctx_, doc_, page), key.c_str(), value); }
    fz_always(ctx_) { pdf_drop_obj(ctx_, value); }
    fz_catch(ctx_) { fz_rethrow(ctx_); }
  });
}

void PdfFixture::AddFont(int page, const std::string& name, const std::string& baseFont) {
  AddResource(
      page, "Font", name,
      "<< /Type /Font /Subtype /Type1 /BaseFont /" + baseFont + " /Encoding /WinAnsiEncoding >>");
}

void PdfFixture::AddImage(int page, const std::string& name, int width, int height,
                          const std::vector<std::uint8_t>& rgb) {
  // A 2 by 3 picture needs 18 bytes. The check keeps the row copies below within rgb.
  if (rgb.size() != static_cast<std::size_t>(width) * height * 3)
    throw std::runtime_error("bad picture size");
  pdf_obj* ref = nullptr;
  Guarded(ctx_, "add image", [&] {
    fz_pixmap* pix = nullptr;
    fz_image* image = nullptr;
    fz_var(pix);
    fz_var(image);
    fz_try(ctx_) {
      pix = fz_new_pixmap(ctx_, fz_device_rgb(ctx_), width, height, nullptr, 0);
      unsigned char* samples = fz_pixmap_samples(ctx_, pix);
      const int stride = fz_pixmap_stride(ctx_, pix);
      // Copied row by row because the pixmap's stride may be wider than the width * 3 bytes of a
      // source row. No alpha was asked for, so both sides have three bytes per pixel.
      for (int y = 0; y < height; ++y)
        std::memcpy(samples + y * stride, rgb.data() + y * width * 3, width * 3);
      image = fz_new_image_from_pixmap(ctx_, pix, nullptr);
      ref = pdf_add_image(ctx_, doc_, image);
    }
    fz_always(ctx_) {
      fz_drop_image(ctx_, image);
      fz_drop_pixmap(ctx_, pix);
    }
    fz_catch(ctx_) { fz_rethrow(ctx_); }
  });
  PutResource(page, "XObject", name, ref);
}

void PdfFixture::AddResource(int page, const std::string& category, const std::string& name,
                             const std::string& object) {
  PutResource(page, category, name, ParseObject(object));
}

pdf_obj* PdfFixture::NewStream(const std::string& dictionary, const std::string& content) {
  pdf_obj* dict = ParseObject(dictionary);
  pdf_obj* ref = nullptr;
  Guarded(ctx_, "add stream", [&] {
    fz_buffer* buffer = nullptr;
    fz_var(buffer);
    fz_try(ctx_) {
      buffer = fz_new_buffer_from_copied_data(
          ctx_, reinterpret_cast<const unsigned char*>(content.data()), content.size());
      // The last argument says the content is not compressed yet. The result is an indirect
      // reference owned by the caller, and the document keeps its own hold on the dictionary.
      ref = pdf_add_stream(ctx_, doc_, buffer, dict, 0);
    }
    fz_always(ctx_) {
      fz_drop_buffer(ctx_, buffer);
      pdf_drop_obj(ctx_, dict);
    }
    fz_catch(ctx_) { fz_rethrow(ctx_); }
  });
  return ref;
}

void PdfFixture::AddStreamResource(int page, const std::string& category, const std::string& name,
                                   const std::string& dictionary, const std::string& content) {
  PutResource(page, category, name, NewStream(dictionary, content));
}

std::string PdfFixture::AddStreamObject(const std::string& dictionary, const std::string& content) {
  pdf_obj* ref = NewStream(dictionary, content);
  const std::string text = std::to_string(pdf_to_num(ctx_, ref)) + " 0 R";
  pdf_drop_obj(ctx_, ref);
  return text;
}

void PdfFixture::Save(const std::filesystem::path& path, const PdfEncryption& encryption) {
  pdf_write_options options = pdf_default_write_options;
  options.do_encrypt = CipherCode(encryption.cipher);
  options.permissions = -1;
  // Copies at most one byte less than each buffer holds, so a longer password is cut.
  std::strncpy(options.upwd_utf8, encryption.userPassword.c_str(), sizeof options.upwd_utf8 - 1);
  std::strncpy(options.opwd_utf8, encryption.ownerPassword.c_str(), sizeof options.opwd_utf8 - 1);
  const std::string name = path.string();
  Guarded(ctx_, "save", [&] { pdf_save_document(ctx_, doc_, name.c_str(), &options); });
}

std::vector<std::uint8_t> SolidRgb(int width, int height, std::uint8_t r, std::uint8_t g,
                                   std::uint8_t b) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
  for (std::size_t i = 0; i < rgb.size(); i += 3) {
    rgb[i] = r;
    rgb[i + 1] = g;
    rgb[i + 2] = b;
  }
  return rgb;
}

std::vector<std::uint8_t> GradientRgb(int width, int height) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
      // Red runs from 0 to 255 across the width: with width 3 the columns get 0, 127 and 255. The
      // divisor is 1 for a single column to avoid dividing by zero.
      p[0] = static_cast<std::uint8_t>(255 * x / (width > 1 ? width - 1 : 1));
      p[1] = static_cast<std::uint8_t>(255 * y / (height > 1 ? height - 1 : 1));
      // The mask wraps the sum, so blue also changes between neighbours: x = 7, y = 0 gives 259,
      // stored as 3.
      p[2] = static_cast<std::uint8_t>((x * 37 + y * 11) & 0xff);
    }
  }
  return rgb;
}

std::string RawPdfText(const std::vector<std::string>& objects) {
  std::string pdf = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    // The header is 9 bytes long, so object 1 starts at offset 9. Nothing may be inserted before
    // an object once its offset is taken.
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  // Entry 0 is the head of the free list, so three objects give a count and a /Size of 4.
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t offset : offsets) {
    char entry[24];
    // Each entry must be exactly 20 bytes, since readers find entries by that size: offset 9
    // becomes 0000000009 00000 n, a space and a newline.
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    pdf += entry;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\n";
  pdf += "startxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

void WriteTruncatedCopy(const std::filesystem::path& from, const std::filesystem::path& to,
                        std::uintmax_t bytes) {
  std::ifstream in(from, std::ios::binary);
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A count beyond the file's size copies it whole. The source is read in full before the target
  // is opened.
  if (bytes < data.size()) data.resize(bytes);
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
}
