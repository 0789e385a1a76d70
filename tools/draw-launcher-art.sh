#!/usr/bin/env bash
# Draws the launcher's pictures into resources/ with ImageMagick (package
# imagemagick; the labels need fonts-noto-cjk). Run it again after changing a
# colour or a size here; the PNGs it writes are committed.
# Each picture comes twice: as named, and at twice the size as NAME@2x.png for
# screens scaled 2x. The @2x pictures are drawn, not enlarged: the same
# drawing under a 2x transform, with the text set twice as large.
# Usage: tools/draw-launcher-art.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/resources/launcher
mkdir -p "$out"

# The program's own dark, as its notices show it.
house=$(sed -n 's/.*kHouseBackground = QStringLiteral("\(#[0-9a-f]*\)");/\1/p' "$root/controls/housenotice.h")
[ -n "$house" ]
gold='#d4af37'
label_font='Noto-Sans-CJK-SC-Bold'
title_font='C059-Bold'

# Drawings go through the transform $scale; ImageMagick sets text outside
# it, so text offsets and sizes are scaled by hand.
at() { echo "+$(($1 * k))+$(($2 * k))"; }

# Background, 1115 x 691 with a fully transparent surround: the opaque plate
# (x 4..1111, y 3..684) becomes the window's shape, so its outline is drawn
# without anti-aliasing (every pixel either fully opaque or fully clear).
background() {
    convert -size $((1115 * k))x$((691 * k)) xc:none \
        \( -size $((1108 * k))x$((682 * k)) gradient:"#3a120b-$house" \) -geometry +$((4 * k))+$((3 * k)) -composite \
        \( -size $((1115 * k))x$((691 * k)) xc:black -fill white +antialias -draw "$scale roundrectangle 4,3 1111,684 34,34" \) \
        -alpha off -compose CopyOpacity -composite -compose Over \
        -fill none -stroke "$gold" -strokewidth 3 -draw "$scale roundrectangle 8,7 1107,680 30,30" \
        -stroke '#7a5a1c' -strokewidth 1 -draw "$scale roundrectangle 15,14 1100,673 24,24" \
        -fill '#1a0a06' -stroke "$gold" -strokewidth 2 -draw "$scale rectangle 364,189 1050,560" \
        -fill none -stroke '#7a5a1c' -strokewidth 1 -draw "$scale rectangle 360,185 1054,564" \
        -fill '#24100a' -stroke '#7a5a1c' -strokewidth 1 -draw "$scale rectangle 440,111 1026,186" \
        -stroke none -fill "$gold" -font "$title_font" -pointsize $((64 * k)) -annotate $(at 70 150) 'Veldmoor' \
        -fill '#b08a3a' -font "$title_font" -pointsize $((20 * k)) -annotate $(at 76 188) 'A realm beyond the fens' \
        -fill none -stroke "$gold" -strokewidth 3 -draw "$scale circle 190,380 190,270" \
        -stroke '#7a5a1c' -strokewidth 1 -draw "$scale circle 190,380 190,282" \
        -fill '#5a0c0c' -stroke "$gold" -strokewidth 2 -draw "$scale polygon 190,300 250,340 240,440 190,470 140,440 130,340" \
        -stroke none -fill '#f0d890' -font "$title_font" -pointsize $((96 * k)) -gravity NorthWest -annotate $(at 158 330) 'V' \
        -stroke "$gold" -strokewidth 2 -draw "$scale line 60,620 1050,620" \
        -stroke none -fill '#8a6a2a' -font "$title_font" -pointsize $((16 * k)) -annotate $(at 60 640) 'Veldmoor online' \
        -channel A -threshold 50% +channel \
        PNG32:"$out/background$suffix.png"
}

# One 24-bit picture of a button: plate colour, frame colour, text colour,
# text offset (pressed pictures sink by one pixel).
button() {
    local file=$1 w=$2 h=$3 plate=$4 frame=$5 ink=$6 text=$7 font=$8 size=$9 shift=${10}
    convert -size "$((w * k))x$((h * k))" xc:"$house" \
        -fill "$plate" -stroke "$frame" -strokewidth 2 -draw "$scale roundrectangle 1,1 $((w - 2)),$((h - 2)) 6,6" \
        -fill none -stroke "$frame" -strokewidth 1 -draw "$scale roundrectangle 4,4 $((w - 5)),$((h - 5)) 4,4" \
        -stroke none -fill "$ink" -font "$font" -pointsize $((size * k)) -gravity center -annotate $(at "$shift" "$shift") "$text" \
        -alpha off PNG24:"$out/$file$suffix.png"
}

for k in 1 2; do
    suffix=""
    [ "$k" -eq 1 ] || suffix="@${k}x"
    scale="scale $k,$k"
    background

    links=(site:游戏官网 recharge:快速充值 service:客服中心 forum:火爆论坛)
    for link in "${links[@]}"; do
        name=${link%%:*} text=${link#*:}
        button "${name}-normal" 130 60 '#6e1410' "$gold" '#f3dc9a' "$text" "$label_font" 22 0
        button "${name}-over" 130 60 '#96241a' '#f2cf5b' '#fff2c4' "$text" "$label_font" 22 0
        button "${name}-down" 130 60 '#430906' '#a5852a' '#d8bd72' "$text" "$label_font" 22 1
    done

    # Close button: a cross on the same plate.
    button close-normal 36 36 '#6e1410' "$gold" '#f3dc9a' '×' DejaVu-Sans-Bold 26 0
    button close-over 36 36 '#96241a' '#f2cf5b' '#fff2c4' '×' DejaVu-Sans-Bold 26 0
    button close-down 36 36 '#430906' '#a5852a' '#d8bd72' '×' DejaVu-Sans-Bold 26 1
done
