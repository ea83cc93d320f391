// Scripted headless sessions: an application runs on an in-memory screen while the test feeds it
// input step by step and checks the screen (and any view state) whenever the program waits.
//
//   ui::Session s;  // 80 x 25
//   s.then([](const TMemoryScreen& scr) { EXPECT_TRUE(scr.contains("File")); });
//   s.alt('f').then([](const TMemoryScreen& scr) { EXPECT_TRUE(scr.contains("Exit")); });
//   s.key(kbEsc);
//   s.run<MyApp>();  // builds the app, runs it, shuts it down, checks the script
//
// Each step's input is queued when the previous step's check has run; its check runs once the
// program has handled all of it and waits for more. After the last step the script is finished:
// the screen then reports the end of input, every modal view closes with cmCancel and run()
// returns. A step whose input makes the program quit has its check run after run() returned.
// A session fails the test when a step was never reached or when the queue ran dry.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <valdemo/terminal/memory_screen.h>
#include "support/screen_driver.h"

namespace valdemo {

namespace ui {

class Session {
  public:
    using Check = std::function<void(const TMemoryScreen&)>;

    explicit Session(int width = 80, int height = 25) : screen_(width, height) {}

    // Input of the step being written.
    Session& key(ushort keyCode, ushort shiftState = 0) {
        return add([=](TMemoryScreen& s) { s.queueKey(keyCode, shiftState); });
    }
    Session& keys(std::initializer_list<ushort> codes) {
        std::vector<ushort> v(codes);
        return add([v](TMemoryScreen& s) {
            for (ushort c : v) s.queueKey(c);
        });
    }
    Session& type(const std::string& text) {
        return add([text](TMemoryScreen& s) { s.queueText(text.c_str()); });
    }
    Session& alt(char letter) {
        return add([=](TMemoryScreen& s) { s.queueAlt(letter); });
    }
    Session& click(int x, int y) {
        return add([=](TMemoryScreen& s) { s.queueClick(x, y); });
    }
    Session& doubleClick(int x, int y) {
        return add([=](TMemoryScreen& s) { s.queueDoubleClick(x, y); });
    }
    Session& mouseDown(int x, int y) {
        return add([=](TMemoryScreen& s) { s.queueMouseDown(x, y); });
    }
    // A move with the button held (a drag); buttons 0 is a move with no button held.
    Session& mouseMove(int x, int y, uchar buttons = mbLeftButton) {
        return add([=](TMemoryScreen& s) { s.queueMouseMove(x, y, buttons); });
    }
    Session& mouseUp(int x, int y) {
        return add([=](TMemoryScreen& s) { s.queueMouseUp(x, y); });
    }
    // Left button pressed at (x0, y0), moved to (x1, y1) with it held, released there.
    Session& drag(int x0, int y0, int x1, int y1) {
        return mouseDown(x0, y0).mouseMove(x1, y1, mbLeftButton).mouseUp(x1, y1);
    }
    Session& resize(int width, int height) {
        return add([=](TMemoryScreen& s) { s.queueResize(width, height); });
    }
    Session& command(ushort cmd) {
        return add([=](TMemoryScreen& s) { s.queueCommand(cmd); });
    }
    Session& event(const TEvent& e) {
        return add([=](TMemoryScreen& s) { s.queueEvent(e); });
    }
    // Runs code inside the program's wait (for instance to change a view) as part of the input;
    // the screen is drawn again before the step's check.
    Session& act(std::function<void()> f) {
        return add([f = std::move(f)](TMemoryScreen& s) {
            f();
            s.queueEvent(TEvent());
        });
    }

    // Ends the step: `check` sees the screen once the program has handled the step's input.
    Session& then(Check check) {
        current_.check = std::move(check);
        steps_.push_back(std::move(current_));
        current_ = Step{};
        return *this;
    }

    // Builds App(args...) on this session's screen, runs it, shuts it down and checks that the
    // whole script ran.
    template <class App, class... Args>
    void run(Args&&... args) {
        if (!current_.inputs.empty()) then(nullptr);
        screen_.setCallback([this](TMemoryScreen& s) { onWait(s); });
        {
            ScopedScreenDriver driver(&screen_);
            App app(std::forward<Args>(args)...);
            app.run();
            // Input that ended the program (quitting) has its check run on the last screen.
            runPendingCheck(screen_);
            app.shutDown();
        }
        EXPECT_EQ(next_, steps_.size()) << "the program ended before every step ran";
        EXPECT_EQ(checksRun_, steps_.size()) << "not every check ran";
        EXPECT_FALSE(screen_.ranDry()) << "the script ran dry without finishing";
        EXPECT_FALSE(screen_.hitCallbackLimit()) << "the script hit the callback limit";
        EXPECT_EQ(screen_.queued(), 0u) << "input was left unread";
    }

    TMemoryScreen& screen() { return screen_; }
    // True when the program left its loop by itself (quit) rather than at the end of the script.
    bool endedByProgram() const { return screen_.endsReported() == 0; }

  private:
    struct Step {
        std::vector<std::function<void(TMemoryScreen&)>> inputs;
        Check check;
    };

    Session& add(std::function<void(TMemoryScreen&)> f) {
        current_.inputs.push_back(std::move(f));
        return *this;
    }

    // The check of the step whose input the program has just handled, if one is waiting.
    void runPendingCheck(const TMemoryScreen& s) {
        if (!awaiting_) return;
        Check c = std::move(pending_);
        pending_ = nullptr;
        awaiting_ = false;
        ++checksRun_;
        if (c) c(s);
    }

    void onWait(TMemoryScreen& s) {
        runPendingCheck(s);
        while (next_ < steps_.size()) {
            Step& step = steps_[next_++];
            const std::size_t before = s.queued();
            for (auto& f : step.inputs) f(s);
            if (s.queued() > before) {
                pending_ = step.check;
                awaiting_ = true;
                return;
            }
            // No input: the check sees the screen as it is.
            ++checksRun_;
            if (step.check) step.check(s);
        }
        s.finish();
    }

    TMemoryScreen screen_;
    std::vector<Step> steps_;
    Step current_;
    std::size_t next_ = 0;
    Check pending_;
    bool awaiting_ = false;
    std::size_t checksRun_ = 0;
};

}  // namespace ui

}  // namespace valdemo
