# shellcheck shell=bash
# Sourced by the release checks: whether the documents of a release folder
# (a zip's, the installed one) lead where they say.

# broken_links <folder>: each relative link of the folder's Markdown files
# (README.md and docs/*.md: those at most one folder down) that leads to no
# file inside the folder, as "file: target", one a line; nothing when every
# one does. Web and mail addresses and a page's own anchors are not looked
# at.
broken_links() {
    local top file target path
    top=$(realpath "$1")
    while IFS= read -r file; do
        while IFS= read -r target; do
            target=${target%%#*}
            case $target in "" | *://* | mailto:*) continue ;; esac
            path=$(realpath -m "$(dirname "$top/$file")/$target")
            if [[ $path != "$top"/* ]] || [ ! -f "$path" ]; then echo "$file: $target"; fi
        done < <(grep -oE '\]\([^) ]+' "$top/$file" | cut -c3-)
    done < <(cd "$top" && find . -maxdepth 2 -name '*.md' -printf '%P\n' | LC_ALL=C sort)
}
