// The path of a failed check without any framework: validate() hands the validator's message to
// the installed reporter, which sees it cut to 255 characters; without a reporter the message is
// still the validator's to give.
#include <valdemo/validation/error_reporter.h>

#include <gtest/gtest.h>

#include <string>

#include <valdemo/validation/filter_validator.h>
#include <valdemo/validation/lookup_validator.h>
#include <valdemo/validation/picture_validator.h>
#include "support/report_log.h"

using namespace valdemo;

namespace {

TEST(ErrorReporter, ValidateReportsTheMessageOnlyWhenTheCheckFails) {
    ReportLog log;
    TRangeValidator month(1, 12);
    EXPECT_TRUE(month.validate("12"));
    EXPECT_TRUE(log.boxes.empty());
    EXPECT_FALSE(month.validate("13"));
    const std::vector<ReportLog::Box> expected = {
        {"Value not in the range 1 to 12", ErrorButton::ok}};
    EXPECT_EQ(log.boxes, expected);
}

TEST(ErrorReporter, WithoutAReporterTheTextStaysWithTheValidator) {
    ASSERT_EQ(errorReporter(), nullptr);
    TRangeValidator range(-2147483647 - 1, 2147483647);
    EXPECT_FALSE(range.validate("x"));  // nobody to tell: nothing happens
    EXPECT_EQ(range.errorMessage(), "Value not in the range -2147483648 to 2147483647");
    TStringLookupValidator list(nullptr);
    EXPECT_EQ(list.errorMessage(), "Input is not in list of valid strings");
    TFilterValidator digits("0123456789");
    EXPECT_EQ(digits.errorMessage(), "Invalid character in input");
    // The base validator has no message, so it reports nothing.
    TValidator base;
    EXPECT_EQ(base.errorMessage(), "");
    ReportLog log;
    base.error();
    EXPECT_TRUE(log.boxes.empty());
}

TEST(ErrorReporter, TextIsCutAndNullIsEmpty) {
    ReportLog log;
    const std::string longText(600, 'x');
    reportError(longText.c_str(), ErrorButton::cancel);
    reportError(nullptr, ErrorButton::ok);
    ASSERT_EQ(log.boxes.size(), 2u);
    EXPECT_EQ(log.boxes[0].text, std::string(kMaxErrorLength, 'x'));
    EXPECT_EQ(log.boxes[0].button, ErrorButton::cancel);
    EXPECT_EQ(log.boxes[1].text, "");

    // A picture's message holds the pattern: a long pattern is cut with it.
    const std::string pattern(kMaxErrorLength, '#');
    TPXPictureValidator picture(pattern.c_str(), False);
    EXPECT_EQ(picture.errorMessage().size(), kMaxErrorLength);
    EXPECT_EQ(picture.errorMessage().rfind("Error in picture format.\n #", 0), 0u);
}

TEST(ErrorReporter, ReportersNestAndTheOuterOneComesBack) {
    ReportLog outer;
    {
        ReportLog inner;
        EXPECT_EQ(errorReporter(), &inner);
        reportError("inner", ErrorButton::ok);
        EXPECT_EQ(inner.boxes.size(), 1u);
    }
    EXPECT_EQ(errorReporter(), &outer);
    reportError("outer", ErrorButton::ok);
    ASSERT_EQ(outer.boxes.size(), 1u);
    EXPECT_EQ(outer.boxes[0].text, "outer");
}

}  // namespace
