/*
 * Checks how a picture's URL becomes a local file name, and which URLs are refused before a fetch.
 */
#include "lobby/EventPictureFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The name and the refusal are separate answers: "spring.png" yields a name yet is refused for its
// missing scheme, while ".." and control characters leave no name at all.
TEST(EventPictureFile, NamesTheLastPieceAndFetchesOnlyWebAddressesWithAPlainName)
{
    struct Case {
        std::string url;
        std::string fileName;
        std::string refusal; // empty: fetched
    };
    // A query stays part of the name, so "a.png" and "a.png?v=2" are different files.
    const std::vector<Case> cases = {
        { "https://cdn.test/events/spring.png", "spring.png", "" },
        { "HTTP://CDN.TEST/P.PNG", "P.PNG", "" }, // the scheme in any case
        { "https://cdn.test/events/spring.png/", "spring.png", "" }, // a trailing "/" adds no empty piece
        { "https://cdn.test/a.png?v=2", "a.png?v=2", "" },
        { "", "", "the record names no picture" },
        { "spring.png", "spring.png", "not an http or https address" },
        { "ftp://cdn.test/a.png", "a.png", "not an http or https address" },
        { "https://cdn.test/x/..", "", "no usable file name" },
        { "https://cdn.test/x/.", "", "no usable file name" },
        { "https://cdn.test/a\x01.png", "", "no usable file name" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(EventPictureFile::fileName(c.url), c.fileName);
        EXPECT_EQ(EventPictureFile::refusal(c.url), c.refusal);
    }
}

} // namespace
