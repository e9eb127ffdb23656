#pragma once
// Helpers of the run markup shared with the package assembly and the tests.
#include <vector>

#include "foundation/wstring.h"
#include "writers/docx/relationships.h"

// The decimal page number of a page link; 0 when the text is not one.
int ParseLinkPage(const WString& text);

// True when lower <= trunc(value) <= upper.
bool IsIntBetween(double value, double upper, double lower);
// The WordprocessingML highlight name nearest to a colour of channels 0..255.
WString HighlightColorName(double red, double green, double blue);

// The Target text of a link relationship: escaped, "mailto:" put before a mail address that
// lacks it, and (addWebScheme) "http://" before a web address without a scheme.
WString BuildRelationshipTarget(const DocxRelationship& relationship, bool addWebScheme);
