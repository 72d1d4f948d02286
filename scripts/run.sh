#!/usr/bin/env bash
# Installs what is missing, the help viewer included, builds, and starts the program from a folder
# of its own, where it keeps settings.ini and list.txt and finds Help.chm (default:
# ~/.local/share/vistamark). It also puts the program into the desktop's menu under Graphics,
# with its icon at every size the desktop asks for.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/install_deps.sh"
# What the desktop needs to open Help.chm on F1, and the home page and mail links: xdg-open and a
# CHM viewer. Only here: building and testing need neither.
viewers=()
for p in xdg-utils xchm; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || viewers+=("$p")
done
if ((${#viewers[@]})); then
    echo "installing: ${viewers[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${viewers[@]}"
fi
bash "$here/scripts/build.sh"
build="$here/${BUILD_DIR:-build}"
home_dir=${VISTAMARK_HOME:-$HOME/.local/share/vistamark}
mkdir -p "$home_dir"
install -m 755 "$build/bin/vistamark" "$home_dir/vistamark"
install -m 644 "$build/bin/Help.chm" "$home_dir/Help.chm"

share=${XDG_DATA_HOME:-$HOME/.local/share}
icons="$share/icons/hicolor"
(cd "$build/share/icons/hicolor" && find . -name vistamark.png) | while read -r icon; do
    install -D -m 644 "$build/share/icons/hicolor/$icon" "$icons/$icon"
done
mkdir -p "$share/applications"
cat >"$share/applications/vistamark.desktop" <<ENTRY
[Desktop Entry]
Type=Application
Name=Vistamark
Comment=Дата снимка на фотографиях
Exec="$home_dir/vistamark"
Icon=vistamark
Terminal=false
Categories=Graphics;Photography;
StartupWMClass=Vistamark
ENTRY
# Desktops that keep caches of icons and menu entries see the new ones at once.
if command -v gtk-update-icon-cache >/dev/null && [ -f "$icons/index.theme" ]; then
    gtk-update-icon-cache -q -t "$icons" || true
fi
if command -v update-desktop-database >/dev/null; then
    update-desktop-database -q "$share/applications" || true
fi
exec "$home_dir/vistamark"
