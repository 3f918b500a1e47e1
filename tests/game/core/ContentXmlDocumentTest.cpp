#include <gtest/gtest.h>

#include <string>

#include "TempDir.h"
#include "core/ContentXmlDocument.h"

namespace {

// The file is read whole whatever its length: the last byte of a file without a closing line
// break completes its only element.
TEST(ContentXmlDocumentTest, AFileIsReadToItsLastByteWhetherItsLengthIsOddOrEven)
{
    TempDir dir;
    const struct
    {
        const char* Name;
        const char* Text;
        int Value;
    } cases[] = {
        {"odd.xml", "<root v=\"1\"/>", 1},
        {"even.xml", "<root v=\"12\"/>", 12},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        dir.WriteFile(c.Name, c.Text);
        ContentXmlDocument document;
        ASSERT_TRUE(document.Open((dir / c.Name).c_str()));
        const XmlNode root = document.Root("root");
        ASSERT_TRUE(root);
        EXPECT_EQ(root.Int("v", -1), c.Value);
    }
}

} // namespace
