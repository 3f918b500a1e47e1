/*
 * Covers the XML wrapper: parsing with a nesting limit, walking elements, typed attribute reads,
 * and building and printing a document. Parse reports one of three results and logs a refusal with
 * the file name and the position. Nodes and attributes convert to false when they are empty, and
 * reads on an empty node give fallbacks, so lookups can be chained without checks between them.
 * CapturedLog collects the messages that the failure cases compare.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <string>
#include <vector>

#include "CapturedLog.h"
#include "System/XmlDocument.h"

namespace {

// The count must not be negative: the cast to size_t would turn it into a huge size to reserve.
std::string Repeat(const std::string& piece, int count)
{
    std::string text;
    text.reserve(piece.size() * static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

// Opens depth elements inside one another and closes them again: depth 2 gives <a><a></a></a>.
std::string Nested(int depth)
{
    return Repeat("<a>", depth) + Repeat("</a>", depth);
}

// Depth 256 is accepted and 257 refused. What counts is how many elements are open at once, so
// 5000 closed siblings are fine, and markup inside comments, data sections, quoted values or
// instructions adds nothing. A count that strayed from the parser's view would either refuse good
// files or let through nesting deep enough to exhaust the stack, which the case of two million
// levels probes.
TEST(XmlDocumentTest, NestingIsCountedAsTheParserWouldRecurse)
{
    const struct
    {
        const char* name;
        std::string text;
        XmlDocument::Result result;
    } cases[] = {
        {"at the limit", Nested(256), XmlDocument::Result::Parsed},
        {"one deeper", Nested(257), XmlDocument::Result::TooDeep},
        {"closed siblings", Repeat("<a><b/></a>", 5000), XmlDocument::Result::Parsed},
        {"self-closing", "<r>" + Repeat("<a />", 5000) + "</r>", XmlDocument::Result::Parsed},
        {"markup in comments", "<r><!--" + Repeat("<a>", 300) + "--></r>", XmlDocument::Result::Parsed},
        {"markup in data sections", "<r><![CDATA[" + Repeat("<a>", 300) + "]]></r>", XmlDocument::Result::Parsed},
        {"markup in quoted values", "<r x=\"" + Repeat("<a>", 300) + "\" y='/>'/>", XmlDocument::Result::Parsed},
        {"markup in instructions", "<?pi " + Repeat("<a>", 300) + "?><r/>", XmlDocument::Result::Parsed},
        // A quote inside an element name opens no value: the elements after it are real.
        {"quote in a name", "<a\"b>" + Nested(300) + "<c\"/></a\"b>", XmlDocument::Result::TooDeep},
        // Closing tags inside a document type declaration close nothing.
        {"closings in a doctype", "<r>" + Repeat("<a><!DOCTYPE d [" + std::string("</a>") + "]>", 300),
         XmlDocument::Result::TooDeep},
        {"two million levels", Repeat("<a>", 2000000), XmlDocument::Result::TooDeep},
    };
    for (const auto& c : cases)
    {
        CapturedLog log;
        XmlDocument document;
        EXPECT_EQ(document.Parse(c.text, "deep.xml"), c.result) << c.name;
        if (c.result == XmlDocument::Result::TooDeep)
        {
            EXPECT_TRUE(log.Contains("[ASSERT] - [err] Error when parsing xml file deep.xml with the following error: "
                                     "elements nested too deeply, at position: "))
                << c.name << log.Text();
            // A refused document stays empty, even where its outermost element is an <a>.
            EXPECT_FALSE(document.Root("a")) << c.name;
        }
    }
}

TEST(XmlDocumentTest, RefusalNamesWhereTheNestingGoesTooDeep)
{
    CapturedLog log;
    XmlDocument document;
    // <r> is the first level, so 255 <a> fit below it. The next one would be level 257 and starts
    // at 3 + 255 * 3 = 768. LOG_ERROR replaces the default severity, which the log shows as
    // [ASSERT].
    EXPECT_EQ(document.Parse("<r>" + Repeat("<a>", 300), "x.xml", LOG_ERROR), XmlDocument::Result::TooDeep);
    // The 256th <a> still fits below <r>; the 257th element starts at 3 + 255 * 3.
    EXPECT_TRUE(log.Contains("[ERROR] - [err] Error when parsing xml file x.xml with the following error: elements "
                             "nested too deeply, at position: 768\n"))
        << log.Text();
}

TEST(XmlDocumentTest, MalformedDocumentKeepsTheElementsCompletedBeforeTheError)
{
    CapturedLog log;
    XmlDocument document;
    // The text breaks off inside a tag, so the error position is its full length, 14 + 8 + 7 = 29.
    const std::string text = "<first n=\"1\"/><second><broken";
    EXPECT_EQ(document.Parse(text, "bad.xml"), XmlDocument::Result::Malformed);
    EXPECT_TRUE(log.Contains("[err] Error when parsing xml file bad.xml with the following error: ")) << log.Text();
    EXPECT_TRUE(log.Contains(", at position: " + std::to_string(text.size()) + "\n")) << log.Text();
    EXPECT_EQ(document.Root("first").Int("n", 0), 1);
    // <second> was opened but never closed, so it is not kept, while <first> before it can still
    // be read.
    EXPECT_FALSE(document.Root("second"));
    // Gives an empty node like Root, and also logs the name it looked for and the file.
    EXPECT_FALSE(document.RequireRoot("missing"));
    EXPECT_TRUE(log.Contains("[ASSERT] - Could not find root node 'missing' in bad.xml\n")) << log.Text();
}

TEST(XmlDocumentTest, ElementsAreWalkedByNameSkippingText)
{
    XmlDocument document;
    ASSERT_EQ(document.Parse("<r>text<a i=\"1\"/>more<b i=\"2\">inner</b><a i=\"3\"/></r>", "walk.xml"),
              XmlDocument::Result::Parsed);
    const XmlNode root = document.Root("r");
    std::vector<int> all;
    // Without a name the walk visits every element and passes over the text between them; with a
    // name it also passes over elements called otherwise.
    for (XmlNode node = root.FirstChild(); node; node = node.Next())
        all.push_back(node.Int("i", 0));
    EXPECT_EQ(all, (std::vector<int>{1, 2, 3}));
    std::vector<int> named;
    for (XmlNode node = root.FirstChild("a"); node; node = node.Next("a"))
        named.push_back(node.Int("i", 0));
    EXPECT_EQ(named, (std::vector<int>{1, 3}));
    EXPECT_EQ(root.FirstChild("b").Name(), "b");
    EXPECT_STREQ(root.FirstChild("b").Text(), "inner");
    EXPECT_FALSE(root.FirstChild("c"));
    // Steps taken from an empty node give empty nodes again, so a chain through missing elements
    // ends in false.
    EXPECT_FALSE(root.FirstChild("c").FirstChild("d").Next());
}

TEST(XmlDocumentTest, TypedReadsUseFallbacksAndHoldTheirRange)
{
    XmlDocument document;
    ASSERT_EQ(document.Parse("<r i=\"42abc\" big=\"99999999999\" neg=\"-99999999999\" f=\"2.5\" huge=\"1e300\""
                             " t=\"true\" T=\"True\" n=\"7\" z=\"0\" word=\"yes\" s=\"text\" e=\"\" q=\"&quot;&amp;\"/>",
                             "typed.xml"),
              XmlDocument::Result::Parsed);
    const XmlNode r = document.Root("r");
    // The number is read up to the first character that does not belong to it, so "42abc" gives 42
    // rather than the fallback.
    EXPECT_EQ(r.Int("i", 0), 42);
    EXPECT_EQ(r.Int("missing", -3), -3);
    // Values beyond 32 bits stop at the nearest end of the range instead of wrapping.
    EXPECT_EQ(r.Int("big", 0), INT32_MAX);
    EXPECT_EQ(r.Int("neg", 0), INT32_MIN);
    // The optional bounds apply to the value read: 42 is held to 10, the top of 0..10.
    EXPECT_EQ(r.Int("i", 0, 0, 10), 10);
    EXPECT_EQ(r.Int("neg", 0, -5, 5), -5);
    EXPECT_FLOAT_EQ(r.Float("f", 0.0f), 2.5f);
    EXPECT_FLOAT_EQ(r.Float("missing", 1.5f), 1.5f);
    // 1e300 does not fit a float and is held at FLT_MAX rather than becoming infinity; read as a
    // double it keeps its value.
    EXPECT_EQ(r.Float("huge", 0.0f), FLT_MAX);
    EXPECT_FLOAT_EQ(r.Float("f", 0.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_DOUBLE_EQ(r.Double("huge", 0.0), 1e300);
    EXPECT_TRUE(r.Bool("t", false));
    EXPECT_TRUE(r.Bool("T", false));
    EXPECT_TRUE(r.Bool("n", false));
    EXPECT_FALSE(r.Bool("z", true));
    // The fallback is for a missing attribute. One that is present but not understood, such as
    // "yes", reads as false even with a fallback of true.
    EXPECT_FALSE(r.Bool("word", true));
    EXPECT_TRUE(r.Bool("missing", true));
    EXPECT_EQ(r.String("s"), "text");
    EXPECT_EQ(r.String("q"), "\"&");
    EXPECT_EQ(r.String("missing"), "");
    // String gives empty text for a missing attribute, so Has is what tells it apart from one
    // written as e="".
    EXPECT_TRUE(r.Has("e"));
    EXPECT_FALSE(r.Has("missing"));
    EXPECT_TRUE(r.IsExactly("n", "7"));
    // The text is compared as a whole, not as a number, so a trailing blank makes a difference.
    EXPECT_FALSE(r.IsExactly("n", "7 "));

    // A node that belongs to no document answers reads as if the attribute were missing.
    const XmlNode none;
    EXPECT_EQ(none.Int("i", 5), 5);
    EXPECT_EQ(none.Attribute("i"), nullptr);
    EXPECT_FALSE(none.FirstAttribute());
}

TEST(XmlDocumentTest, AttributesAreVisitedInOrder)
{
    XmlDocument document;
    // The name b appears twice: both stay, in the order written, neither merged nor sorted.
    ASSERT_EQ(document.Parse("<r b=\"1\" a=\"2\" b=\"3\"/>", "attributes.xml"), XmlDocument::Result::Parsed);
    std::string seen;
    for (XmlAttribute attribute = document.Root("r").FirstAttribute(); attribute; attribute = attribute.Next())
        seen += std::string(attribute.Name()) + "=" + attribute.Value() + ";";
    EXPECT_EQ(seen, "b=1;a=2;b=3;");
}

TEST(XmlDocumentTest, BuiltDocumentPrintsIndentedAndReadsBack)
{
    XmlDocument built;
    // An empty parent node puts the element at the top of the document; the elements after it name
    // the node they go under.
    const XmlNode root = built.AddElement(XmlNode(), "list");
    const XmlNode item = built.AddElement(root, "item");
    built.AddAttribute(item, "name", "a \"quoted\" & <marked> name");
    built.AddAttribute(item, "n", "7");
    built.AddElement(root, "empty");
    // Adding to an empty node has no effect, and the printed text below shows no trace of it.
    built.AddAttribute(XmlNode(), "lost", "nowhere");
    const std::string text = built.Print();
    // A value holding double quotes is written between single ones.
    EXPECT_EQ(text, "<list>\n\t<item name='a \"quoted\" &amp; &lt;marked&gt; name' n=\"7\"/>\n\t<empty/>\n</list>\n\n");

    // Reads into a second document, so the values checked come from the printed text and not from
    // the nodes built above.
    XmlDocument read;
    ASSERT_EQ(read.Parse(text, "built.xml"), XmlDocument::Result::Parsed);
    EXPECT_EQ(read.Root("list").FirstChild("item").String("name"), "a \"quoted\" & <marked> name");
    EXPECT_EQ(read.Root("list").FirstChild("item").Int("n", 0), 7);
    EXPECT_TRUE(read.Root("list").FirstChild("empty"));
    EXPECT_EQ(XmlDocument().Print(), "");
}

} // namespace
