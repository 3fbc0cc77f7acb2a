#!/usr/bin/env python3
"""Cases of tools/check_layers.py on small made-up trees: what counts as a breach and what does not."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layers.py")


class Tree:
    """A source tree with src/ and tests/ and the graph file CMake would write for it."""

    def __init__(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = self.tmp.name
        self.rows = []

    def file(self, path, *includes):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            for inc in includes:
                f.write('#include "%s"\n' % inc)

    def target(self, name, folder, kind="STATIC_LIBRARY", sources=(), links=(), iface=None, forbidden=(),
               forbidden_links=()):
        iface = links if iface is None else iface
        d = os.path.join(self.root, folder)
        self.rows.append("\t".join([name, kind, d, ";".join(os.path.join(d, s) for s in sources),
                                    ";".join(links), ";".join(iface), ";".join(forbidden),
                                    ";".join(forbidden_links)]))

    def check(self):
        graph = os.path.join(self.root, "graph.tsv")
        with open(graph, "w") as f:
            f.write("\n".join(self.rows) + "\n")
        r = subprocess.run([sys.executable, CHECK, "--graph", graph, "--root", self.root],
                           capture_output=True, text=True)
        return r.returncode, r.stdout


class CheckLayersTest(unittest.TestCase):
    def tree(self):
        t = Tree()
        self.addCleanup(t.tmp.cleanup)
        return t

    def base(self):
        t = self.tree()
        t.file("src/core/Log.h")
        t.file("src/core/Log.cpp", "core/Log.h")
        t.file("src/ui/Text.h", "core/Log.h")
        t.file("src/model/Info.cpp", "core/Log.h")
        t.target("core", "src/core", sources=["Log.cpp"])
        t.target("ui", "src/ui", links=["core"])
        return t

    def test_clean_tree_passes(self):
        rc, out = self.base().check()
        self.assertEqual(rc, 0, out)

    def test_include_of_an_unlinked_target_names_file_line_and_target(self):
        t = self.base()
        t.file("src/model/Info.cpp", "core/Log.h", "ui/Text.h")
        t.target("model", "src/model", sources=["Info.cpp"], links=["core"])
        rc, out = t.check()
        self.assertEqual(rc, 1)
        self.assertIn('src/model/Info.cpp:2: includes "ui/Text.h" of target ui, which model does not link', out)

    def test_links_through_an_interface_give_include_rights_private_ones_do_not(self):
        for ui_iface, ok in ((["core"], True), (["$<LINK_ONLY:core>"], False)):
            t = self.tree()
            t.file("src/core/Log.h")
            t.file("src/ui/Text.h")
            t.file("src/app/Main.cpp", "ui/Text.h", "core/Log.h")
            t.target("core", "src/core")
            t.target("ui", "src/ui", links=["core"], iface=ui_iface)
            t.target("views", "src/views", kind="INTERFACE_LIBRARY", iface=["ui"])
            t.target("app", "src/app", kind="EXECUTABLE", sources=["Main.cpp"], links=["views"])
            rc, out = t.check()
            if ok:
                self.assertEqual(rc, 0, out)  # app -> views -> ui -> core, all public
            else:
                self.assertIn('src/app/Main.cpp:2: includes "core/Log.h" of target core, which app does not link',
                              out)

    def test_headers_listed_by_a_header_only_target_belong_to_it(self):
        t = self.base()
        t.file("src/ui/Draw.h", "core/Log.h")
        t.file("src/render/Gl.cpp", "ui/Draw.h")
        t.target("ui_draw", "src/ui", kind="INTERFACE_LIBRARY", sources=["Draw.h"], iface=["core"])
        t.target("render", "src/render", sources=["Gl.cpp"], links=["ui_draw"])
        rc, out = t.check()
        self.assertEqual(rc, 0, out)
        t.file("src/render/Gl.cpp", "ui/Draw.h", "ui/Text.h")
        rc, out = t.check()
        self.assertIn('includes "ui/Text.h" of target ui, which render does not link', out)

    def test_a_forbidden_target_is_found_through_a_chain_of_legal_includes(self):
        t = self.base()
        t.file("src/scene/Object.h", "core/Log.h")
        t.file("src/tools/Util.h", "scene/Object.h")
        t.file("src/model/Info.cpp", "tools/Util.h")
        t.target("scene", "src/scene", links=["core"])
        t.target("tools", "src/tools", links=["scene"])
        t.target("model", "src/model", sources=["Info.cpp"], links=["tools"], forbidden=["scene"])
        rc, out = t.check()
        self.assertEqual(rc, 1)
        self.assertIn('src/model/Info.cpp:1: reaches target scene, which model must never include: '
                      'src/model/Info.cpp:1 "tools/Util.h" -> src/tools/Util.h:1 "scene/Object.h"', out)

    def test_a_forbidden_link_is_found_through_private_links_too(self):
        t = self.base()
        t.target("util", "src/util", links=["ui"], iface=["$<LINK_ONLY:ui>"])
        t.target("model", "src/model", sources=["Info.cpp"], links=["core", "util"], forbidden_links=["ui"])
        rc, out = t.check()
        self.assertEqual(rc, 1)
        self.assertIn("target model links ui, which it must never link: model -> util -> ui", out)

    def test_system_headers_and_files_no_target_builds_are_left_alone(self):
        t = self.base()
        t.file("src/model/Info.cpp", "core/Log.h", "vector", "gtest/gtest.h")
        t.target("model", "src/model", sources=["Info.cpp"], links=["core"])
        t.file("bench/Thing.cpp", "ui/Text.h")  # bench/ not configured
        rc, out = t.check()
        self.assertEqual(rc, 0, out)


if __name__ == "__main__":
    unittest.main()
