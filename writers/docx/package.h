#pragma once
// Fixed texts and parts of the .docx package.
#include <vector>

#include "foundation/wstring.h"
#include "writers/docx/relationships.h"

// A template part copied from Resource/DocxRes (source) into the working folder (destination).
struct DocxTemplatePart {
  const char16_t* source;
  const char16_t* destination;
};
const std::vector<DocxTemplatePart>& DocxTemplateParts();

// word/document.xml before and after the page markup.
const WString& DocxDocumentStart();
const WString& DocxDocumentEnd();

// word/_rels/document.xml.rels: the six fixed relationships, then one per list entry.
// `ocr` puts "http://" before web addresses without a scheme.
WString BuildDocumentRelationshipsXml(const DocxRelationshipList& relationships, bool ocr);

// Body-level section properties of a continuous, empty last section of the given page size.
WString BuildClosingSectionXml(float pageWidth, float pageHeight);
