// The Derived dialog, closed with OK after edits in both numeric columns and the text rows (so
// its record has been written back), opens the next time with its initial values again.
#include <string>
#include <vector>

#include "ui/ui_support.h"

using namespace shell_ui;

namespace {

std::vector<std::string> allTexts() {
    std::vector<std::string> v;
    for (int n = 1; line(n) != nullptr; ++n) v.push_back(text(n));
    return v;
}

TEST(DerivedDialogReopened, ShowsTheInitialValuesAfterAnAcceptedEdit) {
    MessageLog log;
    std::vector<std::string> first;
    ui::Session s;
    s.command(cmDerivedDialog).then([&](const TMemoryScreen&) {
        first = allTexts();
        ASSERT_EQ(first.size(), 15u);
    });
    // Line 1 (short, unformatted), line 2 (its formatted twin), line 12 (double, formatted), then
    // the three text rows: every value valid, so OK closes the dialog and copies the record out.
    s.type("7").key(kbTab).type("-5").then(nullptr);
    for (int n = 2; n < 12; ++n) s.key(kbTab);
    s.type("12.5").key(kbTab).key(kbTab).type("boise").key(kbTab).type("1234567").then(
        [](const TMemoryScreen&) {
            EXPECT_EQ(text(1), "7");
            EXPECT_EQ(text(2), "-5");
            EXPECT_EQ(text(12), "12.5");
            EXPECT_EQ(text(14), "Boise");
            EXPECT_EQ(text(15), "123-4567");
        });
    s.alt('k').then([&](const TMemoryScreen&) {
        EXPECT_EQ(topDialog(), nullptr) << "OK did not close the dialog";
        EXPECT_TRUE(log.texts.empty()) << log.texts.front();
    });
    s.command(cmDerivedDialog).then([&](const TMemoryScreen&) {
        EXPECT_EQ(allTexts(), first);
        EXPECT_EQ(focusedLine(), 1);
    });
    s.key(kbEsc);
    s.run<TMyApp>();
}

}  // namespace
