/*
 * Checks the XML reader through its observable results: whether a load succeeds, which error it
 * records, and the tree it leaves behind, written as one line by DumpXml. Most cases are table
 * rows run by CheckCases, each with its own root and its own options. The other tests each cover
 * one behaviour: forceParse, the returned position, keeping only the first error, the copy
 * options, the depth bound, the lookups, the entity table, and the scanning helpers in XmlText.
 */
#include <gtest/gtest.h>

#include <string>

#include "XmlDump.h"
#include "xml/XmlElement.h"
#include "xml/XmlText.h"

namespace {

// One row of a load table. The expected tree is compared as a string, so "" expects a root with an
// empty name and no attributes, value or children.
struct LoadCase {
    const char* text;
    bool ok;
    int errorCode;     // recorded error, XML_ERROR_NONE when none
    const char* tree;  // DumpXml of the root after the load
};

// Each row gets a fresh XmlParseOptions and XmlElement, because options keep the first error
// recorded and would carry it into the next row. The row's text is streamed into each failure
// message so the failing row can be identified. Parent links are checked for the root's direct
// children only.
void CheckCases(const LoadCase* cases, std::size_t count, bool forceParse) {
    for (std::size_t i = 0; i < count; ++i) {
        const LoadCase& c = cases[i];
        XmlParseOptions options;
        options.forceParse = forceParse;
        XmlElement root;
        const char* result = root.Load(c.text, options);
        EXPECT_EQ(c.ok, result != nullptr) << c.text;
        EXPECT_EQ(c.errorCode, options.errorCode) << c.text << " / " << options.errorText;
        EXPECT_EQ(c.tree, DumpXml(root)) << c.text;
        for (const auto& child : root.children) EXPECT_EQ(&root, child->parent) << c.text;
    }
}

}  // namespace

TEST(XmlReader, LoadsDocuments) {
    const LoadCase cases[] = {
        {"<a x=\"1\" y='2'/>", true, 0, "a[x=1 y=2]"},
        // Only the first non-blank text run is kept; a blank first run is replaced.
        {"<a>one<b/>two</a>", true, 0, "a\"one\"(b)"},
        {"<a> <b/>two</a>", true, 0, "a\"two\"(b)"},
        {"<a x=\"say \\\"hi\\\"\"/>", true, 0, "a[x=say \"hi\"]"},
        {"<a x=\"&lt;&amp;&gt;\" y='&ampx &quot;&apos;'/>", true, 0, "a[x=<&> y=&ampx \"']"},
        {"<a>&lt;b&gt; &#65; &AMP;</a>", true, 0, "a\"<b> &#65; &AMP;\""},
        {"<a><!-- note --><b/></a>", true, 0, "a(#COMMENT\" note \" b)"},
        {"<a><![CDATA[x<y>&amp;]]><b/></a>", true, 0, "a(#CDATA\"x<y>&amp;\" b)"},
        {"<?xml version=\"1.0\"?>\r\n<!-- top --><a/>", true, 0, "a"},
        {"<a><?pi x?>text<b/></a>", true, 0, "a\"text\"(b)"},
        {"<a><b>", true, 0, "a(b)"},  // elements left open at the end are accepted
        {"\xEF\xBB\xBF<a>\xE4\xB8\xAD</a>", true, 0, "a\"\xE4\xB8\xAD\""},
        {"<a b=1 c = 'x y'></a >tail", true, 0, "a[b=1 c=x y]"},
        {"<a flag ><b/></a>", true, 0, "a[flag=](b)"},
        {"<a>C:\\\\dir\\x</a>", true, 0, "a\"C:\\dirx\""},
        {"<a>x\\<b/>y</a>", true, 0, "a\"x<b/>y\""},        // an escaped '<' is text
        {"<a><!-- open", true, 0, "a(#COMMENT\" open\")"},  // runs to the end
        {"<a><b></b><c/></a><d/>", true, 0, "a(b c)"},
        {"<a x='\xFF\xC3'>\xE4\xB8</a>", true, 0, "a[x=\xFF\xC3]\"\xE4\xB8\""},  // bytes kept
        // Failures.
        {"hello", false, 0, ""},
        {"", false, 0, ""},
        {"<a x='1", false, 0, "a[x=1]"},
        {"<a", false, 0, "a"},
        {"<!-- <a/>", false, 0, ""},  // an open comment before the root hides it
        {"<a/ >", false, XML_ERROR_ELEMENT_NOT_CLOSED, "a"},
        {"<a><b/></a", false, XML_ERROR_END_TAG_CUT, "a(b)"},
        {"<a></A>", false, XML_ERROR_END_TAG_MISMATCH, "a"},
        {"<a><b></a></b>", false, XML_ERROR_END_TAG_MISMATCH, "a(b)"},
        {"<a b", false, XML_ERROR_ATTRIBUTE, "a"},
        {"<a flag><b/></a>", false, XML_ERROR_ATTRIBUTE, "a"},  // a bare name runs on
    };
    // With forceParse off, any mismatched end tag fails the load, as in the rows expecting
    // XML_ERROR_END_TAG_MISMATCH.
    CheckCases(cases, std::size(cases), false);
}

TEST(XmlReader, ForceParseReadsPastMismatchedEndTags) {
    const LoadCase cases[] = {
        {"<a></A><b/></a>", true, 0, "a(b)"},
        {"<a><b></c><d/></b></a>", true, 0, "a(b(d))"},
    };
    // With forceParse on, a mismatched end tag is passed over instead of failing:
    // "<a></A><b/></a>" loads as a(b), while the same kind of input fails in the table above.
    CheckCases(cases, std::size(cases), true);
}

TEST(XmlReader, ReturnsThePositionAfterTheElement) {
    const char* text = "  <a><b/></a>rest";
    XmlElement root;
    // Leading blanks are skipped, and the pointer returned points just past the root's end tag, at
    // "rest".
    EXPECT_STREQ("rest", root.Load(text));
    // Loading again replaces the old tree.
    EXPECT_NE(nullptr, root.Load("<c x='1'/>"));
    EXPECT_EQ("c[x=1]", DumpXml(root));
    // The string form stops at a NUL byte.
    EXPECT_NE(nullptr, root.Load(std::string_view("<d>\0<e/>", 8)));
    EXPECT_EQ("d", DumpXml(root));
    // The string form never looks at the byte after its end.
    EXPECT_NE(nullptr, root.Load(std::string_view("<a><b><c", 6)));
    EXPECT_EQ("a(b)", DumpXml(root));
}

TEST(XmlReader, RecordsOnlyTheFirstError) {
    XmlParseOptions options;
    XmlElement root;
    // Both loads share one options object: "<a/ x>" would record ELEMENT_NOT_CLOSED on its own,
    // but the code stays at the first error.
    EXPECT_EQ(nullptr, root.Load("<a></b>", options));
    EXPECT_EQ(XML_ERROR_END_TAG_MISMATCH, options.errorCode);
    EXPECT_EQ("'<a> ... </b>' is not wel-formed.", options.errorText);
    EXPECT_EQ(nullptr, root.Load("<a/ x>", options));
    EXPECT_EQ(XML_ERROR_END_TAG_MISMATCH, options.errorCode);

    const std::pair<const char*, const char*> texts[] = {
        {"<a/x>", "Element must be closed."},
        {"<ab></ab", "it must be closed with </ab>"},
        {"<ab c", "<ab> attribute has error "},
    };
    for (const auto& [text, message] : texts) {
        // Fresh options for each text, so the message compared is the one that text records first.
        XmlParseOptions fresh;
        EXPECT_EQ(nullptr, root.Load(text, fresh));
        EXPECT_EQ(message, fresh.errorText) << text;
        EXPECT_TRUE(fresh.errorPosition.has_value());
    }
}

TEST(XmlReader, OptionsChangeHowValuesAreCopied) {
    XmlParseOptions options;
    options.trimValue = true;
    options.decodeEntities = false;
    options.escapeChar = 0;
    XmlElement root;
    // No entity decoding and no escape character, so "\b" and "&lt;" are copied as written;
    // trimming removes only the outer blanks, giving "a\b &lt;" and "text".
    ASSERT_NE(nullptr, root.Load("<a x=' a\\b &lt; '>  text  </a>", options));
    EXPECT_EQ("a[x=a\\b &lt;]\"text\"", DumpXml(root));
}

TEST(XmlReader, BoundsTheNestingDepth) {
    std::string deep;
    // 100000 nested opening tags exceed XML_MAX_DEPTH, so the load fails with TOO_DEEP instead of
    // nesting without bound.
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    XmlParseOptions options;
    XmlElement root;
    EXPECT_EQ(nullptr, root.Load(deep, options));
    EXPECT_EQ(XML_ERROR_TOO_DEEP, options.errorCode);

    std::string nested;
    // XML_MAX_DEPTH + 1 nested elements are accepted. The root is the outermost one, so the loop
    // below counts the XML_MAX_DEPTH links between them, not the elements.
    for (int i = 0; i <= XML_MAX_DEPTH; ++i) nested += "<a>";
    for (int i = 0; i <= XML_MAX_DEPTH; ++i) nested += "</a>";
    EXPECT_NE(nullptr, root.Load(nested));
    int depth = 0;
    for (const XmlElement* e = &root; !e->children.empty(); e = e->children[0].get()) ++depth;
    EXPECT_EQ(XML_MAX_DEPTH, depth);
}

TEST(XmlReader, LookupsAreExactAndInOrder) {
    XmlElement root;
    // Lookups are case-sensitive and return the first match. Both GetChildAttributeValue and
    // FindChildAttribute use the first child named Main (v='2'), not the later one. The root
    // itself is r, which has no attributes.
    ASSERT_NE(nullptr, root.Load("<r><main v='1'/><Main v='2' w='3'/><Main v='4'/></r>"));
    EXPECT_EQ(nullptr, root.FindChild("MAIN"));
    EXPECT_EQ("main", root.FindChild("main")->name);
    EXPECT_EQ(2u, root.FindChildren("Main").size());
    EXPECT_TRUE(root.FindChildren("x").empty());
    EXPECT_EQ("2", *root.GetChildAttributeValue("Main", "v"));
    EXPECT_EQ("w", root.FindChildAttribute("Main", "w")->name);
    EXPECT_EQ(nullptr, root.GetChildAttributeValue("Main", "V"));
    EXPECT_EQ(nullptr, root.GetChildAttributeValue("none", "v"));
    EXPECT_EQ(nullptr, root.GetAttributeValue("v"));
}

TEST(XmlReader, EntityTableDecodes) {
    const XmlEntityTable& table = StandardXmlEntities();
    ASSERT_EQ(5u, table.Entries().size());
    // FindEntity matches an entity at the start of its argument ("&amp;x" finds &amp;), but it
    // needs the closing ';' and the exact case.
    EXPECT_EQ('&', table.FindEntity("&amp;x")->character);
    EXPECT_EQ(nullptr, table.FindEntity("&amp"));
    EXPECT_EQ(nullptr, table.FindEntity("&Amp;"));
    EXPECT_EQ("<&>\"' &gt", table.Decode("&lt;&amp;&gt;&quot;&apos; &gt"));
    // Decode makes a single pass and leaves unknown or unterminated names as they are, so
    // "&amp;lt;" becomes "&lt;".
    EXPECT_EQ("&lt;", table.Decode("&amp;lt;"));  // one pass only
    XmlEntityTable custom;
    // Add rejects this name. A new table holds only what was added to it, so "&lt;" is left
    // undecoded by it.
    EXPECT_FALSE(custom.Add('x', "&toolongname;"));
    EXPECT_TRUE(custom.Add('c', "&copy;"));
    EXPECT_EQ("c &lt;", custom.Decode("&copy; &lt;"));
}

TEST(XmlText, EscapeRules) {
    using namespace XmlText;
    auto span = [](const std::string& s) { return std::pair(s.data(), s.data() + s.size()); };

    // Indices are a0 b1 \2 "3 c4 "5. With '\\' as the escape character, the quote at 3 is skipped
    // and the one at 5 is found; with no escape character, the one at 3 is found.
    const std::string a = "ab\\\"c\"d";
    auto [ab, ae] = span(a);
    EXPECT_EQ(5, FindChar(ab, ae, '"', '\\') - ab);  // the escaped quote is passed over
    EXPECT_EQ(3, FindChar(ab, ae, '"', 0) - ab);
    const std::string trailing = "ab\\";
    auto [tb, te] = span(trailing);
    // A lone escape character at the end does not run past the end: the search returns end.
    EXPECT_EQ(te, FindChar(tb, te, 'x', '\\'));

    // Escaping does not protect a member of the set.
    const std::string b = "a\\ b";
    // Indices are a0 \1 space2 b3: the space at 2 is found even though an escape character comes
    // before it.
    auto [bb, be] = span(b);
    EXPECT_EQ(2, FindAny(bb, be, " >", '\\') - bb);

    const std::string c = "xx-\\->--> y";
    // Indices are x0 x1 -2 \3 -4 >5 -6 -7 >8. With escaping, the escaped '-' counts as a '-', so
    // "-\->" matches at 2 and after lands at 6. Without escaping, the first plain "-->" is at 6.
    auto [cb, ce] = span(c);
    const char* after = nullptr;
    EXPECT_EQ(2, FindText(cb, ce, "-->", '\\', &after) - cb);
    EXPECT_EQ(6, after - cb);
    EXPECT_EQ(6, FindText(cb, ce, "-->", 0) - cb);
    EXPECT_NE(nullptr, MatchText(cb + 2, ce, "-->", '\\'));
    EXPECT_NE(nullptr, MatchText(cb, ce, "XX", 0));  // case is ignored

    struct CopyCase {
        const char* in;
        bool trim;
        char esc;
        const char* out;
    };
    const CopyCase copies[] = {
        {"  a b  ", true, 0, "a b"},
        {"  a b  ", false, 0, "  a b  "},
        {"a\\\\b\\\"c\\", false, '\\', "a\\b\"c"},
        {"   ", true, '\\', "old"},  // an empty result keeps the target
        {"", false, 0, "old"},
    };
    for (const auto& cc : copies) {
        std::string target = "old";
        const std::string in = cc.in;
        CopyText(in.data(), in.data() + in.size(), cc.trim, cc.esc, target);
        EXPECT_EQ(cc.out, target) << cc.in;
    }
}
