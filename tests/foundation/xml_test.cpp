/*
 * Exercises the XML document and node classes from outside: input is written to a file in a
 * temporary folder or built from a fresh document, then read back through child lookups and
 * compared as UTF-8 text. Failed lookups give back a node object whose IsEmpty() is true, so the
 * tests ask that instead of comparing with null. The tests share helpers but no state, so they can
 * run in any order. Besides plain reading and writing they pin down what stays in place after a
 * failure and how long nodes live.
 */
#include "foundation/xml.h"

#include <gtest/gtest.h>
#include <string>

#include "foundation/text.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace {

WString W(const std::string& utf8) { return Utf8ToWide(utf8); }

// The result of GetText is dropped, so a missing node also comes out as an empty string; a test
// that must tell the two apart asks IsEmpty() as well.
std::string TextOf(const CXmlNodePtr& node) {
  WString text;
  node->GetText(text);
  return WideToUtf8(text);
}

// The input name is fixed, so a second call with the same folder overwrites the first input.
// EXPECT is used because ASSERT cannot appear in a function that returns a value; after a failed
// open the caller still gets a root and can check it for emptiness.
CXmlNodePtr OpenRoot(CXmlDocument& doc, const TempDir& dir, const std::string& xml) {
  WriteBytes(dir / "in.xml", xml);
  EXPECT_TRUE(doc.Open(W((dir / "in.xml").string())));
  return doc.GetRoot();
}

TEST(XmlDocument, CreateAndSaveWritesDeclarationAndRoot) {
  TempDir dir;
  CXmlDocument doc;
  ASSERT_TRUE(doc.Create());
  CXmlNodePtr root = doc.GetRoot();
  ASSERT_FALSE(root->IsEmpty());
  // The text mixes markup characters with letters of two and three UTF-8 bytes, so it survives the
  // round trip only if escaping and encoding agree between Save and Open.
  ASSERT_TRUE(root->NewChild(u"Area")->SetText(u"12.5 <&> ünï 中"));
  ASSERT_TRUE(doc.Save(W((dir / "t.xml").string())));

  const std::string saved = ReadBytes(dir / "t.xml");
  // With a start position of 0, rfind can match only at the very beginning, which makes this a
  // "starts with" check.
  EXPECT_EQ(saved.rfind("<?xml version=\"1.0\"?>", 0), 0u) << saved;
  EXPECT_NE(saved.find("<root>"), std::string::npos) << saved;

  CXmlDocument again;
  ASSERT_TRUE(again.Open(W((dir / "t.xml").string())));
  EXPECT_EQ(TextOf(again.GetRoot()->GetChild(u"Area")), "12.5 <&> ünï 中");
}

TEST(XmlDocument, SaveWithoutPathUsesTheStoredOne) {
  TempDir dir;
  CXmlDocument doc;
  EXPECT_FALSE(doc.Save());  // no document
  ASSERT_TRUE(doc.Create());
  EXPECT_FALSE(doc.Save());  // no path yet
  ASSERT_TRUE(doc.Save(W((dir / "a.xml").string())));
  // This child exists only in memory at first, so finding it in a.xml afterwards shows that the
  // call without a path wrote to that file again.
  doc.GetRoot()->NewChild(u"later");
  ASSERT_TRUE(doc.Save());
  EXPECT_NE(ReadBytes(dir / "a.xml").find("<later"), std::string::npos);
  EXPECT_FALSE(doc.Save(W((dir / "missing-folder" / "b.xml").string())));
  // Nothing but the saved file is left in the folder.
  int files = 0;
  // The listing is not recursive, but a newly made "missing-folder" would itself be counted, so a
  // count of 1 also shows that the failed save did not create it.
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 1);
}

TEST(XmlDocument, OpenFailuresAndWhatTheyKeep) {
  TempDir dir;
  CXmlDocument doc;
  EXPECT_FALSE(doc.Open(W((dir / "missing.xml").string())));
  EXPECT_TRUE(doc.GetRoot()->IsEmpty());  // no document was made
  EXPECT_FALSE(doc.Open(u""));

  CXmlNodePtr root = OpenRoot(doc, dir, "<root><a>1</a></root>");
  ASSERT_FALSE(root->IsEmpty());
  // An unreadable path (a folder, a missing file) leaves the current document in place.
  EXPECT_FALSE(doc.Open(W(dir.str())));
  EXPECT_FALSE(doc.Open(W((dir / "missing.xml").string())));
  EXPECT_EQ(TextOf(doc.GetRoot()->GetChild(u"a")), "1");

  // Readable but not well-formed: the document is dropped, no half of it kept.
  const char* broken[] = {
      "<root><a>1</a>",         // cut short
      "<root><a>1</b></root>",  // mismatched
      "",                       // empty
      "just text",              // no element
      "<a/><b/>",               // two document elements
      "<root>\x01</root",       // garbage
  };
  for (const char* text : broken) {
    WriteBytes(dir / "bad.xml", text);
    CXmlDocument fresh;
    // Starting from a created document makes the empty root below meaningful: the failed Open must
    // have dropped something that was there.
    ASSERT_TRUE(fresh.Create());
    EXPECT_FALSE(fresh.Open(W((dir / "bad.xml").string()))) << text;
    EXPECT_TRUE(fresh.GetRoot()->IsEmpty()) << text;
    EXPECT_FALSE(fresh.Save()) << text;
  }
  // Nodes handed out earlier keep their own document alive.
  EXPECT_EQ(TextOf(root->GetChild(u"a")), "1");
}

TEST(XmlDocument, NeverResolvesExternalEntitiesOrTheDtd) {
  TempDir dir;
  // The file really exists, so its text cannot be absent below merely because there was nothing to
  // read.
  WriteBytes(dir / "secret.txt", "TOP SECRET");
  const std::string secret = (dir / "secret.txt").string();
  CXmlDocument doc;
  CXmlNodePtr root = OpenRoot(doc, dir,
                              "<?xml version=\"1.0\"?>\n"
                              "<!DOCTYPE root [\n"
                              "  <!ENTITY xxe SYSTEM \"file://" +
                                  secret +
                                  "\">\n"
                                  "  <!ENTITY lol \"lollollollollol\">\n"
                                  "]>\n"
                                  "<root><a>&xxe;</a><b>&lol;&lol;</b><c>&lt;&#65;</c></root>");
  ASSERT_FALSE(root->IsEmpty());
  EXPECT_EQ(TextOf(root->GetChild(u"a")).find("SECRET"), std::string::npos);
  // Entities declared inside the document stay unexpanded too: a single expansion of
  // "lollollollollol" would already contain "lollol".
  EXPECT_EQ(TextOf(root->GetChild(u"b")).find("lollol"), std::string::npos);
  EXPECT_EQ(TextOf(root->GetChild(u"c")), "<A");  // the predefined ones still work

  // An external DTD is not fetched either: the document loads from its own text.
  WriteBytes(dir / "ext.xml",
             "<!DOCTYPE root SYSTEM \"http://127.0.0.1:1/x.dtd\"><root><k>v</k></root>");
  CXmlDocument ext;
  ASSERT_TRUE(ext.Open(W((dir / "ext.xml").string())));
  EXPECT_EQ(TextOf(ext.GetRoot()->GetChild(u"k")), "v");
}

TEST(XmlNode, GetChildByLocalNameAndCreate) {
  TempDir dir;
  CXmlDocument doc;
  CXmlNodePtr root = OpenRoot(doc, dir,
                              "<root xmlns:p=\"urn:x\"><p:Item>first</p:Item><Item>second</Item>"
                              "<Other/></root>");
  // Both p:Item and Item have this local name; the first in document order wins.
  EXPECT_EQ(TextOf(root->GetChild(u"Item")), "first");  // whatever the prefix
  EXPECT_TRUE(root->GetChild(u"item")->IsEmpty());      // names are case-sensitive
  EXPECT_TRUE(root->GetChild(u"Missing")->IsEmpty());
  EXPECT_EQ(root->GetChildren()->GetCount(), 3);

  CXmlNodePtr made = root->GetChild(u"Missing", true);
  ASSERT_FALSE(made->IsEmpty());
  EXPECT_EQ(root->GetChildren()->GetCount(), 4);
  EXPECT_TRUE(root->GetChild(u"Missing", true)->SetText(u"x"));  // found, not made again
  EXPECT_EQ(root->GetChildren()->GetCount(), 4);
  // The text was set through a second handle, so this shows that both handles stand for the same
  // element.
  EXPECT_EQ(TextOf(made), "x");
}

TEST(XmlNode, UnusableNamesGiveEmptyNodesAndChangeNothing) {
  CXmlDocument doc;
  ASSERT_TRUE(doc.Create());
  CXmlNodePtr root = doc.GetRoot();
  root->NewChild(u"a");
  // Some of these would change the meaning of a query if the name were pasted into it, such as the
  // ones with quotes or "]". Others simply are not XML names: empty, starting with a digit, or
  // holding a space or a control character.
  const WString names[] = {u"it's", u"'",   u"a' or '1'='1", u"a b", u"1abc",
                           u"",     u"a<b", u"x\u0001",      u"]",   u"a\"b"};
  for (const WString& name : names) {
    EXPECT_TRUE(root->GetChild(name)->IsEmpty()) << WideToUtf8(name);
    EXPECT_TRUE(root->GetChild(name, true)->IsEmpty()) << WideToUtf8(name);
    EXPECT_TRUE(root->NewChild(name)->IsEmpty()) << WideToUtf8(name);
  }
  // Ten names with two creating calls each would have left 21 children had they been accepted;
  // only "a" is there.
  EXPECT_EQ(root->GetChildren()->GetCount(), 1);
  // Names beyond ASCII are fine.
  EXPECT_FALSE(root->GetChild(u"Größe", true)->IsEmpty());
  EXPECT_FALSE(root->GetChild(u"Größe")->IsEmpty());
}

TEST(XmlNode, TextValueAndDefaults) {
  TempDir dir;
  CXmlDocument doc;
  CXmlNodePtr root = OpenRoot(doc, dir,
                              "<root><v>\n  7 1\n</v><e/><m>a<i>b </i><![CDATA[<c>]]></m>"
                              "<cd><![CDATA[ x ]]></cd><mix> a<![CDATA[ b ]]> </mix></root>");
  // White space around the text is not part of it, except inside CDATA.
  EXPECT_EQ(TextOf(root->GetChild(u"v")), "7 1");
  // The pieces are "a", "b " and "<c>". The space after "b" stays because more text follows it;
  // only the two ends of the joined text are trimmed.
  EXPECT_EQ(TextOf(root->GetChild(u"m")), "ab <c>");  // all text below, in order
  EXPECT_EQ(TextOf(root->GetChild(u"cd")), " x ");
  // The pieces are " a", " b " from CDATA and " ". The outer spaces go, but the one at the end of
  // the CDATA stays, which leaves "a b ".
  EXPECT_EQ(TextOf(root->GetChild(u"mix")), "a b ");

  CXmlNodePtr e = root->GetChild(u"e");
  EXPECT_EQ(e->GetValue(), u"");
  EXPECT_EQ(e->GetValue(u"300"), u"300");  // written into the element
  EXPECT_EQ(TextOf(e), "300");
  // The element has text by now, so a different default is neither returned nor written.
  EXPECT_EQ(e->GetValue(u"other"), u"300");

  // SetText replaces children; it stops at a NUL and drops what XML can't carry.
  CXmlNodePtr m = root->GetChild(u"m");
  WString dirty = u"ok";
  // The control characters, the noncharacter 0xFFFE and the lone surrogate 0xD800 are dropped, "!"
  // is kept and the NUL ends the text before "after": "ok" plus "!" gives "ok!". Appending one
  // character at a time puts the NUL inside the string, where a literal would end.
  for (WChar c : {WChar(0x01), WChar(0x08), WChar(0xFFFE), WChar(0xD800), WChar(u'!'), WChar(0)}) {
    dirty += c;
  }
  dirty += u"after";
  ASSERT_TRUE(m->SetText(dirty));
  // The element has text at this point, so HasChildren counts elements only.
  EXPECT_FALSE(m->HasChildren());
  EXPECT_EQ(TextOf(m), "ok!");
  ASSERT_TRUE(doc.Save(W((dir / "out.xml").string())));
  CXmlDocument again;
  ASSERT_TRUE(again.Open(W((dir / "out.xml").string())));
  EXPECT_EQ(TextOf(again.GetRoot()->GetChild(u"m")), "ok!");
  EXPECT_EQ(TextOf(again.GetRoot()->GetChild(u"e")), "300");
}

TEST(XmlNode, EmptyNodeFailsQuietly) {
  CXmlNode empty;
  // The old content shows that GetText clears its output even when it fails.
  WString text = u"stale";
  EXPECT_FALSE(empty.GetText(text));
  EXPECT_TRUE(text.empty());
  EXPECT_FALSE(empty.SetText(u"x"));
  EXPECT_EQ(empty.GetValue(u"d"), u"d");
  EXPECT_TRUE(empty.GetChild(u"a", true)->IsEmpty());
  EXPECT_TRUE(empty.NewChild(u"a")->IsEmpty());
  EXPECT_FALSE(empty.HasChildren());
  CXmlNodesPtr list = empty.GetChildren();
  // A count of -1 means there is no element behind the list; an element without children gives 0.
  EXPECT_EQ(list->GetCount(), -1);
  EXPECT_TRUE(list->GetItem(0)->IsEmpty());
}

TEST(XmlNodes, CountAndItems) {
  TempDir dir;
  CXmlDocument doc;
  // The root has five child nodes, but the text and the comment are not counted and do not shift
  // the indexes, so <b> is item 1.
  CXmlNodePtr root = OpenRoot(doc, dir, "<root><a>1</a>text<!--c--><b>2</b><c/></root>");
  EXPECT_TRUE(root->HasChildren());
  CXmlNodesPtr list = root->GetChildren();
  ASSERT_EQ(list->GetCount(), 3);
  EXPECT_EQ(TextOf(list->GetItem(0)), "1");
  EXPECT_EQ(TextOf(list->GetItem(1)), "2");
  EXPECT_FALSE(list->GetItem(2)->IsEmpty());
  EXPECT_TRUE(list->GetItem(3)->IsEmpty());
  EXPECT_TRUE(list->GetItem(-1)->IsEmpty());

  CXmlNodePtr leaf = list->GetItem(2);
  EXPECT_FALSE(leaf->HasChildren());
  EXPECT_EQ(leaf->GetChildren()->GetCount(), 0);
  EXPECT_TRUE(leaf->GetChildren()->GetItem(0)->IsEmpty());
}

TEST(XmlDocument, NodesOutliveTheirDocument) {
  CXmlNodePtr child;
  {
    CXmlDocument doc;
    ASSERT_TRUE(doc.Create());
    // Only the node handle is kept. The tree it belongs to loses its document twice over, by the
    // second Create and by the end of the block, and must still accept changes.
    child = doc.GetRoot()->NewChild(u"kept");
    ASSERT_TRUE(doc.Create());  // drops the first document
  }
  EXPECT_TRUE(child->SetText(u"still here"));
  EXPECT_EQ(TextOf(child), "still here");
}

TEST(XmlDocument, DeepNestingDoesNotOverflow) {
  TempDir dir;
  std::string xml;
  // Code that recursed once per level while parsing, collecting text or freeing the tree could run
  // out of stack at this depth. The freeing is tested too, when the locals go away at the end.
  const int depth = 100000;
  for (int i = 0; i < depth; ++i) xml += "<d>";
  xml += "deep";
  for (int i = 0; i < depth; ++i) xml += "</d>";
  CXmlDocument doc;
  CXmlNodePtr root = OpenRoot(doc, dir, xml);
  EXPECT_EQ(TextOf(root), "deep");
}

}  // namespace
