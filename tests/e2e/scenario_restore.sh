# A start with settings.ini and list.txt present restores the window size, the list and the shown
# picture, and a close without changes writes both files back byte for byte. One folder has a
# Cyrillic name, so the paths also prove the Windows-1251 round trip.
source "$(dirname "$0")/lib.sh"

app="$VM_WORK/app"
pics="$VM_WORK/Отпуск"
install_program "$app"
mkdir -p "$pics"
make_jpeg "$pics/a.jpg" 320x240 orange
make_jpeg "$pics/b.jpg" 400x300 'rgb(40,110,200)'
make_jpeg "$VM_WORK/c.jpg" 240x320 'rgb(60,170,60)'

settings="[Settings]\r\nFont=DejaVu Sans\r\nColor=255\r\nFontSize=14\r\nLabelTop=60\r\nLabelLeft=50\r\nImage=$pics/b.jpg\r\nDate=1\r\nDirPath=$VM_WORK/out\r\nDirAdded=$pics\r\nText=Rome\r\nLevel=80\r\nHeight=700\r\nWidth=900\r\n\r\n[FontStyle]\r\nBold=1\r\nItalic=1\r\nUnderLine=0\r\n"
printf '%b' "$settings" | to_cp1251 >"$app/settings.ini"
list="$pics/a.jpg\r\n$pics/b.jpg\r\n$VM_WORK/c.jpg\r\n"
printf '%b' "$list" | to_cp1251 >"$app/list.txt"
cp "$app/settings.ini" "$VM_WORK/settings.expected"
cp "$app/list.txt" "$VM_WORK/list.expected"

start_program "$app"
wait_main_window
read_geometry
[ "$WIN_W" -eq 900 ] && [ "$WIN_H" -eq 700 ] || fail "restored window is ${WIN_W}x${WIN_H}, expected 900x700"
[ "$WIN_X" -eq 190 ] && [ "$WIN_Y" -eq 162 ] || fail "restored window stands at $WIN_X,$WIN_Y, expected the centre 190,162"
# b.jpg (400x300, blue) must be in the preview; its stamp covers only a little of it.
shoot_window "$VM_WORK/restored.png"
blue=$(count_colour "$VM_WORK/restored.png" 'rgb(40,110,200)')
[ "$blue" -ge 100000 ] && [ "$blue" -le 120000 ] \
    || fail "the preview shows $blue pixels of the restored picture's colour, expected about 400x300 (shot: $VM_WORK/restored.png)"
close_and_wait

cmp -s "$app/list.txt" "$VM_WORK/list.expected" \
    || fail "list.txt changed: $(od -c "$app/list.txt" | head -n 20)"
cmp -s "$app/settings.ini" "$VM_WORK/settings.expected" \
    || fail "settings.ini changed: $(diff <(iconv -f CP1251 -t UTF-8 "$VM_WORK/settings.expected" | cat -A) <(iconv -f CP1251 -t UTF-8 "$app/settings.ini" | cat -A))"
