/*
 * Checks the counting up of names that end in a number, from a first name that is parsed once and
 * then stepped. A first name without a usable trailing number yields no sequence.
 */
#include "model/NameSequence.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace zarvo;

namespace {

TEST(NameSequenceTest, CountsUpKeepingPrefixAndWidth) {
    struct Case {
        const char* first;
        QStringList expected;  // the first four names
    };
    // The digits' width is a minimum, so A99 grows to A100. Only the last run of digits counts:
    // B2C09 steps to B2C10 and leaves the 2 alone.
    const Case cases[] = {
        {"A01", {"A01", "A02", "A03", "A04"}},           {"A98", {"A98", "A99", "A100", "A101"}},
        {"101", {"101", "102", "103", "104"}},           {"7", {"7", "8", "9", "10"}},
        {"B2C09", {"B2C09", "B2C10", "B2C11", "B2C12"}}, {"床0", {"床0", "床1", "床2", "床3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        std::optional<NameSequence> seq = NameSequence::from(QString::fromUtf8(c.first));
        ASSERT_TRUE(seq);
        QStringList names;
        // The current name is taken before stepping, so the first name itself is part of the
        // sequence.
        for (int i = 0; i < 4; ++i, seq->next()) names << seq->current();
        EXPECT_EQ(names, c.expected);
    }
}

TEST(NameSequenceTest, NeedsATrailingNumber) {
    // The last entry has 19 digits and is refused for its length, though its value would still fit
    // a signed 64-bit integer.
    for (const char* first : {"", "A", "A1B", "1234567890123456789"}) {
        SCOPED_TRACE(first);
        EXPECT_FALSE(NameSequence::from(QString::fromUtf8(first)));
    }
}

}  // namespace
