#!/usr/bin/env bash
# Makes the committed seeds of the picture and model targets from our own assets, so that a
# checkout without ../shared fuzzes from real inputs: small bitmaps, TGA files and JPEGs of the
# preview picture (ImageMagick), a skin of the dialog's buttons, the start of the fish model
# (its cut shows the reader a file that ends early), and the two small models of the tests.
# Run by hand after the assets change; the results are committed.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
corpus=$root/tests/fuzz/corpus
picture=$root/assets/pictures/Preview.jpg

rm -rf "$corpus"/{bmp,tga,jpeg,model}
mkdir -p "$corpus"/{bmp,tga,jpeg,model}

cp "$root/assets/frontend/RadioOn.bmp" "$corpus/bmp/radio.bmp"
convert "$picture" -resize '16x12!' -type TrueColor BMP3:"$corpus/bmp/rgb24.bmp"
convert "$picture" -resize '9x7!' -type Palette -colors 16 BMP3:"$corpus/bmp/palette.bmp"
convert "$picture" -resize '8x6!' -alpha set -channel A -evaluate set 60% +channel \
  -define bmp:format=bmp4 BMP:"$corpus/bmp/rgba32.bmp"

convert "$picture" -resize '10x8!' -type TrueColor -compress None tga:"$corpus/tga/rgb24.tga"
convert "$picture" -resize '10x8!' -type TrueColor -compress RLE tga:"$corpus/tga/rgb24_rle.tga"
convert "$picture" -resize '7x5!' -alpha set -compress RLE tga:"$corpus/tga/rgba32_rle.tga"
convert "$picture" -resize '7x5!' -alpha set -orient TopLeft -compress None \
  tga:"$corpus/tga/rgba32_top.tga"

cp "$picture" "$corpus/jpeg/preview.jpg"
convert "$picture" -resize '16x12!' -quality 75 jpg:"$corpus/jpeg/baseline.jpg"
convert "$picture" -resize '17x13!' -quality 60 -interlace JPEG jpg:"$corpus/jpeg/progressive.jpg"
convert "$picture" -resize '16x12!' -colorspace Gray -quality 80 jpg:"$corpus/jpeg/gray.jpg"

head -c 4000 "$root/assets/models/Tavren.pp1" >"$corpus/model/fish-start.txt"
python3 - "$root" "$corpus/model" <<'PYTHON'
import ast, re, sys
root, out = sys.argv[1], sys.argv[2]

def literal(path, start, end):
    text = open(path).read()
    text = text[text.index(start) + len(start):]
    text = text[:text.index(end)]
    return "".join(ast.literal_eval('"' + part + '"')
                   for part in re.findall(r'"((?:[^"\\]|\\.)*)"', text))

open(out + "/chain.txt", "w", newline="").write(
    literal(root + "/tests/model/ModelTestSupport.cpp", "std::string ChainModelText() {\n    return", ";"))
open(out + "/two-meshes.txt", "w", newline="").write(
    literal(root + "/tests/headless/ModelDrawingTest.cpp", '"textured-model.txt",', ");"))
PYTHON
