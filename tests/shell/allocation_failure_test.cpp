// Each dialog operation with one failing allocation at every point in turn: whatever is missing,
// the command neither crashes nor leaves anything behind (the sanitizer build checks for leaks).
#include <gtest/gtest.h>

#include <new>
#include <optional>
#include <string>
#include <vector>

#include <valdemo/framework/desktop.h>
#include <valdemo/framework/dialog.h>
#include <valdemo/framework/program.h>
#include <valdemo/terminal/memory_screen.h>
#include "shell/dialog_data.h"
#include "shell/myapp.h"
#include "shell/try_command.h"
#include "support/app_on_screen.h"
#include "support/message_log.h"
#include "support/screen_driver.h"

using namespace valdemo;

namespace {

// The allocation (counted from 1) that fails while armed; 0 when none is to fail.
long failAt = 0;
long allocations = 0;
bool failed = false;

void* nothrowAllocate(std::size_t n, bool array) noexcept {
    if (failAt > 0 && ++allocations == failAt) {
        failed = true;
        return nullptr;
    }
    try {
        return array ? ::operator new[](n) : ::operator new(n);
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

// Every allocation that is allowed to fail goes through these.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return nothrowAllocate(n, false);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return nothrowAllocate(n, true);
}

namespace {

// Runs `failing` with allocation n failing, then `check` with none failing, for n = 1, 2, ...
// until a run of `failing` in which no allocation failed; returns that n.
template <class Failing, class Check>
long everyPointInTurn(Failing failing, Check check) {
    long n = 1;
    for (;; ++n) {
        SCOPED_TRACE(testing::Message() << "allocation " << n << " fails");
        allocations = 0;
        failed = false;
        failAt = n;
        failing();
        failAt = 0;
        check();
        if (!failed) break;  // the whole step ran with fewer allocations than n
        if (n >= 100000) {
            ADD_FAILURE() << "no end to the allocations";
            break;
        }
    }
    return n;
}

struct Operation {
    ushort command;
    std::size_t recordSize;  // 0: the dialog has no record
};

class AllocationFailure : public testing::TestWithParam<Operation> {
  protected:
    AllocationFailure() {
        // Every wait is answered by closing what is open, after noting the size of the data the
        // running dialog exchanges.
        on_.screen.setCallback([this](TMemoryScreen& s) {
            auto* d = dynamic_cast<TDialog*>(TProgram::deskTop->current);
            if (d != nullptr) shownSizes_.push_back(d->dataSize());
            s.queueKey(kbEsc);
        });
    }
    ~AllocationFailure() override { failAt = 0; }

    MessageLog messages_;  // answered at once, never shown
    AppOnScreen<TMyApp> on_;
    std::vector<std::size_t> shownSizes_;
};

TEST_P(AllocationFailure, EveryPointInTurn) {
    TEvent e;
    const long n = everyPointInTurn(
        [&] {
            e = messageEvent(evCommand, GetParam().command);
            shownSizes_.clear();
            on_.app.handleEvent(e);
        },
        [&] {
            EXPECT_EQ(e.what, evNothing);
            EXPECT_EQ(TProgram::deskTop->current, nullptr) << "a dialog stayed behind";
            // A dialog that is shown exchanges exactly its record, never more or less.
            if (GetParam().recordSize != 0) {
                for (std::size_t size : shownSizes_) EXPECT_EQ(size, GetParam().recordSize);
            }
        });
    EXPECT_GT(n, 10) << "the dialog hardly allocated anything: are the allocations counted?";
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, AllocationFailure,
    testing::Values(Operation{cmFilterDialog, 0}, Operation{cmRangeDialog, sizeof(RangeDialogData)},
                    Operation{cmLookupDialog, sizeof(LookupDialogData)},
                    Operation{cmPictureDialog, sizeof(PictureDialogData)},
                    Operation{cmMorePicturesDialog, sizeof(MorePicturesDialogData)},
                    Operation{cmDerivedDialog, sizeof(DerivedDialogData)}),
    [](const auto& info) { return std::to_string(info.param.command); });

// Building the application with one failing allocation at every point in turn: what cannot be
// made (the menu bar, the status line, one of their items) is missing, the rest is built, and
// nothing is left behind once the application is shut down.
TEST(AllocationFailureAtStart, EveryPointInTurn) {
    TMemoryScreen screen;
    ScopedScreenDriver driver(&screen);
    std::optional<TMyApp> app;
    const long n = everyPointInTurn(
        [&] { app.emplace(); },
        [&] {
            EXPECT_TRUE(TProgram::menuBar != nullptr || TProgram::statusLine != nullptr)
                << "one failure took both the menu bar and the status line";
            app->shutDown();
            app.reset();
        });
    EXPECT_GT(n, 10) << "the application hardly allocated anything: are the allocations counted?";
}

// The playground built and run with one failing allocation at every point in turn (every wait
// answered with Esc): it runs without what cannot be made, or not at all, never accepts a text by
// itself and leaves nothing behind.
TEST(AllocationFailurePlayground, EveryPointInTurn) {
    TMemoryScreen screen;
    screen.setCallback([](TMemoryScreen& s) { s.queueKey(kbEsc); });
    ScopedScreenDriver driver(&screen);
    TryOutcome outcome;
    const long n = everyPointInTurn(
        [&] {
            TTryApp app(TryOptions{"###-##-####", true}, outcome);
            app.run();
            app.shutDown();
        },
        [&] {
            EXPECT_FALSE(outcome.accepted);
            EXPECT_EQ(TProgram::application, nullptr);
        });
    EXPECT_GT(n, 10) << "the playground hardly allocated anything: are the allocations counted?";
}

}  // namespace
