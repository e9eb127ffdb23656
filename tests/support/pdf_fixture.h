#pragma once
// Small PDF files made on the fly for tests, written by the PDF library's own writer: pages with
// hand-written content streams and the resources they name (fonts, pictures, shadings, patterns,
// forms), saved plain or encrypted.
//
//   PdfFixture pdf;
//   int page = pdf.AddPage("BT /F1 12 Tf 72 720 Td (Hello) Tj ET");
//   pdf.AddFont(page, "F1");
//   pdf.Save(dir / "hello.pdf");
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct fz_context;
struct pdf_document;
struct pdf_obj;

// How a saved file is encrypted.
enum class PdfCipher { None, Rc4_40, Rc4_128, Aes128, Aes256 };

struct PdfEncryption {
  PdfCipher cipher = PdfCipher::None;
  std::string userPassword;   // UTF-8
  std::string ownerPassword;  // UTF-8
};

// Failures throw std::runtime_error with the library's message.
class PdfFixture {
 public:
  PdfFixture();
  ~PdfFixture();
  PdfFixture(const PdfFixture&) = delete;
  PdfFixture& operator=(const PdfFixture&) = delete;

  // Appends a page (media box 0 0 width height, /Rotate rotate); returns its 0-based index.
  int AddPage(const std::string& content, float width = 612, float height = 792, int rotate = 0);

  // An entry of the page's own dictionary, written as PDF object text, e.g. ("UserUnit", "5000").
  void PutPageEntry(int page, const std::string& key, const std::string& object);

  // A standard Type 1 font (not embedded) under /Font /name.
  void AddFont(int page, const std::string& name, const std::string& baseFont = "Helvetica");
  // An RGB picture under /XObject /name; rgb holds width x height x 3 bytes, rows top down.
  void AddImage(int page, const std::string& name, int width, int height,
                const std::vector<std::uint8_t>& rgb);
  // Any resource written as PDF object text, e.g. a shading dictionary:
  //   AddResource(page, "Shading", "Sh1", "<< /ShadingType 2 /ColorSpace /DeviceRGB ... >>")
  void AddResource(int page, const std::string& category, const std::string& name,
                   const std::string& object);
  // A resource that is a stream: a tiling pattern or a form. dictionary is PDF object text.
  void AddStreamResource(int page, const std::string& category, const std::string& name,
                         const std::string& dictionary, const std::string& content);

  // A stream object of its own; returns its reference ("12 0 R") for use in other object text,
  // e.g. the group of a soft mask.
  std::string AddStreamObject(const std::string& dictionary, const std::string& content);

  void Save(const std::filesystem::path& path, const PdfEncryption& encryption = {});

  int PageCount() const { return static_cast<int>(resources_.size()); }

 private:
  pdf_obj* ParseObject(const std::string& text);
  pdf_obj* NewStream(const std::string& dictionary, const std::string& content);
  void PutResource(int page, const std::string& category, const std::string& name, pdf_obj* value);

  fz_context* ctx_ = nullptr;
  pdf_document* doc_ = nullptr;
  std::vector<pdf_obj*> resources_;  // one indirect resource dictionary per page
};

// Pixel helpers for building pictures.
std::vector<std::uint8_t> SolidRgb(int width, int height, std::uint8_t r, std::uint8_t g,
                                   std::uint8_t b);
// A picture whose colour changes across it, so scaling and placement show in a render.
std::vector<std::uint8_t> GradientRgb(int width, int height);

// The text of a PDF made of the numbered object bodies given (object 1 the catalog) with a correct
// cross-reference table, so that the library opens it without repairing: for files its own
// writer would refuse or mend, such as a page tree claiming a wrong page count.
std::string RawPdfText(const std::vector<std::string>& objects);

// Writes the first `bytes` bytes of `from` to `to` (a damaged copy).
void WriteTruncatedCopy(const std::filesystem::path& from, const std::filesystem::path& to,
                        std::uintmax_t bytes);
