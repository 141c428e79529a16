#!/usr/bin/env bash
# Removes what `cmake --install` put under the prefix, as the build tree's manifest lists
# it, then the folders that leaves empty, deepest first. A folder that still holds
# anything stays, and so do the prefix's own folders (bin, lib, share ...), which the
# system's layout keeps even when empty.
#   uninstall.sh [BUILD_DIR [MANIFEST]]   (DESTDIR as for the install)
set -euo pipefail
build="${1:-build}"
manifest="${2:-$build/install_manifest.txt}"
prefix="$(sed -n 's/^CMAKE_INSTALL_PREFIX:[A-Z]*=//p' "$build/CMakeCache.txt")"
[ -n "$prefix" ] || { echo "uninstall.sh: no install prefix in $build/CMakeCache.txt" >&2; exit 1; }
destdir="${DESTDIR:-}"
destdir="${destdir%/}"
prefix="$destdir${prefix%/}"
[ -f "$manifest" ] || { echo "uninstall.sh: no $manifest: nothing was installed from $build" >&2; exit 1; }

folders=()
while IFS= read -r file || [ -n "$file" ]; do  # the last line has no newline
    [ -n "$file" ] || continue
    # The manifest names the files as installed, without the stage (DESTDIR) they went to.
    [ -z "$destdir" ] || [[ "$file" == "$destdir"/* ]] || file="$destdir$file"
    rm -f -- "$file"
    folder="$(dirname -- "$file")"
    # Only folders at least two levels below the prefix: prefix/share/applications, never
    # prefix/share.
    while [[ "$folder" == "$prefix"/*/* ]]; do
        folders+=("$folder")
        folder="$(dirname -- "$folder")"
    done
done < "$manifest"

# Deepest first, so that a parent emptied by its children goes too.
if [ ${#folders[@]} -gt 0 ]; then
    printf '%s\n' "${folders[@]}" | sort -u | awk -F/ '{ print NF "\t" $0 }' | sort -t "$(printf '\t')" -k1,1rn |
        cut -f2- | while IFS= read -r folder; do
            if [ -d "$folder" ]; then rmdir --ignore-fail-on-non-empty -- "$folder"; fi
        done
fi
exit 0
