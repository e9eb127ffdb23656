/*
 * Edits PDF files that are already on disk: each public function opens the file with MuPDF, adds
 * objects, saves the result beside it and renames it into place. Object text may hold placeholders
 * for objects whose numbers are known only once the file is open or the object is added, so they
 * become real references before Parse sees the text. A library error leads to the document and
 * context being dropped, and only then is std::runtime_error thrown.
 */
#include "support/pdf_fixture_text.h"

#include <stdexcept>

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

namespace {

// "@P<n>" replaced by "<object number> 0 R" of page n.
std::string WithPageRefs(fz_context* ctx, pdf_document* doc, std::string text) {
  std::size_t at = 0;
  while ((at = text.find("@P", at)) != std::string::npos) {
    std::size_t end = at + 2;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    const int page = std::stoi(text.substr(at + 2, end - at - 2));
    // With page 0 stored as object 5, "@P0" becomes "5 0 R".
    const int num = pdf_to_num(ctx, pdf_lookup_page_obj(ctx, doc, page));
    const std::string ref = std::to_string(num) + " 0 R";
    text.replace(at, end - at, ref);
    at += ref.size();
  }
  return text;
}

// Must be called inside an fz_try, since errors are rethrown to it. The caller owns the returned
// object.
pdf_obj* Parse(fz_context* ctx, pdf_document* doc, const std::string& text) {
  fz_stream* stm =
      fz_open_memory(ctx, reinterpret_cast<const unsigned char*>(text.data()), text.size());
  pdf_lexbuf lexbuf;
  pdf_lexbuf_init(ctx, &lexbuf, PDF_LEXBUF_SMALL);
  pdf_obj* obj = nullptr;
  fz_try(ctx) { obj = pdf_parse_stm_obj(ctx, doc, stm, &lexbuf); }
  fz_always(ctx) {
    pdf_lexbuf_fin(ctx, &lexbuf);
    fz_drop_stream(ctx, stm);
  }
  fz_catch(ctx) { fz_rethrow(ctx); }
  return obj;
}

// "<prefix><n>" replaced by "<refs[n]> 0 R".
std::string WithRefs(std::string text, const char* prefix, const std::vector<int>& refs) {
  std::size_t at = 0;
  while ((at = text.find(prefix, at)) != std::string::npos) {
    // Skips the two characters of the prefix, so a prefix of another length would not work. With
    // refs {7, 9}, "@S1" becomes "9 0 R".
    std::size_t end = at + 2;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    const std::size_t index = std::stoul(text.substr(at + 2, end - at - 2));
    const std::string ref = std::to_string(refs.at(index)) + " 0 R";
    text.replace(at, end - at, ref);
    at += ref.size();
  }
  return text;
}

}  // namespace

void AddPageAnnotations(const std::filesystem::path& path, int page,
                        const std::vector<std::string>& annotations) {
  std::vector<std::string> texts;
  fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
  if (ctx == nullptr) throw std::runtime_error("no context");
  pdf_document* doc = nullptr;
  const std::string name = path.string();
  // The library may still read from the source while it saves, so the output goes to another file.
  // It lies in the same folder, which suits the rename at the end.
  const std::string temp = name + ".tmp";
  bool ok = true;
  // The pointer is assigned inside fz_try and read after a possible long jump, so fz_var must keep
  // its value current.
  fz_var(doc);
  fz_try(ctx) {
    doc = pdf_open_document(ctx, name.c_str());
    for (const std::string& a : annotations) texts.push_back(WithPageRefs(ctx, doc, a));
    pdf_obj* pageObj = pdf_lookup_page_obj(ctx, doc, page);
    pdf_obj* annots = pdf_dict_get(ctx, pageObj, PDF_NAME(Annots));
    if (annots == nullptr) annots = pdf_dict_put_array(ctx, pageObj, PDF_NAME(Annots), 4);
    for (const std::string& text : texts) {
      pdf_obj* obj = Parse(ctx, doc, text);
      // Each of the two _drop calls takes over the object passed to it, so nothing is left to
      // release here.
      pdf_obj* ref = pdf_add_object_drop(ctx, doc, obj);
      pdf_array_push_drop(ctx, annots, ref);
    }
    pdf_write_options options = pdf_default_write_options;
    pdf_save_document(ctx, doc, temp.c_str(), &options);
  }
  fz_always(ctx) { pdf_drop_document(ctx, doc); }
  fz_catch(ctx) { ok = false; }
  fz_drop_context(ctx);
  if (!ok) throw std::runtime_error("cannot add annotations to " + name);
  // Reached only after a successful save and once the document is closed; until then the original
  // file is unchanged.
  std::filesystem::rename(temp, path);
}

void AddPageFont(const std::filesystem::path& path, int page, const std::string& resourceName,
                 const std::string& font, const std::vector<std::string>& objects,
                 const std::vector<FixtureStream>& streams) {
  fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
  if (ctx == nullptr) throw std::runtime_error("no context");
  pdf_document* doc = nullptr;
  const std::string name = path.string();
  const std::string temp = name + ".tmp";
  std::vector<int> streamRefs;
  std::vector<int> objectRefs;
  std::vector<std::string> texts;
  bool ok = true;
  fz_var(doc);
  fz_try(ctx) {
    doc = pdf_open_document(ctx, name.c_str());
    // Streams come first since both the objects and the font may name them. Their own dictionaries
    // are parsed as given, with no placeholders replaced.
    for (const FixtureStream& stream : streams) {
      pdf_obj* dict = Parse(ctx, doc, stream.dictionary);
      fz_buffer* buffer = fz_new_buffer_from_copied_data(
          ctx, reinterpret_cast<const unsigned char*>(stream.data.data()), stream.data.size());
      pdf_obj* ref = pdf_add_stream(ctx, doc, buffer, dict, 0);
      fz_drop_buffer(ctx, buffer);
      pdf_drop_obj(ctx, dict);
      streamRefs.push_back(pdf_to_num(ctx, ref));
      pdf_drop_obj(ctx, ref);
    }
    // Objects may name each other only backwards: each is added before the next is parsed.
    for (const std::string& object : objects) {
      // The inserted references contain no "@", so the second pass cannot alter what the first one
      // wrote.
      texts.push_back(WithRefs(WithRefs(object, "@S", streamRefs), "@O", objectRefs));
      pdf_obj* ref = pdf_add_object_drop(ctx, doc, Parse(ctx, doc, texts.back()));
      objectRefs.push_back(pdf_to_num(ctx, ref));
      pdf_drop_obj(ctx, ref);
    }
    texts.push_back(WithRefs(WithRefs(font, "@S", streamRefs), "@O", objectRefs));
    pdf_obj* fontRef = pdf_add_object_drop(ctx, doc, Parse(ctx, doc, texts.back()));
    pdf_obj* pageObj = pdf_lookup_page_obj(ctx, doc, page);
    pdf_obj* resources = pdf_dict_get(ctx, pageObj, PDF_NAME(Resources));
    if (resources == nullptr) resources = pdf_dict_put_dict(ctx, pageObj, PDF_NAME(Resources), 2);
    pdf_obj* fonts = pdf_dict_get(ctx, resources, PDF_NAME(Font));
    if (fonts == nullptr) fonts = pdf_dict_put_dict(ctx, resources, PDF_NAME(Font), 2);
    // Takes over fontRef, and replaces a font already stored under this name.
    pdf_dict_puts_drop(ctx, fonts, resourceName.c_str(), fontRef);
    pdf_write_options options = pdf_default_write_options;
    pdf_save_document(ctx, doc, temp.c_str(), &options);
  }
  fz_always(ctx) { pdf_drop_document(ctx, doc); }
  fz_catch(ctx) { ok = false; }
  fz_drop_context(ctx);
  if (!ok) throw std::runtime_error("cannot add a font to " + name);
  std::filesystem::rename(temp, path);
}
