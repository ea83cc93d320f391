// The version the macros give and the one the library reports agree with the project's.
#include <valdemo/version.h>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Version, MacrosAndFunctionAgreeWithTheProject) {
    EXPECT_STREQ(valdemo::version(), VALDEMO_TEST_PROJECT_VERSION);
    EXPECT_STREQ(VALDEMO_VERSION_STRING, VALDEMO_TEST_PROJECT_VERSION);
    const std::string parts = std::to_string(VALDEMO_VERSION_MAJOR) + "." +
                              std::to_string(VALDEMO_VERSION_MINOR) + "." +
                              std::to_string(VALDEMO_VERSION_PATCH);
    EXPECT_EQ(parts, VALDEMO_TEST_PROJECT_VERSION);
}

}  // namespace
