/*
 * Checks how ContentXmlDocument::Open copes with the length of a file, by writing small documents
 * into a temporary folder and opening them by path.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "TempDir.h"
#include "core/ContentXmlDocument.h"

namespace {

// The file is read whole whatever its length: the last byte of a file without a closing line
// break completes its only element.
TEST(ContentXmlDocumentTest, AFileIsReadToItsLastByteWhetherItsLengthIsOddOrEven)
{
    TempDir dir;
    // The two texts are 13 and 14 bytes long, one odd and one even.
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
        // The fallback of -1 differs from both expected values, so an attribute that was not read
        // cannot pass for one that was.
        EXPECT_EQ(root.Int("v", -1), c.Value);
    }
}

TEST(ContentXmlDocumentTest, AFileUpToTheLargestSizeOpensAndALargerOneIsRefused)
{
    TempDir dir;
    const std::string element = "<root v=\"3\"/>";
    const struct
    {
        const char* Name;
        uint32_t Length;
        bool Opens;
    } cases[] = {
        {"largest.xml", ContentXmlDocument::kMaxFileSize, true},
        {"larger.xml", ContentXmlDocument::kMaxFileSize + 1, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // Trailing spaces bring the 13-byte element to exactly Length bytes and keep the XML well
        // formed, so size alone separates the two cases.
        dir.WriteFile(c.Name, element + std::string(c.Length - element.size(), ' '));
        ContentXmlDocument document;
        EXPECT_EQ(document.Open((dir / c.Name).c_str()), c.Opens);
        std::filesystem::remove(dir / c.Name);
    }
}

} // namespace
