#pragma once
// Web addresses as links carry them: which ones open as they stand and which need a scheme put
// in front. The engine reads link addresses with these rules and the writers that add a scheme
// to a bare address use the same, so both agree on what counts as one.
#include <string_view>

// Whether the address starts with a scheme readers open as it stands: the web's (http, https)
// or file transfer (ftp, ftps). Schemes are compared without case: older documents write
// "HTTP://". Anything else (a bare host name such as "www.example.org") needs "http://" before
// it to open as a web address.
bool HasOpenableScheme(std::u16string_view address);
bool HasOpenableScheme(std::string_view address);

// Whether the address is no web address a scheme could be put before: it starts with a scheme
// of another kind ("javascript:", "file:", "data:", "tel:"; a scheme's letters, digits, "+", "-"
// and "." before a colon that no digit follows, for "example.org:8080" is a host and its port)
// or it is a reference relative to the document ("../notes.pdf", "/path", "#top"). "http://" put
// before such an address makes no address at all.
bool IsNoWebAddress(std::u16string_view address);

// Where `needle` (lower-case ASCII) first occurs in `text` from `from` on, letters compared
// without case; npos when it does not.
std::size_t FindIgnoringAsciiCase(std::u16string_view text, std::string_view needle,
                                  std::size_t from = 0);
