#!/usr/bin/env python3
"""Makes the web edition's fonts: DejaVu Sans and its bold face as they are, and WenQuanYi
Micro Hei cut down to the characters the game can show (every character of the text table
and of the game's own texts in the sources), plus ASCII and the common punctuation.

    web-fonts.py SOURCE_DIR OUT_DIR
"""
import pathlib
import shutil
import subprocess
import sys

DEJAVU = pathlib.Path("/usr/share/fonts/truetype/dejavu")
WQY = pathlib.Path("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc")
TEXT_SUFFIXES = {".cpp", ".h", ".csv", ".json", ".txt", ".plist"}


def game_characters(source: pathlib.Path) -> str:
    chars = {chr(c) for c in range(0x20, 0x7F)}
    chars.update("，。！？：；、“”‘’（）《》【】…—·～％￥")
    for folder in (source / "src", source / "assets"):
        for path in folder.rglob("*"):
            if path.suffix not in TEXT_SUFFIXES or not path.is_file():
                continue
            text = path.read_text(encoding="utf-8", errors="ignore")
            chars.update(c for c in text if ord(c) >= 0x80)
    return "".join(sorted(chars))


def main() -> int:
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    source, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    for name in ("DejaVuSans.ttf", "DejaVuSans-Bold.ttf"):
        shutil.copyfile(DEJAVU / name, out / name)
    chars = out / "characters.txt"
    chars.write_text(game_characters(source), encoding="utf-8")
    subprocess.run(
        ["pyftsubset", str(WQY), "--font-number=0", f"--text-file={chars}",
         f"--output-file={out / 'wqy-microhei.ttf'}", "--layout-features=*", "--notdef-outline",
         "--name-IDs=*", "--name-languages=*"],
        check=True)
    chars.unlink()
    return 0


if __name__ == "__main__":
    sys.exit(main())
