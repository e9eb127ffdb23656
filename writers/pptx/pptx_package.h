#pragma once
// The package parts of a PowerPoint job that depend on its slides: the content types, the
// presentation with its slide list and slide size, and the presentation's relationships. The
// other parts (master, layouts, theme, properties) come unchanged from Resource/PptxRes.
#include <string>

std::string BuildContentTypesXml(int slideCount);
// The slide size is the largest page width and height of the job, within the format's range.
std::string BuildPresentationXml(int slideCount, float slideWidth, float slideHeight);
std::string BuildPresentationRelationshipsXml(int slideCount);
