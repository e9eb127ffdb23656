#pragma once
// The PDF library's side of a PageStop: the cookie handed to every library call that runs a page,
// and the abort check of our own loops over a page's items.
#include <mupdf/fitz.h>

#include "engine/page_stop.h"

struct PageStop::Cookie {
  fz_cookie cookie{};
};

// The cookie to pass to the library while the stop's page runs.
inline fz_cookie* LibraryCookieOf(PageStop& stop) { return &stop.LibraryCookie().cookie; }

// True when the cookie (may be null) asks the page's work to stop. The flag is written by other
// threads; it is read here as the atomic it is meant to be.
bool CookieAborted(const fz_cookie* cookie);
// Throws the library's abort error when the cookie (may be null) asks the page's work to stop.
void ThrowIfCookieAborted(fz_context* ctx, const fz_cookie* cookie);
