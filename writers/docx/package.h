#pragma once
// Fixed texts and parts of the .docx package.
#include <vector>

#include "foundation/wstring.h"
#include "writers/common/package_folder.h"
#include "writers/docx/relationships.h"

// The template parts copied from Resource/DocxRes into the working folder.
const std::vector<PackageTemplatePart>& DocxTemplateParts();

// word/document.xml before and after the page markup.
const std::string& DocxDocumentStart();
const std::string& DocxDocumentEnd();

// word/_rels/document.xml.rels: the six fixed relationships, then one per list entry.
// `ocr` puts "http://" before web addresses without a scheme.
std::string BuildDocumentRelationshipsXml(const DocxRelationshipList& relationships, bool ocr);

// Body-level section properties of a continuous, empty last section of the given page size.
std::string BuildClosingSectionXml(float pageWidth, float pageHeight);
