// Page links: reading link annotations, address normalisation, attaching links to words and
// pictures, anchors, and filing page links under their target page.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/page_links.h"
#include "foundation/text.h"
#include "mupdf_test_util.h"
#include "support/pdf_fixture.h"
#include "support/pdf_fixture_text.h"
#include "support/temp_dir.h"

using nsPDFData::CTextLine;
using nsPDFData::CTextPage;
using nsPDFData::CTextWord;

namespace {

std::string Link(const std::string& rect, const std::string& action) {
  return "<< /Type /Annot /Subtype /Link /Rect [" + rect + "] " + action + " >>";
}

TEST(PageLinks, ReadsUriGoToAndSkipsLaunchAndRemote) {
  TempDir dir;
  PdfFixture pdf;
  pdf.AddPage("");
  pdf.AddPage("");
  const auto path = dir / "links.pdf";
  pdf.Save(path);
  AddPageAnnotations(path, 0,
                     {Link("70 715 110 735", "/A << /S /URI /URI (www.a.com) >>"),
                      Link("70 695 110 715", "/A << /S /URI /URI (mailto:a@b) >>"),
                      Link("70 675 110 695", "/Dest [@P1 /XYZ 0 700 0]"),
                      Link("70 655 110 675", "/A << /S /GoTo /D [@P1 /FitH 500] >>"),
                      Link("70 635 110 655", "/A << /S /Launch /F (run.exe) >>"),
                      Link("70 615 110 635", "/A << /S /GoToR /F (other.pdf) /D [0 /Fit] >>")});
  OpenedPdf opened(path);
  ASSERT_TRUE(opened.ok());
  fz_context* ctx = opened.ctx();
  fz_page* page = fz_load_page(ctx, opened.doc(), 0);
  const std::vector<RawPageLink> links = ReadPageLinks(ctx, page);
  fz_drop_page(ctx, page);
  ASSERT_EQ(links.size(), 4u);
  EXPECT_TRUE(links[0].isUri);
  EXPECT_EQ(links[0].uri, "www.a.com");  // as written, without a scheme
  EXPECT_FLOAT_EQ(links[0].rect.x, 70);
  EXPECT_FLOAT_EQ(links[0].rect.y, 792 - 735);
  EXPECT_FLOAT_EQ(links[0].rect.height, 20);
  EXPECT_EQ(links[1].uri, "mailto:a@b");
  EXPECT_FALSE(links[2].isUri);
  EXPECT_EQ(links[2].targetPage, 1);
  EXPECT_FLOAT_EQ(links[2].destY, 92);
  EXPECT_EQ(links[3].targetPage, 1);
}

TEST(PageLinks, AddressNormalisation) {
  const struct {
    const char* uri;
    bool kept;
    int kind;
    const char16_t* text;
  } cases[] = {
      {"mailto:a@b", true, kLinkMail, u"a@b"},
      {"write mailto:x@y", true, kLinkMail, u"x@y"},
      {"to:mailto:x@y", true, kLinkMail, u"x@y"},
      {"http://", true, kLinkWeb, u"http://http://"},
      {"a.com", true, kLinkWeb, u"http://a.com"},
      {"www.a.com", true, kLinkWeb, u"http://www.a.com"},
      {"https://x.org/", true, kLinkWeb, u"https://x.org/"},
      {"http://x.org/", true, kLinkWeb, u"http://x.org/"},
      {"see:http://x.org/p", true, kLinkWeb, u"http://x.org/p"},
      {"seehttps://q.org", true, kLinkWeb, u"https://q.org"},
      // Schemes are read without case; file transfer addresses open as they stand.
      {"HTTP://X.ORG/", true, kLinkWeb, u"HTTP://X.ORG/"},
      {"see HTTPS://q.org", true, kLinkWeb, u"HTTPS://q.org"},
      {"MAILTO:a@b", true, kLinkMail, u"a@b"},
      {"ftp://ftp.x.org/pub/", true, kLinkWeb, u"ftp://ftp.x.org/pub/"},
      {"FTPS://x.org/f", true, kLinkWeb, u"FTPS://x.org/f"},
      // A host with its port is a web address; a script, a file, a telephone number and a place
      // relative to the document are none and make no link.
      {"example.org:8080/a", true, kLinkWeb, u"http://example.org:8080/a"},
      {"javascript:alert(1)", false, 0, u""},
      {"file:///etc/passwd", false, 0, u""},
      {"tel:+441234", false, 0, u""},
      {"../../../etc/passwd", false, 0, u""},
      {"#top", false, 0, u""},
      // Encoded bytes stay; blanks, control characters and a stray "%" inside are encoded;
      // blanks around the address are no part of it.
      {"http://x.org/a%20b", true, kLinkWeb, u"http://x.org/a%20b"},
      {"http://x.org/caf%C3%A9?q=a+b&lang=fr", true, kLinkWeb,
       u"http://x.org/caf%C3%A9?q=a+b&lang=fr"},
      {"http://x.org/a b\tc", true, kLinkWeb, u"http://x.org/a%20b%09c"},
      {"http://x.org/100%", true, kLinkWeb, u"http://x.org/100%25"},
      {"http://x.org/%zz%4", true, kLinkWeb, u"http://x.org/%25zz%254"},
      {" http://x.org/ \n", true, kLinkWeb, u"http://x.org/"},
      {"mailto:a b@c", true, kLinkMail, u"a%20b@c"},
      {" \t ", false, 0, u""},
  };
  for (const auto& c : cases) {
    RawPageLink raw;
    raw.isUri = true;
    raw.uri = c.uri;
    LinkItem item;
    ASSERT_EQ(MakeLinkItem(raw, item), c.kept) << c.uri;
    if (!c.kept) continue;
    EXPECT_EQ(item.kind, c.kind) << c.uri;
    EXPECT_EQ(item.text, WString(c.text)) << c.uri;
  }
  RawPageLink toPage;
  toPage.targetPage = 4;
  LinkItem item;
  ASSERT_TRUE(MakeLinkItem(toPage, item));
  EXPECT_EQ(item.kind, kLinkPage);
  EXPECT_EQ(item.targetPage, 5);
  EXPECT_EQ(item.text, u"5");
  toPage.targetPage = -1;
  EXPECT_FALSE(MakeLinkItem(toPage, item));
}

// The test words, kept for the whole test program.
nsPDFData::NodeArena& Nodes() {
  static nsPDFData::NodeArena arena;
  return arena;
}

CTextWord* NewWord(float x, float y, float w, float h) {
  auto* word = Nodes().Make<CTextWord>();
  word->text.assign(1, u'w');
  word->rect = {x, y, w, h};
  return word;
}

// One block, paragraph and line holding `words`.
void AddLine(CTextPage& page, std::initializer_list<CTextWord*> words) {
  auto* line = page.arena.Make<CTextLine>(nsPDFData::kTextLine);
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (CTextWord* w : words) {
    line->words.push_back(w);
    x0 = std::min(x0, w->rect.x);
    y0 = std::min(y0, w->rect.y);
    x1 = std::max(x1, w->rect.x + w->rect.width);
    y1 = std::max(y1, w->rect.y + w->rect.height);
  }
  line->rect = {x0, y0, x1 - x0, y1 - y0};
  auto* paragraph = page.arena.Make<CTextLine>(nsPDFData::kTextParagraph);
  paragraph->rect = line->rect;
  paragraph->children.push_back(line);
  auto* block = page.arena.Make<CTextLine>(nsPDFData::kTextBlock);
  block->rect = line->rect;
  block->children.push_back(paragraph);
  page.blocks.push_back(block);
}

std::unique_ptr<LinkItem> NewLink(LinkKind kind, RectF rect, int targetPage = 0) {
  auto link = std::make_unique<LinkItem>();
  link->kind = kind;
  link->rect = rect;
  link->targetPage = targetPage;
  link->text = kind == kLinkPage ? IntToWString(10, targetPage) : WString(u"http://a.com");
  return link;
}

TEST(PageLinks, WordsTakeLinksAnchorsAndPicturesTakeTheRest) {
  CTextPage page;
  CTextWord* a = NewWord(10, 10, 20, 10);
  CTextWord* b = NewWord(35, 10, 20, 10);
  CTextWord* half = NewWord(60, 10, 20, 10);   // covered only half its height
  CTextWord* wide = NewWord(100, 10, 40, 10);  // sticks out of its link
  CTextWord* hair = NewWord(150, 10, 20, 10);  // out of its link by a hair at both ends
  CTextWord* later = NewWord(10, 40, 20, 10);
  AddLine(page, {a, b, half, wide, hair});
  AddLine(page, {later});
  auto* pictureUnderWords = page.arena.Make<ImageItem>();
  pictureUnderWords->rect = {12, 11, 5, 5};
  auto* pictureAlone = page.arena.Make<ImageItem>();
  pictureAlone->rect = {300, 300, 50, 50};
  auto* pictureOutByAHair = page.arena.Make<ImageItem>();
  pictureOutByAHair->rect = {399, 399, 51, 52};  // rounded out to whole points
  page.images = {pictureUnderWords, pictureAlone, pictureOutByAHair};

  PageLinkLists lists(3);
  int anchor = 1;
  std::vector<std::unique_ptr<LinkItem>> links;
  links.push_back(NewLink(kLinkPage, {5, 5, 60, 20}, 2));          // a and b
  links.push_back(NewLink(kLinkPage, {55, 15, 40, 20}, 3));        // half: 5 of 10 high
  links.push_back(NewLink(kLinkPage, {105, 5, 30, 20}, 2));        // wide sticks out
  links.push_back(NewLink(kLinkPage, {150.1f, 5, 19.8f, 20}, 2));  // hair
  links.push_back(NewLink(kLinkPage, {5, 35, 40, 20}, 7));  // later; target beyond the document
  links.push_back(NewLink(kLinkWeb, {290, 290, 70, 70}));   // the lone picture
  links.push_back(NewLink(kLinkMail, {400, 400, 50, 50}));  // the picture out by a hair
  const LinkItem* first = links[0].get();
  AttachAndFileLinks(links, page, lists, anchor);
  EXPECT_TRUE(links.empty());
  EXPECT_EQ(a->linkKind, kLinkPage);
  EXPECT_EQ(a->linkText, u"2");
  EXPECT_EQ(a->linkAnchor, 1);
  EXPECT_EQ(b->linkAnchor, 1);
  EXPECT_EQ(half->linkKind, kNoLink);
  EXPECT_EQ(wide->linkKind, kNoLink);
  EXPECT_EQ(hair->linkKind, kLinkPage);
  EXPECT_EQ(hair->linkAnchor, 2);
  EXPECT_EQ(later->linkAnchor, 3);
  EXPECT_EQ(anchor, 4);
  EXPECT_EQ(pictureUnderWords->linkKind, kNoLink);
  EXPECT_EQ(pictureAlone->linkKind, kLinkWeb);
  EXPECT_EQ(pictureAlone->linkText, u"http://a.com");
  EXPECT_EQ(pictureOutByAHair->linkKind, kLinkMail);
  // Page links within the document are filed under their target; the others are gone.
  ASSERT_EQ(lists[1].size(), 3u);
  EXPECT_EQ(lists[1].front().get(), first);
  EXPECT_EQ(lists[2].size(), 1u);
}

TEST(PageLinks, FloatingWordsTakeLinks) {
  CTextPage page;
  auto* group = page.arena.Make<CTextLine>(nsPDFData::kTextLine);
  CTextWord* word = NewWord(10, 10, 10, 40);
  group->words.push_back(word);
  group->rect = word->rect;
  auto* item = page.arena.Make<CFloatItem>();
  item->object = group;
  page.floatItems.push_back(item);
  PageLinkLists lists(1);
  int anchor = 1;
  std::vector<std::unique_ptr<LinkItem>> links;
  links.push_back(NewLink(kLinkWeb, {0, 0, 30, 60}));
  AttachAndFileLinks(links, page, lists, anchor);
  EXPECT_EQ(word->linkKind, kLinkWeb);
  EXPECT_EQ(anchor, 1);
}

}  // namespace
