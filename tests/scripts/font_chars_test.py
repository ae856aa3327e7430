#!/usr/bin/env python3
"""The collector of the characters the web build's font keeps (scripts/font-chars.py): a text
it misses draws blank in the browser, and only there."""
import importlib.util
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "font-chars.py")
spec = importlib.util.spec_from_file_location("font_chars", SCRIPT)
font_chars = importlib.util.module_from_spec(spec)
spec.loader.exec_module(font_chars)


class CppLiterals(unittest.TestCase):
    # (C++ source, the literal texts the collector must find, in order)
    CASES = [
        ('t.text = "开始游戏";', ["开始游戏"]),
        ('Show(u8"天堂", U"地狱", L"关卡", u"皮肤");', ["天堂", "地狱", "关卡", "皮肤"]),
        ('auto c = U\'，\'; char q = \'"\'; char e = \'\\\'\';', ["，", '"', "'"]),
        # Escapes: universal names, a UTF-8 sequence in byte escapes, octal, quotes, backslash.
        (r'"\u4e2d\U00006587"', ["中文"]),
        (r'"\xe5\x88\x86"', ["分"]),
        (r'"\345\210\206 \"x\" \\"', ['分 "x" \\']),
        # Raw strings, with and without a delimiter, with a quote and a parenthesis inside.
        ('R"(第"一")"', ['第"一"']),
        ('u8R"tip(按住)左右"拖动)tip"', ['按住)左右"拖动']),
        # Comments are no texts, and a quote inside one starts none.
        ('// "注释" don\'t\nx = "真"; /* "块" it\'s */ y = "的";', ["真", "的"]),
        # A comment marker inside a string is text.
        ('"http://网" "/*星*/"', ["http://网", "/*星*/"]),
        # Digit separators are no character literals.
        ('int n = 1\'000\'000; auto s = "万";', ["万"]),
        ('auto h = 0xFF\'FF; x = \'币\';', ["币"]),
        # An #include's name is a literal too (harmless: ASCII is kept anyway).
        ('#include "game/Text.h"\n"金"', ["game/Text.h", "金"]),
        # A literal cut off at the end of a line (a broken file) ends there, the rest is read on.
        ('"半\nx = "全";', ["半", "全"]),
    ]

    def test_finds_every_literal_and_nothing_else(self):
        for source, expected in self.CASES:
            with self.subTest(source=source):
                self.assertEqual(font_chars.cpp_literals(source), expected)


class Collect(unittest.TestCase):
    def write(self, root, name, text):
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)

    def test_keeps_every_text_of_the_folders_and_ascii(self):
        with tempfile.TemporaryDirectory() as root:
            self.write(root, "game/a/Panel.cpp", '// 注释\nauto t = "领取";')
            self.write(root, "game/a/Panel.h", 'constexpr auto kTip = "提示";')
            self.write(root, "content/Resources/Config/Role.json",
                       '{"姓名": "王秀英", "list": [{"story": "卖豆腐"}], "age": 68}')
            # Broken JSON keeps all its characters, since the game may still show some of them.
            self.write(root, "content/Resources/Broken.json", '{"title": "坏', )
            # Files of other kinds are no texts.
            self.write(root, "content/notes.md", "不要")
            chars, files = font_chars.collect([os.path.join(root, "game"), os.path.join(root, "content")])
            for expected in "领取提示姓名王秀英卖豆腐坏" + font_chars.ASCII:
                self.assertIn(expected, chars)
            for left_out in "注释不要\n":
                self.assertNotIn(left_out, chars)
            self.assertEqual(chars, "".join(sorted(set(chars))))
            self.assertEqual(len(files), 4)

    def test_command_writes_the_list_and_refuses_a_missing_folder(self):
        with tempfile.TemporaryDirectory() as root:
            self.write(root, "app/Main.cpp", 'Show("退出");')
            out = os.path.join(root, "chars.txt")
            ok = subprocess.run([sys.executable, SCRIPT, out, os.path.join(root, "app")],
                                capture_output=True, text=True)
            self.assertEqual(ok.returncode, 0, ok.stderr)
            with open(out, encoding="utf-8") as f:
                written = f.read()
            self.assertTrue(set("退出") <= set(written), written)
            missing = subprocess.run([sys.executable, SCRIPT, out, os.path.join(root, "nowhere")],
                                     capture_output=True, text=True)
            self.assertEqual(missing.returncode, 1)
            self.assertIn("nowhere", missing.stderr)


if __name__ == "__main__":
    unittest.main()
