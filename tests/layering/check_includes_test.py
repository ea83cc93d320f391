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

# Headers every fixture tree has, one per layer.
BASE_TREE = {
    "framework/terminal/screen.h": "",
    "framework/terminal/curses/driver.h": "",
    "framework/commands.h": "",
    "framework/view.h": "",
    "validation/validator.h": "",
    "custom/numeric.h": "",
    "shell/app.h": "",
    "tests/support/fixture.h": "",
}

# (name, file added to the tree, its include line, expected problem text or None for none)
CASES = [
    ("framework includes validation", "framework/inputline.cpp",
     '#include "validation/validator.h"', 'framework may not include "validation/validator.h"'),
    ("framework includes the curses driver", "framework/program.cpp",
     '#include "framework/terminal/curses/driver.h"', "framework may not include"),
    ("framework includes the terminal core", "framework/program.cpp",
     '#include "framework/terminal/screen.h"', None),
    ("validation includes custom", "validation/filter.cpp",
     '#include "custom/numeric.h"', "validation may not include"),
    ("validation includes the terminal core, further down", "validation/filter.cpp",
     '#include "framework/terminal/screen.h"', None),
    ("validation includes the curses driver", "validation/filter.cpp",
     '#include "framework/terminal/curses/driver.h"', "validation may not include"),
    ("custom includes validation", "custom/numeric.cpp",
     '#include "validation/validator.h"', None),
    ("custom includes shell", "custom/numeric.cpp", '#include "shell/app.h"',
     "custom may not include"),
    ("terminal core includes the framework's commands", "framework/terminal/keys.cpp",
     '#include "framework/commands.h"', "terminal core may not include"),
    ("terminal core includes another framework header", "framework/terminal/keys.cpp",
     '#include "framework/view.h"', "terminal core may not include"),
    ("curses driver includes the framework", "framework/terminal/curses/driver.cpp",
     '#include "framework/view.h"', "curses driver may not include"),
    ("curses driver includes the terminal core", "framework/terminal/curses/driver.cpp",
     '#include "framework/terminal/screen.h"', None),
    ("curses driver includes curses", "framework/terminal/curses/driver.cpp",
     "#include <curses.h>", None),
    ("terminal core includes curses", "framework/terminal/screen.cpp",
     "#include <curses.h>", "includes <curses.h>"),
    ("framework includes term.h", "framework/view.cpp", "#include <term.h>",
     "includes <term.h>"),
    ("shell includes ncursesw", "shell/main.cpp", "#include <ncursesw/ncurses.h>",
     "includes <ncursesw/ncurses.h>"),
    ("tests include curses", "tests/pty_test.cpp", "#include <ncurses.h>",
     "includes <ncurses.h>"),
    ("shell includes the curses driver", "shell/main.cpp",
     '#include "framework/terminal/curses/driver.h"', None),
    ("shell includes tests", "shell/main.cpp", '#include "tests/support/fixture.h"',
     "shell may not include"),
    ("tests include shell", "tests/app_test.cpp", '#include "shell/app.h"', None),
    ("tests include support from the tests root", "tests/ui/app_test.cpp",
     '#include "support/fixture.h"', None),
    ("include relative to the file's folder", "validation/range.cpp",
     '#include "validator.h"', None),
    ("include of a missing header", "validation/range.cpp", '#include "validation/nothing.h"',
     "names no file"),
    ("file outside every layer", "tools/gen.cpp", "#include <cstdio>", "in no layer"),
    ("standard header anywhere", "framework/terminal/screen.cpp", "#include <cstdio>", None),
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

    def test_cases(self):
        for name, path, include, expected in CASES:
            with self.subTest(name):
                self.check_case(path, include, expected)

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
            make_tree(root, {"framework/bad.cpp": '#include "custom/numeric.h"\n'})
            self.assertEqual(check_includes.main(["check", root]), 1)

    def test_an_allowance_admits_exactly_its_header(self):
        saved = check_includes.ALLOWANCES
        check_includes.ALLOWANCES = {"terminal core": ["framework/commands.h"]}
        self.addCleanup(setattr, check_includes, "ALLOWANCES", saved)
        for include, expected in [('#include "framework/commands.h"', None),
                                  ('#include "framework/view.h"', "terminal core may not include")]:
            with self.subTest(include):
                self.check_case("framework/terminal/keys.cpp", include, expected)

    def test_the_tables_name_only_layers(self):
        self.assertEqual(check_includes.table_errors(), [])


if __name__ == "__main__":
    unittest.main()
