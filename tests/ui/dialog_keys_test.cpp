// How OK is pressed in the six dialogs, which have no default button: Enter in an input line does
// nothing; Alt-K from a field, Space or Enter on the focused button and a click on it press OK.
#include <string>

#include <valdemo/framework/button.h>
#include "shell/myapp.h"
#include "support/message_log.h"
#include "support/top_dialog.h"
#include "support/ui_harness.h"

using namespace valdemo;

using namespace shell_ui;

namespace {

TButton* okButton() {
    TDialog* d = topDialog();
    if (d == nullptr) return nullptr;
    for (TView* v : d->views()) {
        auto* b = dynamic_cast<TButton*>(v);
        if (b != nullptr && b->command == cmOK) return b;
    }
    return nullptr;
}

// Where the dialog's OK button is on the screen, from a session that only opens it.
TPoint okPlace(ushort dialog) {
    TPoint at(-1, -1);
    ui::Session s;
    s.command(dialog).then([&](const TMemoryScreen&) {
        ASSERT_NE(okButton(), nullptr);
        at = screenOrigin(okButton());
    });
    s.run<TMyApp>();
    return at;
}

TEST(DialogKeys, OkHasNoDefaultButton) {
    const ushort dialogs[] = {cmFilterDialog,  cmRangeDialog,        cmLookupDialog,
                              cmPictureDialog, cmMorePicturesDialog, cmDerivedDialog};
    enum class Way { enterInLine, altK, spaceOnButton, enterOnButton, click };
    const struct {
        Way way;
        const char* name;
        bool presses;
    } ways[] = {
        {Way::enterInLine, "Enter in a line", false}, {Way::altK, "Alt-K", true},
        {Way::spaceOnButton, "Space on OK", true},    {Way::enterOnButton, "Enter on OK", true},
        {Way::click, "a click on OK", true},
    };
    for (const ushort dialog : dialogs) {
        const TPoint ok = okPlace(dialog);
        for (const auto& w : ways) {
            SCOPED_TRACE(std::to_string(dialog) + ", " + w.name);
            MessageLog log;
            ui::Session s;
            std::string opened;
            s.command(dialog).then([&](const TMemoryScreen&) {
                opened = title();
                ASSERT_NE(okButton(), nullptr);
                EXPECT_NE(focusedLine(), 0) << "an input line has the focus";
                EXPECT_EQ(okButton()->flags & bfDefault, 0) << "a default button";
            });
            switch (w.way) {
                case Way::enterInLine:
                    s.key(kbEnter);
                    break;
                case Way::altK:
                    s.alt('k');
                    break;
                case Way::spaceOnButton:
                    s.act([] { okButton()->select(); }).type(" ");
                    break;
                case Way::enterOnButton:
                    s.act([] { okButton()->select(); }).key(kbEnter);
                    break;
                case Way::click:
                    s.click(ok.x + 2, ok.y);
                    break;
            }
            s.then([&](const TMemoryScreen&) {
                // Pressed, OK either closed the dialog or showed a line's message.
                const bool pressed = topDialog() == nullptr || !log.boxes.empty();
                EXPECT_EQ(pressed, w.presses);
                if (!w.presses) {
                    EXPECT_EQ(title(), opened);
                }
            });
            s.run<TMyApp>();
        }
    }
}

}  // namespace
