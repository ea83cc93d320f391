#!/usr/bin/env python3
"""Self-test of check_includes.py: small fixture trees with one include each, built in a
temporary folder, and what the checker says about them."""

import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_includes  # noqa: E402

# Headers every fixture tree has: public headers of every library layer, a few private ones
# beside the sources, the program's, the tests' support and a header beside an example.
BASE_TREE = {
    "include/valdemo/export.h": "",
    "include/valdemo/version.h.in": "",
    "include/valdemo/objects/object.h": "",
    "include/valdemo/validation/validator.h": "",
    "include/valdemo/terminal/screen.h": "",
    "include/valdemo/curses/driver.h": "",
    "include/valdemo/framework/commands.h": "",
    "include/valdemo/framework/view.h": "",
    "include/valdemo/custom/numeric.h": "",
    "src/validation/picture_match.h": "",
    "src/terminal/key_sequences.h": "",
    "src/framework/box_glyphs.h": "",
    "shell/app.h": "",
    "tests/support/fixture.h": "",
    "examples/demo/helper.h": "",
}

# (name, file added to the tree, its include line, expected problem text or None for none)
LAYER_ORDER_CASES = [
    ("objects includes its own public header", "src/objects/stream.cpp",
     "#include <valdemo/objects/object.h>", None),
    ("objects includes the export macro", "include/valdemo/objects/object.h",
     "#include <valdemo/export.h>", None),
    ("objects includes the generated version header", "src/objects/version.cpp",
     "#include <valdemo/version.h>", None),
    ("objects includes validation", "src/objects/stream.cpp",
     "#include <valdemo/validation/validator.h>", "objects may not include"),
    ("objects includes the terminal core", "include/valdemo/objects/object.h",
     "#include <valdemo/terminal/screen.h>", "objects may not include"),
    ("validation includes objects", "src/validation/filter.cpp",
     "#include <valdemo/objects/object.h>", None),
    ("validation includes the terminal core", "src/validation/filter.cpp",
     "#include <valdemo/terminal/screen.h>", "validation may not include"),
    ("validation includes the framework", "include/valdemo/validation/validator.h",
     "#include <valdemo/framework/view.h>", "validation may not include"),
    ("terminal core includes objects", "src/terminal/keys.cpp",
     "#include <valdemo/objects/object.h>", None),
    ("terminal core includes validation", "src/terminal/keys.cpp",
     "#include <valdemo/validation/validator.h>", "terminal core may not include"),
    ("terminal core includes the framework's commands", "src/terminal/keys.cpp",
     "#include <valdemo/framework/commands.h>", "terminal core may not include"),
    ("terminal core includes the curses driver", "include/valdemo/terminal/screen.h",
     "#include <valdemo/curses/driver.h>", "terminal core may not include"),
    ("curses driver includes the terminal core", "src/curses/driver.cpp",
     "#include <valdemo/terminal/screen.h>", None),
    ("curses driver includes the framework", "src/curses/driver.cpp",
     "#include <valdemo/framework/view.h>", "curses driver may not include"),
    ("framework includes validation", "src/framework/inputline.cpp",
     "#include <valdemo/validation/validator.h>", None),
    ("framework includes the terminal core", "src/framework/program.cpp",
     "#include <valdemo/terminal/screen.h>", None),
    ("framework includes the curses driver", "src/framework/program.cpp",
     "#include <valdemo/curses/driver.h>", "framework may not include"),
    ("framework includes custom", "include/valdemo/framework/view.h",
     "#include <valdemo/custom/numeric.h>", "framework may not include"),
    ("custom includes the framework", "src/custom/numeric.cpp",
     "#include <valdemo/framework/view.h>", None),
    ("custom includes objects, further down", "src/custom/numeric.cpp",
     "#include <valdemo/objects/object.h>", None),
    ("custom includes the curses driver", "src/custom/numeric.cpp",
     "#include <valdemo/curses/driver.h>", "custom may not include"),
    ("custom includes shell", "src/custom/numeric.cpp", '#include "shell/app.h"',
     "custom may not include"),
    ("shell includes the curses driver", "shell/main.cpp",
     "#include <valdemo/curses/driver.h>", None),
    ("shell includes a private header", "shell/main.cpp",
     '#include "framework/box_glyphs.h"', None),
    ("shell includes tests", "shell/main.cpp", '#include "tests/support/fixture.h"',
     "shell may not include"),
    ("tests include shell", "tests/app_test.cpp", '#include "shell/app.h"', None),
    ("tests include support from the tests root", "tests/ui/app_test.cpp",
     '#include "support/fixture.h"', None),
    ("tests include a private header", "tests/validation/match_test.cpp",
     '#include "validation/picture_match.h"', None),
    ("fuzz includes a private header", "fuzz/keys.cpp",
     '#include "terminal/key_sequences.h"', None),
]

PUBLIC_HEADER_CASES = [
    ("missing public header", "src/framework/view.cpp",
     "#include <valdemo/framework/nothing.h>", "names no public header"),
    ("public header named without its layer", "src/framework/view.cpp",
     "#include <valdemo/view.h>", "names no public header"),
    ("public header path climbing out of include", "src/framework/view.cpp",
     "#include <valdemo/../../shell/app.h>", "names no public header"),
    ("public header included with quotes by its name", "src/framework/view.cpp",
     '#include "valdemo/framework/view.h"', "include it as <valdemo/framework/view.h>"),
    ("generated header included with quotes", "shell/main.cpp",
     '#include "valdemo/version.h"', "include it as <valdemo/version.h>"),
    ("public header included with quotes beside it", "include/valdemo/framework/dialog.h",
     '#include "view.h"', "include it as <valdemo/framework/view.h>"),
    ("public header included with quotes from the root", "shell/main.cpp",
     '#include "include/valdemo/objects/object.h"', "include it as <valdemo/objects/object.h>"),
    ("public header includes a lower layer's public header",
     "include/valdemo/framework/dialog.h", "#include <valdemo/validation/validator.h>", None),
    ("public header includes its layer's private header",
     "include/valdemo/validation/picture.h", '#include "validation/picture_match.h"',
     "public header includes the private header"),
    ("public header includes a private header beside its sources",
     "include/valdemo/terminal/key_decoder.h", '#include "../../../src/terminal/key_sequences.h"',
     "public header includes the private header"),
    ("public header includes the program's header", "include/valdemo/custom/range.h",
     '#include "shell/app.h"', "public header includes the private header"),
    ("public header includes the tests' support", "include/valdemo/framework/dialog.h",
     '#include "support/fixture.h"', "public header includes the private header"),
    ("the version header template is read", "include/valdemo/version.h.in",
     '#include "shell/app.h"', "public header includes the private header"),
]

PRIVATE_HEADER_CASES = [
    ("private header beside the source", "src/validation/picture_match.cpp",
     '#include "picture_match.h"', None),
    ("private header rooted at src", "src/framework/dialog.cpp",
     '#include "framework/box_glyphs.h"', None),
    ("private header of a lower layer", "src/framework/inputline.cpp",
     '#include "validation/picture_match.h"', None),
    ("private header of a higher layer", "src/validation/picture.cpp",
     '#include "framework/box_glyphs.h"', "validation may not include"),
    ("private header named by its src path from the root", "src/terminal/keys.cpp",
     '#include "src/terminal/key_sequences.h"', None),
    ("missing private header", "src/validation/range.cpp",
     '#include "validation/nothing.h"', "names no file"),
    ("include climbing out of the root", "src/validation/range.cpp",
     '#include "../../../outside.h"', "names no file"),
]

CURSES_CASES = [
    ("curses driver source includes curses", "src/curses/driver.cpp",
     "#include <curses.h>", None),
    ("curses driver source includes term.h", "src/curses/terminfo.cpp",
     "#include <term.h>", None),
    ("curses driver public header includes curses", "include/valdemo/curses/driver.h",
     "#include <curses.h>", "public header includes <curses.h>"),
    ("terminal core public header includes term.h", "include/valdemo/terminal/screen.h",
     "#include <term.h>", "public header includes <term.h>"),
    ("terminal core includes curses", "src/terminal/screen.cpp",
     "#include <curses.h>", "includes <curses.h>"),
    ("framework includes term.h", "src/framework/view.cpp", "#include <term.h>",
     "includes <term.h>"),
    ("shell includes ncursesw", "shell/main.cpp", "#include <ncursesw/ncurses.h>",
     "includes <ncursesw/ncurses.h>"),
    ("tests include curses", "tests/pty_test.cpp", "#include <ncurses.h>",
     "includes <ncurses.h>"),
    ("examples include curses", "examples/demo/main.cpp", "#include <curses.h>",
     "includes <curses.h>"),
]

EXAMPLES_CASES = [
    ("examples include a public header", "examples/demo/main.cpp",
     "#include <valdemo/validation/validator.h>", None),
    ("examples include the curses driver's public header", "examples/demo/main.cpp",
     "#include <valdemo/curses/driver.h>", None),
    ("examples include a private header", "examples/demo/main.cpp",
     '#include "validation/picture_match.h"', "examples include"),
    ("examples include the program's header", "examples/demo/main.cpp",
     '#include "shell/app.h"', "examples include"),
    ("examples include the tests' support", "examples/demo/main.cpp",
     '#include "support/fixture.h"', "examples include"),
    ("examples include a header beside them", "examples/demo/main.cpp",
     '#include "helper.h"', "examples include"),
    ("examples include a public header with quotes", "examples/demo/main.cpp",
     '#include "valdemo/objects/object.h"', "include it as <valdemo/objects/object.h>"),
    ("examples include a missing public header", "examples/demo/main.cpp",
     "#include <valdemo/objects/nothing.h>", "names no public header"),
]

MEMBERSHIP_CASES = [
    ("file outside every layer", "tools/gen.cpp", "#include <cstdio>", "in no layer"),
    ("public header outside every layer's folder", "include/valdemo/extra.h",
     "#include <cstdio>", "in no layer"),
    ("header template outside every layer", "include/valdemo/config.h.in",
     "#include <cstdio>", "in no layer"),
    ("source in src/ outside every layer's folder", "src/tools/gen.cpp",
     "#include <cstdio>", "in no layer"),
    ("standard header anywhere", "src/terminal/screen.cpp", "#include <cstdio>", None),
]


def make_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)


class CheckIncludesTest(unittest.TestCase):
    def check_case(self, path, include, expected):
        """The base tree plus `path` holding `include`: no problem, or one naming `expected`."""
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, dict(BASE_TREE, **{path: f"// fixture\n{include}\n"}))
            problems = check_includes.check_tree(root)
            if expected is None:
                self.assertEqual(problems, [])
            else:
                self.assertEqual(len(problems), 1, problems)
                self.assertIn(expected, problems[0])
                self.assertTrue(problems[0].startswith(path), problems[0])

    def check_cases(self, cases):
        for name, path, include, expected in cases:
            with self.subTest(name):
                self.check_case(path, include, expected)

    def test_layer_order(self):
        self.check_cases(LAYER_ORDER_CASES)

    def test_public_headers(self):
        self.check_cases(PUBLIC_HEADER_CASES)

    def test_private_headers(self):
        self.check_cases(PRIVATE_HEADER_CASES)

    def test_curses_headers(self):
        self.check_cases(CURSES_CASES)

    def test_examples(self):
        self.check_cases(EXAMPLES_CASES)

    def test_every_file_in_a_layer(self):
        self.check_cases(MEMBERSHIP_CASES)

    def test_the_base_tree_is_clean(self):
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, BASE_TREE)
            self.assertEqual(check_includes.check_tree(root), [])

    def test_build_trees_and_hidden_folders_are_not_read(self):
        with tempfile.TemporaryDirectory() as root:
            bad = '#include "shell/app.h"\n'
            make_tree(root, dict(BASE_TREE, **{
                "build/default/gen.cpp": bad,
                "out/CMakeCache.txt": "",
                "out/gen/x.cpp": bad,
                ".cache/x.cpp": bad,
            }))
            self.assertEqual(check_includes.check_tree(root), [])

    def test_exit_status(self):
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, BASE_TREE)
            self.assertEqual(check_includes.main(["check", root]), 0)
            make_tree(root, {"src/framework/bad.cpp": "#include <valdemo/custom/numeric.h>\n"})
            self.assertEqual(check_includes.main(["check", root]), 1)

    def test_an_allowance_admits_exactly_its_header(self):
        saved = check_includes.ALLOWANCES
        check_includes.ALLOWANCES = {"terminal core": ["include/valdemo/framework/commands.h"]}
        self.addCleanup(setattr, check_includes, "ALLOWANCES", saved)
        for include, expected in [("#include <valdemo/framework/commands.h>", None),
                                  ("#include <valdemo/framework/view.h>",
                                   "terminal core may not include")]:
            with self.subTest(include):
                self.check_case("src/terminal/keys.cpp", include, expected)

    def test_the_tables_name_only_layers(self):
        self.assertEqual(check_includes.table_errors(), [])


if __name__ == "__main__":
    unittest.main()
