#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/install_deps.sh"
bash "$here/scripts/build.sh"
cd "$here/${BUILD_DIR:-build}"
ctest --output-on-failure -j2
