// The picture playground on the in-memory screen: the report after every key, what auto-fill
// added, the line's length, and the ways out (OK with a valid text, OK refused, Esc, Alt-X).
#include <string>

#include "shell/try_command.h"
#include "support/message_log.h"
#include "support/top_dialog.h"
#include "support/ui_harness.h"

using namespace valdemo;

using namespace shell_ui;

namespace {

// A check that the screen shows the report and the line the text.
ui::Session::Check shows(const std::string& report, const std::string& lineText) {
    return [=](const TMemoryScreen& scr) {
        EXPECT_TRUE(scr.contains("Status: " + report + " ")) << scr.screenText();
        EXPECT_EQ(text(1), lineText);
    };
}

TEST(TryPlayground, ReportsEveryKeyAndPrintsTheAcceptedText) {
    TryOutcome outcome;
    ui::Session s;
    s.then([](const TMemoryScreen& scr) {
        EXPECT_TRUE(scr.contains("Picture Playground")) << scr.screenText();
        EXPECT_TRUE(scr.contains("Picture: ###-##-####"));
        EXPECT_TRUE(scr.contains("Status: Empty"));
        EXPECT_TRUE(scr.contains("Esc Cancel"));
    });
    s.type("12").then(shows("Partial", "12"));
    s.type("3").then(shows("Partial (auto-fill added \"-\")", "123-"));
    s.type("4").then(shows("Partial", "123-4"));
    s.key(kbBack).key(kbBack).then(shows("Partial", "123"));
    s.key(kbCtrlY).then(shows("Empty", ""));
    s.type("123456789").then(shows("Complete", "123-45-6789"));
    s.key(kbEnter);
    s.run<TTryApp>(TryOptions{"###-##-####", true}, outcome);
    EXPECT_TRUE(s.endedByProgram());
    EXPECT_TRUE(outcome.accepted);
    EXPECT_STREQ(outcome.text, "123-45-6789");
}

// A check that the row under the report says what the line takes next.
ui::Session::Check next(const std::string& phrase) {
    return [=](const TMemoryScreen& scr) {
        const TPoint at = scr.find("Next: ");
        ASSERT_GE(at.y, 0) << scr.screenText();
        EXPECT_EQ(scr.find("Status: ").y + 1, at.y) << "the row under the report";
        // The rest of the row is blank up to the frame.
        const std::string row = scr.text(at.x, at.y, 60);
        EXPECT_EQ(row.substr(0, 6 + phrase.size()), "Next: " + phrase) << scr.screenText();
        EXPECT_EQ(row.find_first_not_of(' ', 6 + phrase.size()), std::string::npos) << row;
    };
}

TEST(TryPlayground, SaysWhatThePictureTakesNext) {
    TryOutcome outcome;
    ui::Session s;
    s.then(next("digits 0-9"));
    s.type("12").then(next("digits 0-9, then \"-\" (filled for you)"));
    s.type("3").then([](const TMemoryScreen& scr) {
        shows("Partial (auto-fill added \"-\")", "123-")(scr);
        next("digits 0-9")(scr);
    });
    // Backspace takes the dash away and fills nothing: the dash, or a space for it, is next.
    s.key(kbBack).then(next("-"));
    s.type(" 456789").then(next("nothing more: the text is complete"));
    // A selection is what a key replaces: with all of it selected the picture starts again.
    s.key(kbHome, kbShift).then(next("digits 0-9"));
    s.key(kbEsc);
    s.run<TTryApp>(TryOptions{"###-##-####", true}, outcome);
    EXPECT_FALSE(outcome.accepted);
}

// Working out the next keys runs the picture with auto-fill: what the last key's auto-fill
// added is still reported after the next event, not what a tried key would have added.
TEST(TryPlayground, TheNextKeysLeaveTheFillReportAlone) {
    TryOutcome outcome;
    ui::Session s;
    s.type("1").then(next("digits 0-9, then \"/\" (filled for you)"));
    s.mouseMove(1, 1, 0).then(shows("Partial (auto-fill added \"-\")", "1-"));
    s.key(kbEsc);
    s.run<TTryApp>(TryOptions{"#-#/#", true}, outcome);
}

// A refused key adds nothing, whatever the checks that name the next keys (the row below the
// report, the status line's hint) filled in the texts they tried.
TEST(TryPlayground, ARefusedKeyReportsNoFill) {
    // The whole report: "Partial" and nothing after it.
    const auto only = [](const std::string& report) {
        return [=](const TMemoryScreen& scr) {
            const TPoint at = scr.find("Status: ");
            ASSERT_GE(at.y, 0) << scr.screenText();
            std::string row = scr.text(at.x, at.y, 60);
            row.erase(row.find_last_not_of(' ') + 1);
            EXPECT_EQ(row, "Status: " + report);
        };
    };
    TryOutcome outcome;
    ui::Session s;
    s.type("1").then(only("Partial"));
    s.type("x").then(only("Partial"));
    s.mouseMove(1, 1, 0).then(only("Partial"));
    s.key(kbCtrlY).type("3").then(shows("Partial (auto-fill added \"/\")", "3/"));
    s.key(kbEsc);
    s.run<TTryApp>(TryOptions{"{1[0,1,2],0#,#}/#[#]/##", true}, outcome);
}

// On a screen of 40 columns the dialog is cut at the right: the phrase takes a form that ends
// before the screen does.
TEST(TryPlayground, TheNextRowFitsANarrowScreen) {
    TryOutcome outcome;
    ui::Session s(40, 12);
    s.type("(12").then([](const TMemoryScreen& scr) {
        const TPoint at = scr.find("Next: ");
        ASSERT_GE(at.y, 0) << scr.screenText();
        std::string row = scr.text(at.x, at.y, 40 - at.x);
        row.erase(row.find_last_not_of(' ') + 1);
        EXPECT_EQ(row, "Next: digits 0-9, then \") \" filled");
    });
    s.key(kbEsc);
    s.run<TTryApp>(TryOptions{"(###) ###-####", true}, outcome);
}

TEST(TryPlayground, WithoutFillNothingIsAdded) {
    TryOutcome outcome;
    MessageLog log;
    ui::Session s;
    // The '4' is refused where the picture wants its '-'; a space stands for the literal.
    s.type("1234").then(shows("Partial", "123"));
    s.type(" ").then(shows("Partial", "123-"));
    s.alt('k');
    s.run<TTryApp>(TryOptions{"###-##-####", false}, outcome);
    EXPECT_EQ(log.boxes.size(), 1u) << "OK refused the partial text";
    EXPECT_FALSE(outcome.accepted);
}

// A character the terminal sent that the code page has no form of is named in the report until
// the next key, instead of vanishing.
TEST(TryPlayground, AnUntypableCharacterIsNamed) {
    TryOutcome outcome;
    ui::Session s;
    TEvent euro = messageEvent(evBroadcast, cmUntypableChar);
    euro.message.infoLong = 0x20AC;
    s.type("1").event(euro).then(shows("Partial (U+20AC cannot be typed here)", "1"));
    s.type("2").then(shows("Partial", "12"));
    s.key(kbEsc);
    s.run<TTryApp>(TryOptions{"###", false}, outcome);
    EXPECT_FALSE(outcome.accepted);
}

TEST(TryPlayground, OkRefusesAnIncompleteTextWithTheErrorBox) {
    TryOutcome outcome;
    MessageLog log;
    ui::Session s;
    s.type("ab").key(kbEnter).then([&](const TMemoryScreen& scr) {
        ASSERT_EQ(log.boxes.size(), 1u);
        // Not the dialogs' "Error in picture format.": the picture is fine, the text is short.
        EXPECT_EQ(log.boxes[0].text, "Text not complete for the picture\n &&&");
        EXPECT_NE(topDialog(), nullptr) << "the dialog stays open";
        EXPECT_TRUE(scr.contains("Status: Partial"));
    });
    // Lower-case letters are stored upper case by '&'.
    s.type("c").then(shows("Complete", "ABC"));
    s.alt('k');
    s.run<TTryApp>(TryOptions{"&&&", false}, outcome);
    EXPECT_EQ(log.boxes.size(), 1u);
    EXPECT_TRUE(outcome.accepted);
    EXPECT_STREQ(outcome.text, "ABC");
}

TEST(TryPlayground, EscAltXAndTheEndOfInputAcceptNothing) {
    struct Way {
        const char* name;
        ushort key;  // kbNoKey: the script just ends
    };
    for (const Way& w : {Way{"Esc", kbEsc}, Way{"AltX", kbAltX}, Way{"end of input", kbNoKey}}) {
        SCOPED_TRACE(w.name);
        TryOutcome outcome;
        ui::Session s;
        s.type("123").then(shows("Complete", "123"));
        if (w.key != kbNoKey) s.key(w.key);
        s.run<TTryApp>(TryOptions{"###", false}, outcome);
        EXPECT_EQ(s.endedByProgram(), w.key != kbNoKey);
        EXPECT_FALSE(outcome.accepted);
        EXPECT_STREQ(outcome.text, "");
    }
}

TEST(TryPlayground, TheLineHoldsTheLongestForm) {
    struct Case {
        const char* picture;
        int maxLen;
    };
    for (const Case& c : {Case{"#####[-####]", 10}, Case{"*#", 255}, Case{"{1st,2nd item}", 8},
                          Case{"*3{##}", 6}}) {
        SCOPED_TRACE(c.picture);
        TryOutcome outcome;
        ui::Session s;
        s.then([&](const TMemoryScreen&) {
            ASSERT_NE(line(1), nullptr);
            EXPECT_EQ(line(1)->maxLen, c.maxLen);
        });
        s.run<TTryApp>(TryOptions{c.picture, false}, outcome);
    }
}

// A long picture is cut at the text's width, not at blanks: a blank at the cut starts the next
// row instead of disappearing into the break.
TEST(TryPlayground, ALongPictureKeepsItsBlanks) {
    const std::string picture = std::string(51, '#') + " @";  // the blank is character 61
    TryOutcome outcome;
    ui::Session s;
    s.then([](const TMemoryScreen& scr) {
        const TPoint at = scr.find("Picture: ###");
        ASSERT_GE(at.y, 0) << scr.screenText();
        EXPECT_EQ(scr.text(at.x, at.y, 60), "Picture: " + std::string(51, '#'));
        EXPECT_EQ(scr.text(at.x, at.y + 1, 3), " @ ");
    });
    s.run<TTryApp>(TryOptions{picture.c_str(), false}, outcome);
}

}  // namespace
