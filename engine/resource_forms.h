#pragma once
// The forms a page's resources name, one level deep, for the looks that read a page's content
// bytes without interpreting them.
#include <mupdf/pdf.h>

// Whether `visit` (called with the form's object) holds for a form XObject with its stream that
// `resources` names; whatever else they name is passed over. Throws library errors.
template <typename Visit>
bool AnyResourceForm(fz_context* ctx, pdf_obj* resources, Visit visit) {
  pdf_obj* xobjects = pdf_dict_get(ctx, resources, PDF_NAME(XObject));
  const int n = pdf_dict_len(ctx, xobjects);
  for (int i = 0; i < n; ++i) {
    pdf_obj* xobject = pdf_dict_get_val(ctx, xobjects, i);
    if (pdf_name_eq(ctx, pdf_dict_get(ctx, xobject, PDF_NAME(Subtype)), PDF_NAME(Form)) &&
        pdf_is_stream(ctx, xobject) && visit(xobject)) {
      return true;
    }
  }
  return false;
}
