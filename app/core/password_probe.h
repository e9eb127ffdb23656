#pragma once
// Whether a PDF opens, and with which password, asked without converting anything: the window
// asks it when files are added and when the user types a password.
#include <string>

#include "engine/doc_open_result.h"
#include "foundation/wstring.h"

// Opens, tests and closes the file with the user password, or the owner password when the user
// password is empty (each tried as UTF-8 and as code page 936). Returns the page count, or a
// DocOpenResult below 0 (kOpenBadPassword when the document refuses the password).
int ProbeDocumentPassword(const WString& path, const std::string& userPassword,
                          const std::string& ownerPassword);
