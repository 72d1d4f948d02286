#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program from a folder of its own, where it
# keeps settings.ini and list.txt and finds Help.chm (default: ~/.local/share/vistamark).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/install_deps.sh"
bash "$here/scripts/build.sh"
home_dir=${VISTAMARK_HOME:-$HOME/.local/share/vistamark}
mkdir -p "$home_dir"
install -m 755 "$here/build/bin/vistamark" "$home_dir/vistamark"
install -m 644 "$here/build/bin/Help.chm" "$home_dir/Help.chm"
exec "$home_dir/vistamark"
