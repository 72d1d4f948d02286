#!/usr/bin/env bash
# Fails when a file includes a header of a layer above its own. Calls run downward only:
# app -> ui -> batch -> list -> stamp -> picture -> core.
set -euo pipefail
cd "$(dirname "$0")/.."
layers=(core picture stamp list batch ui app)
rank() {
    local i
    for i in "${!layers[@]}"; do [[ ${layers[$i]} == "$1" ]] && { echo "$i"; return; }; done
    echo -1
}
status=0
for own in "${layers[@]}"; do
    own_rank=$(rank "$own")
    while IFS=: read -r file line include; do
        target=${include#*\"}
        target=${target%%/*}
        target_rank=$(rank "$target")
        if ((target_rank > own_rank)); then
            echo "$file:$line: $own may not include $target: ${include}" >&2
            status=1
        fi
    done < <(grep -rn --include='*.h' --include='*.cpp' -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$own" || true)
done
((status == 0)) && echo "layers: every include points downward"
exit "$status"
