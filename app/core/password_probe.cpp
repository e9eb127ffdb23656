/*
 * Passes the password question on to CDocProcessor, so callers need not include the processor's
 * header.
 */
#include "app/core/password_probe.h"

#include "engine/doc_processor.h"

int ProbeDocumentPassword(const WString& path, const std::string& userPassword,
                          const std::string& ownerPassword) {
  return CDocProcessor::ProbePassword(path, userPassword, ownerPassword);
}
