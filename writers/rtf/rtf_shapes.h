#pragma once
// Drawing objects of RTF: the page's drawn paths as free-form shapes behind the text, and the
// floating text boxes that hold pictures, floating paragraphs and tables. All are placed
// relative to the page.
#include <string>
#include <vector>

#include "model/draw_items.h"
#include "model/image_item.h"
#include "writers/rtf/rtf_ids.h"
#include "writers/rtf/rtf_numbers.h"

// A line break and one shape property group.
std::string RtfShapeProp(const std::string& name, const std::string& value);
std::string RtfShapeProp(const std::string& name, int value);
// More than two pieces and the last one ends exactly where another one starts.
bool IsClosedOutline(const std::vector<std::unique_ptr<DrawItem>>& pieces);
// Whether a drawn outline ends where it started.
enum class OutlineEnd { kOpen, kClosed };
// "pSegmentInfo" for `count` points, open or closed.
std::string BuildRtfSegmentInfo(int count, OutlineEnd end);
// All drawing groups of a page, group k with z number k.
std::string BuildRtfShapes(const std::vector<DrawGroup*>& groups, RtfTwipsRule rule,
                           RtfIdSource& ids);
// A floating box around `content`, a little larger than the rectangle (left, top, right,
// bottom in points) so that its last line is not cut. Its text turned by `angle` degrees runs top
// to bottom for angles 1..180, bottom to top for 181..360; at 0 it runs across.
std::string BuildRtfTextBox(const std::string& content, float left, float top, float right,
                            float bottom, int z, int angle, RtfTwipsRule rule, RtfIdSource& ids);
// The same box, added to `text`.
void AppendRtfTextBox(std::string& text, const std::string& content, float left, float top,
                      float right, float bottom, int z, int angle, RtfTwipsRule rule,
                      RtfIdSource& ids);
// The same box in two halves, for content written straight into `text` between them: the
// opening takes the box's two ids, the closing ends it.
void AppendRtfTextBoxOpening(std::string& text, float left, float top, float right, float bottom,
                             int z, int angle, RtfTwipsRule rule, RtfIdSource& ids);
void AppendRtfTextBoxClosing(std::string& text);
// A JPEG picture as an RTF picture group, shown at its size on the page; Append adds it to
// `text`, its data's hex written straight in.
std::string BuildRtfPicture(const ImageItem& picture, RtfTwipsRule rule);
void AppendRtfPicture(std::string& text, const ImageItem& picture, RtfTwipsRule rule);
