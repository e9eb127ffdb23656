/*
 * Builds small pages and checks substrings of the string PageTreeJson returns, so the tests pin
 * field order and number format without parsing the JSON.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "layout/flow/page_tree_json.h"
#include "layout/kit/layout_kit.h"

using namespace kit;

TEST(PageTreeJson, BlocksAndFloatsWithTheirFields) {
  PageBuilder b;
  b.RawLine("Say \"hi\"", 72, 100);
  auto* item = KitArena().Make<CFloatItem>();
  item->object = MakeTable(Rect(10, 20, 30, 40), 2, 3);
  item->rotation = 90;
  b.page()->floatItems.push_back(item);
  std::string json = PageTreeJson(*b.page());
  // A match at position 0 anchors the check to the very start of the output.
  EXPECT_EQ(json.rfind("{\"blocks\":[{\"kind\":5,\"x\":72,\"y\":100,", 0), 0u) << json;
  EXPECT_NE(json.find("\"text\":\"\\\"hi\\\"\""), std::string::npos) << json;
  // The float's own rect was never set and reads 0; the 10 belongs to its table.
  EXPECT_NE(json.find("\"floating\":[{\"x\":0,\"y\":0,\"w\":0,\"h\":0,\"rotation\":90,\"object\":{"
                      "\"kind\":3,\"x\":10"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("\"rows\":2,\"cols\":3"), std::string::npos);
}

TEST(PageTreeJson, NonFiniteNumbersBecomeNull) {
  PageBuilder b;
  // JSON has no literal for NaN.
  b.RawLine("x", 72, 100)->rect.width = NAN;
  std::string json = PageTreeJson(*b.page());
  EXPECT_NE(json.find("\"w\":null"), std::string::npos) << json;
}
