// A fixture that runs its tests in a locale whose decimal point is a comma (de_DE.UTF-8), for
// checks that numbers stay in the C locale's form; skips when that locale is not installed.
#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace valdemo {

class CommaLocaleTest : public testing::Test {
  protected:
    void SetUp() override {
        saved_ = std::setlocale(LC_ALL, nullptr);
        if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr &&
            std::setlocale(LC_ALL, "de_DE.utf8") == nullptr)
            GTEST_SKIP() << "de_DE.UTF-8 is not installed";
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    }
    void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }

  private:
    std::string saved_;
};

}  // namespace valdemo
