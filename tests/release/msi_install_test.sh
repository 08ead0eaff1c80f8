#!/usr/bin/env bash
# msi_install_test.sh [dist dir]: the Windows installers scripts/release.sh
# put in dist/ (win32 always, win64 when that preset exists). Needs an X
# display (DISPLAY), on which Wine shows msiexec's message boxes and
# quill.exe's windows, and the target's build (scripts/build.sh) for
# window_probe.exe.
# - Their tables, read with msiinfo: the files are the zip's, docs/ in its
#   folder; every registry value is under HKCU, and Explorer's are exactly
#   the verb on files and on folders (quill.exe "%1", MultiSelectModel
#   Player) and the .quill files' class; the shortcuts are quill.exe's in
#   Send To and the Start menu; every folder lies under the user's local
#   application data and is removed on uninstall, but the system's Send To
#   and Start menu folders; every component's key path is an HKCU value;
#   the summary information says per user, no elevation; the upgrade codes
#   are the ones fixed for each target; downgrades, and ALLUSERS, are
#   refused; the Apps icon is an icon file, not a program.
# - The same files give the same package: made again by scripts/make-msi.sh,
#   in other folders, at another time, the bytes are the release's (when its
#   package is unsigned).
# - Package codes: each package's is the one its own bytes give
#   (make-msi.sh --package-code); packages that differ in one input each
#   (a day later, a README one byte longer, a lower version) differ in their
#   bytes and in their codes.
# - Under Wine, in a fresh prefix per target (build/msi-test-TARGET, removed
#   afterwards, its own server stopped here): msiexec with ALLUSERS=1 or 2
#   shows the package's message and fails (tests/release/message_boxes.c
#   reads the message box), installing nothing; a package of a lower version
#   made from the same files installs, and the release's replaces it (one
#   product left); the files land in AppData\Local\Programs\quill and nowhere
#   outside the user's profile, and the links of its README.md and docs/
#   lead to its files; the Apps entry's icon is an icon file with the
#   program's icon, its images the installed quillsum.exe's
#   (tests/support/icon.py), and no copy of either program lies anywhere
#   else in the profile; `reg query` reads back both verbs and the .quill
#   association, all starting the installed quill.exe, and finds no verb on
#   drives; the Send To and Start menu shortcuts are there. Each entry,
#   started as Explorer starts it (tests/release/run_verb.c) on the files of
#   the names table (spaces, letters outside the code page), opens quill.exe
#   with the command the entry names: the verb on files, once per file, all
#   at once, gives one window with each file's row and fingerprint; the verb
#   on their folder the same rows under the folder's name; Send To, with all
#   of them on one command line, the same; the Start menu an empty window;
#   a .quill list of them a check window where each is OK. The windows are
#   read through their list views by window_probe.exe (built with the
#   target's tests), then closed, and each program ends with status 0. The
#   lower version, and in the 64-bit prefix the other target's package of
#   the same version, are refused; removed by its uninstall entry's command
#   (as Settings > Apps removes it), it leaves no file, folder, verb,
#   association, shortcut, uninstall entry or Apps icon. In the 64-bit
#   prefix, the package also replaces the other target's of a lower version,
#   and msiexec /x removes it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
root=$PWD
# shellcheck source=scripts/release-contents.sh
source "$root/scripts/release-contents.sh"
version=$quill_version
dist=$(cd "${1:-dist}" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/quill-msi-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
export TZ=UTC

# shellcheck source=tests/support/checks.sh
source "$root/tests/support/checks.sh"
# shellcheck source=tests/support/links.sh
source "$root/tests/support/links.sh"

# msiexec's message boxes and quill.exe's windows are shown on an X display
# (scripts/test.sh gives the test run one).
if [ -z "${DISPLAY:-}" ]; then
    echo "msi_install_test: no X display (DISPLAY): start one first, as scripts/test.sh does" >&2
    exit 1
fi

# The upgrade codes are how a later release finds an installed one: they
# never change.
declare -A upgrade_code=([win32]='{1AFF4F22-DEE8-4A93-84DB-68763A8E98DE}'
    [win64]='{290A09D0-1FB2-4E3F-9B87-D8A3F7626FD2}')
other_target() { if [ "$1" = win32 ]; then echo win64; else echo win32; fi; }

mapfile -t msi_files < <(printf '%s\n' "${quill_msi_files[@]}" | LC_ALL=C sort)
# Below this version, for the upgrade.
lower_version=0.0.1
if [ "$(printf '%s\n' "$lower_version" "$version" | sort -V | head -n1)" != "$lower_version" ] ||
    [ "$version" = "$lower_version" ]; then
    echo "msi_install_test: $version is not above $lower_version" >&2
    exit 1
fi

# table <msi> <table>: its rows, tab-separated, without msiinfo's three
# header lines.
table() { msiinfo export "$1" "$2" | tail -n +4 | tr -d '\r'; }

# shellcheck source=tests/support/vectors.sh
source "$root/tests/support/vectors.sh"
names=$work/names.tsv
write_names_table "$names" || exit 1

check_tables() { # check_tables <target> <msi> <unzipped folder>
    local target=$1 msi=$2 files=$3 name=${2##*/}
    local template=Intel
    [ "$target" = win32 ] || template=x64
    local summary word_count
    summary=$(msiinfo suminfo "$msi")
    expect "$name: template" "$template;1033" "$(sed -n 's/^Template: //p' <<<"$summary")"
    # msiinfo names the word count "Source": 2 is compressed, 8 is
    # "elevation not required".
    word_count=$(sed -n 's/^Source: \([0-9]*\).*/\1/p' <<<"$summary")
    if [ -n "$word_count" ] && ((word_count & 8)) && ((word_count & 2)); then
        ok "$name: summary information: compressed, no elevation required ($word_count)"
    else
        fail "$name: summary information's word count '$word_count' lacks 'no elevation' or 'compressed'"
    fi

    local properties
    properties=$(table "$msi" Property)
    property() { awk -F'\t' -v p="$1" '$1 == p { print $2 }' <<<"$properties"; }
    expect "$name: product, version, publisher, upgrade code" \
        "quill $version The quill developers ${upgrade_code[$target]}" \
        "$(property ProductName) $(property ProductVersion) $(property Manufacturer) $(property UpgradeCode)"
    # ALLUSERS unset is a per-user install.
    expect "$name: no ALLUSERS, an icon for Apps" "|quill.ico" "$(property ALLUSERS)|$(property ARPPRODUCTICON)"
    # Windows Installer writes each icon into the user's profile: an icon
    # file, not a copy of the program.
    # (msiinfo export writes a binary column's streams into a folder of the
    # table's name.)
    expect "$name: its one icon, an icon file" "quill.ico" "$(cd "$work" && table "$msi" Icon | cut -f1)"

    # The File table names each file without its folder.
    expect "$name: its files" "$(printf '%s\n' "${msi_files[@]##*/}" | LC_ALL=C sort)" \
        "$(table "$msi" File | cut -f3 | LC_ALL=C sort)"
    rm -rf "$work/extracted"
    mkdir "$work/extracted"
    msiextract -C "$work/extracted" "$msi" >/dev/null
    local file bad=0 folder
    folder=$(find "$work/extracted" -name quillsum.exe -printf '%h')
    expect "$name: the files it unpacks, by path" "$(printf '%s\n' "${msi_files[@]}")" \
        "$(find "$folder" -type f -printf '%P\n' | LC_ALL=C sort)"
    for file in "${msi_files[@]}"; do
        cmp -s "$folder/$file" "$files/$file" || { fail "$name: $file differs from the zip's"; bad=1; }
    done
    [ $bad = 1 ] || ok "$name: its files are the zip's"

    # Every registry value under HKCU (root 1), and Explorer's exactly: the
    # verb on files and on folders, the .quill files' class.
    local registry
    registry=$(table "$msi" Registry)
    expect "$name: every registry value is under HKCU" "1" "$(cut -f2 <<<"$registry" | sort -u)"
    expect "$name: the Explorer verbs' and the .quill files' values" \
        "$(printf '%s\t%s\t%s\n' \
            'Software\Classes\*\shell\quill' '' 'Fingerprint with quill' \
            'Software\Classes\*\shell\quill' Icon '[#quill.exe]' \
            'Software\Classes\*\shell\quill' MultiSelectModel Player \
            'Software\Classes\*\shell\quill\command' '' '"[#quill.exe]" "%1"' \
            'Software\Classes\Directory\shell\quill' '' 'Fingerprint with quill' \
            'Software\Classes\Directory\shell\quill' Icon '[#quill.exe]' \
            'Software\Classes\Directory\shell\quill' MultiSelectModel Player \
            'Software\Classes\Directory\shell\quill\command' '' '"[#quill.exe]" "%1"' \
            'Software\Classes\.quill' '' quill.list \
            'Software\Classes\quill.list' '' 'quill fingerprint list' \
            'Software\Classes\quill.list\DefaultIcon' '' '[#quill.exe],0' \
            'Software\Classes\quill.list\shell\open\command' '' '"[#quill.exe]" "%1"' |
            LC_ALL=C sort)" \
        "$(grep -F 'Software\Classes\' <<<"$registry" | cut -f3-5 | LC_ALL=C sort)"
    # The shortcuts: folder, name, target.
    expect "$name: shortcuts to quill.exe in Send To and in the Start menu" \
        "$(printf '%s\tquill\t[#quill.exe]\n' ProgramMenuFolder SendToFolder)" \
        "$(table "$msi" Shortcut | awk -F'\t' -v OFS='\t' '{ print $2, $3, $5 }' | LC_ALL=C sort)"

    # Every folder lies under LocalAppDataFolder; each one below it is
    # removed on uninstall (RemoveFile with no file name, mode 2 or 3). The
    # user's Send To and Start menu folders hold the shortcuts alone: they
    # are the system's, and stay.
    local directories removals dir parent bad=0
    directories=$(table "$msi" Directory)
    removals=$(table "$msi" RemoveFile | awk -F'\t' '$3 == "" && ($5 == 2 || $5 == 3) { print $4 }')
    expect "$name: the system's folders it names" "LocalAppDataFolder ProgramMenuFolder SendToFolder" \
        "$(awk -F'\t' '$2 == "TARGETDIR" { print $1 }' <<<"$directories" | LC_ALL=C sort | xargs)"
    while IFS=$'\t' read -r dir parent _; do
        case $dir in TARGETDIR | LocalAppDataFolder | SendToFolder | ProgramMenuFolder) continue ;; esac
        local ancestor=$parent
        while [ -n "$ancestor" ] && [ "$ancestor" != LocalAppDataFolder ]; do
            ancestor=$(awk -F'\t' -v d="$ancestor" '$1 == d { print $2 }' <<<"$directories")
        done
        [ "$ancestor" = LocalAppDataFolder ] || { fail "$name: folder $dir is outside LocalAppDataFolder"; bad=1; }
        grep -qx "$dir" <<<"$removals" || { fail "$name: folder $dir is not removed on uninstall"; bad=1; }
    done <<<"$directories"
    [ $bad = 1 ] || ok "$name: every folder is under LocalAppDataFolder and removed on uninstall"

    # Each component's key path is one of its HKCU values (attribute 4:
    # the key path is a registry value).
    local component key attributes
    bad=0
    # (`read` runs tabs together: the empty condition is left out first.)
    while IFS=$'\t' read -r component attributes key; do
        if ! ((attributes & 4)) || [ "$(awk -F'\t' -v k="$key" -v c="$component" \
            '$1 == k && $6 == c { print $2 }' <<<"$registry")" != 1 ]; then
            fail "$name: component $component's key path '$key' is not one of its HKCU values"
            bad=1
        fi
    done < <(table "$msi" Component | awk -F'\t' -v OFS='\t' '{ print $1, $4, $6 }')
    [ $bad = 1 ] || ok "$name: every component's key path is an HKCU value"

    # Upgrades: an older version of this target is replaced, a newer one
    # refuses this; the other target's of this version or newer refuses
    # this, an older one is replaced. Rows: code, min, max, attributes.
    local own=${upgrade_code[$target]} other=${upgrade_code[$(other_target "$target")]}
    expect "$name: Upgrade table" \
        "$(printf '%s\n' "$own		$version	1" "$own	$version		2" \
            "$other	0.0.0	$version	256" "$other	$version		258" | LC_ALL=C sort)" \
        "$(table "$msi" Upgrade | cut -f1-3,5 | LC_ALL=C sort)"
    local conditions
    conditions=$(table "$msi" LaunchCondition)
    if grep -q '^NOT WIX_DOWNGRADE_DETECTED	A newer version of quill is already installed\.' <<<"$conditions" &&
        grep -q '^NOT OTHER_TARGET_NOT_OLDER	quill .* is already installed as the' <<<"$conditions" &&
        grep -q '^NOT ALLUSERS	This quill installer is for the current user only.*without ALLUSERS\.$' <<<"$conditions"; then
        ok "$name: a downgrade, the other target's package of this version or newer, and ALLUSERS are refused with a message"
    else
        fail "$name: launch conditions: $conditions"
    fi
}

# package_epoch <msi>: the time the package was made at, as its summary
# information has it.
package_epoch() { date -d "$(msiinfo suminfo "$1" | sed -n 's/^Created: //p')" +%s; }
package_code() { msiinfo suminfo "$1" | sed -n 's/^Revision number (UUID): //p'; }
is_signed() { # is_signed <file>: whether it carries an Authenticode signature
    # osslsigncode writes no file over an existing one.
    rm -f "$work/signature"
    osslsigncode extract-signature -in "$1" -out "$work/signature" >/dev/null 2>&1
}

check_reproducible() { # check_reproducible <target> <msi> <unzipped folder>
    local target=$1 msi=$2 files=$3 name=${2##*/} epoch
    epoch=$(package_epoch "$msi")
    cp -a "$files" "$work/other folder"
    SOURCE_DATE_EPOCH=$epoch bash scripts/make-msi.sh "$target" "$version" "$files" "$work/first.msi"
    sleep 1
    SOURCE_DATE_EPOCH=$epoch bash scripts/make-msi.sh "$target" "$version" "$work/other folder" "$work/second.msi"
    rm -rf "$work/other folder"
    if cmp -s "$work/first.msi" "$work/second.msi"; then
        ok "$name: made twice, from two folders, a second apart: the same bytes"
    else
        fail "$name: two packages of the same files differ"
    fi
    if is_signed "$msi"; then
        ok "$name: signed, so not compared with a package made here"
    elif cmp -s "$work/first.msi" "$msi"; then
        ok "$name: the release's bytes"
    else
        fail "$name: the package made again from the zip's files differs from the release's"
    fi
    rm -f "$work/first.msi" "$work/second.msi"
}

# check_package_codes <target> <msi> <unzipped folder> <lower version's msi>:
# Windows Installer takes packages with one package code for the same bytes.
check_package_codes() {
    local target=$1 msi=$2 files=$3 lower=$4 name=${2##*/} epoch
    epoch=$(package_epoch "$msi")
    # Packages that differ from the release's in one input each: the time
    # (whose package code the contents alone would not change), one byte of
    # a file, the version (the lower version's package).
    SOURCE_DATE_EPOCH=$((epoch + 86400)) bash scripts/make-msi.sh "$target" "$version" "$files" \
        "$work/a day later.msi"
    cp -a "$files" "$work/one byte more"
    printf . >>"$work/one byte more/README.md"
    SOURCE_DATE_EPOCH=$epoch bash scripts/make-msi.sh "$target" "$version" "$work/one byte more" \
        "$work/one byte more.msi"
    rm -rf "$work/one byte more"
    local packages=("$msi" "$work/a day later.msi" "$work/one byte more.msi" "$lower")
    local package bytes=() codes=() derived_from bad=0
    for package in "${packages[@]}"; do
        bytes+=("$(sha256sum <"$package")")
        codes+=("$(package_code "$package")")
        # A signature lies outside the bytes the code is derived from.
        derived_from=$package
        if is_signed "$package"; then
            osslsigncode remove-signature -in "$package" -out "$work/unsigned.msi" >/dev/null
            derived_from=$work/unsigned.msi
        fi
        [ "$(bash scripts/make-msi.sh --package-code "$derived_from")" = "${codes[-1]}" ] ||
            { fail "${package##*/}: package code ${codes[-1]} is not the one its bytes give"; bad=1; }
        rm -f "$work/unsigned.msi"
    done
    [ $bad = 1 ] || ok "$name: each package's code is the one its own bytes give (${#packages[@]} packages)"
    expect "$name: the release's, one a day later, one with a README one byte longer and version $lower_version: different bytes, different package codes" \
        "${#packages[@]} ${#packages[@]}" \
        "$(printf '%s\n' "${bytes[@]}" | sort -u | wc -l) $(printf '%s\n' "${codes[@]}" | sort -u | wc -l)"
    rm -f "$work/a day later.msi" "$work/one byte more.msi"
}

# Everything below runs in the target's own subshell, with its prefix.
wine_() { "$QUILL_WINE" "$@"; }
# msiexec_ </i|/x> <msi>: msiexec with no UI; its status (1603 shows as 67).
msiexec_() { wine_ msiexec "$1" "$(wine_ winepath -w "$2" 2>/dev/null)" /qn; }
# reg_value <key> <value name, or "" for the default value>
reg_value() {
    local selector=(/v "$2")
    [ -n "$2" ] || selector=(/ve)
    wine_ reg query "$1" "${selector[@]}" 2>/dev/null | tr -d '\r' |
        sed -n 's/^    .*    REG_[A-Z_]*    //p'
}
key_exists() { wine_ reg query "$1" >/dev/null 2>&1; }
uninstall_keys=('HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
    'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall')
# uninstall_entries <value name>...: those values, space-separated, of each
# uninstall entry named quill, wherever Wine or Windows keeps it.
uninstall_entries() {
    local key
    for key in "${uninstall_keys[@]}"; do
        wine_ reg query "$key" /s 2>/dev/null | tr -d '\r' | awk -v wanted="$*" '
            function flush(  i, line) {
                if (value["DisplayName"] == "quill") {
                    line = value[names[1]]
                    for (i = 2; i <= count; i++) line = line " " value[names[i]]
                    print line
                }
                delete value
            }
            BEGIN { count = split(wanted, names, " ") }
            /^HKEY_/ { flush() }
            /^    [^ ]/ { name = $1; sub(/^    [^ ]+    REG_[A-Z_]+    /, ""); value[name] = $0 }
            END { flush() }'
    done
}
installed_products() { uninstall_entries DisplayVersion Publisher; }

# check_entries <target> <package name> <installed folder> <Send To
# shortcut> <Start menu shortcut>: Explorer's entries at work, in the
# target's prefix: each started as Explorer starts it (run_verb.exe) on the
# files of the names table, in a folder whose name has a space; quill.exe's
# window read through its list view by the window driver, then closed.
check_entries() {
    local target=$1 name=$2 folder=$3 send_to=$4 start_menu=$5
    local helper=$work/run_verb-$target.exe compiler=i686-w64-mingw32-gcc-posix
    [ "$target" = win32 ] || compiler=x86_64-w64-mingw32-gcc-posix
    "$compiler" -municode -Wall -Wextra -Werror -O2 tests/release/run_verb.c -lole32 -luuid -o "$helper"
    local case_dir="$work/$target files" case_dir_w case_name count
    mkdir -p "$case_dir"
    write_case_files "$case_dir" "$names"
    case_dir_w=$(wine_ winepath -w "$case_dir" 2>/dev/null)
    case_dir_w=${case_dir_w%\\}
    count=$(wc -l <"$names")
    local program="\"$folder\\quill.exe\""

    # quill.exe's windows, read through their list views by the window
    # driver's program, built with the target's tests.
    local probe=$root/build/$target/tests/window/window_probe.exe
    [ -f "$probe" ] || { fail "$name: no $probe: build the $target preset first"; return; }
    # window_rows <list|check> <rows>: once the window shows that many
    # settled rows, the cells compared here: a list window's name,
    # fingerprint and folder, a check window's name, result and fingerprint.
    window_rows() {
        local shown
        shown=$("$QUILL_WINE" "$probe" settle "$2" "$1" </dev/null | tr -d '\r') || return
        # The last line is the window's place on the screen.
        sed '$d' <<<"$shown" | awk -F' [|] ' -v OFS=' | ' -v kind="$1" '
            kind == "list" { print $1, $3, $5 } kind == "check" { print $2, $3, $4 }'
    }
    window_top() { "$QUILL_WINE" "$probe" top "$1" </dev/null | tr -d '\r'; }
    close_window() { "$QUILL_WINE" "$probe" close "$1" </dev/null; }

    # list_cells <name prefix>: the list window's cells for the names
    # table's files, as window_rows gives them, sorted.
    list_cells() {
        local case_name fingerprint
        while IFS=$us read -r case_name _ fingerprint; do
            printf '%s | %s | %s\n' "$1$case_name" "$fingerprint" "$case_dir_w"
        done <"$names" | LC_ALL=C sort
    }

    # Each entry's run_verb.exe runs in the background while its window is
    # read, its output in entry-N; the window's rows go to rows.
    local entries=()
    start_entry() { # start_entry <run_verb argument>...
        timeout 600 "$QUILL_WINE" "$helper" "$@" >"$work/entry-${#entries[@]}" 2>&1 </dev/null &
        entries+=("$!")
    }
    # finish_entries <what> <list|check> <rows> <expected cells> <expected
    # command lines>: the window settles with those rows (the cells
    # window_rows gives, sorted; not looked for when there are none), is
    # closed, and every run_verb.exe ends with status 0, having started
    # those command lines.
    finish_entries() {
        local what=$1 class=$2 rows=$3 cells=$4 lines=$5 status=0 started=() pid i
        if [ "$rows" -gt 0 ]; then
            window_rows "$class" "$rows" >"$work/rows" || true
            expect "$name: $what: the window's rows" "$cells" "$(LC_ALL=C sort "$work/rows")"
        fi
        if ! close_window "$class"; then
            fail "$name: $what: the window did not close"
            kill "${entries[@]}" 2>/dev/null || true
        fi
        for pid in "${entries[@]}"; do
            wait "$pid" || status=$?
        done
        for ((i = 0; i < ${#entries[@]}; i++)); do
            started+=("$(head -n1 "$work/entry-$i" | tr -d '\r')")
        done
        expect "$name: $what: the command lines started, each program's status" \
            "$lines|0" "$(printf '%s\n' "${started[@]}" | LC_ALL=C sort)|$status"
        entries=()
    }

    # The verb on files: Explorer starts it once per selected file, all
    # nearly at once; one window takes them all.
    local lines=()
    while IFS=$us read -r case_name _; do
        start_entry verb 'Software\Classes\*\shell\quill\command' "$case_dir_w\\$case_name"
        lines+=("$program \"$case_dir_w\\$case_name\"")
    done <"$names"
    finish_entries "the verb on $count files" list "$count" "$(list_cells "")" \
        "$(printf '%s\n' "${lines[@]}" | LC_ALL=C sort)"

    # The verb on a folder: a row for each file under it.
    start_entry verb 'Software\Classes\Directory\shell\quill\command' "$case_dir_w"
    finish_entries "the verb on a folder" list "$count" "$(list_cells "${case_dir##*/}\\")" \
        "$program \"$case_dir_w\""

    # Send To: the whole selection on one command line.
    local paths=()
    while IFS=$us read -r case_name _; do paths+=("$case_dir_w\\$case_name"); done <"$names"
    start_entry shortcut "$send_to" "${paths[@]}"
    finish_entries "Send To with $count files" list "$count" "$(list_cells "")" \
        "$program$(printf ' "%s"' "${paths[@]}")"

    # The Start menu: an empty window that asks for files.
    start_entry shortcut "$start_menu"
    expect "$name: the Start menu: an empty window's top line" \
        "Drop files or folders here, or choose Add files." "$(window_top list)"
    finish_entries "the Start menu" list 0 "" "$program"

    # A .quill list in the Copy format, opened as Explorer opens it: a
    # check window, every file OK.
    awk -F"$us" '{ printf "%s *%s\r\n", $3, $1 }' "$names" >"$case_dir/fingerprints.quill"
    start_entry verb 'Software\Classes\quill.list\shell\open\command' "$case_dir_w\\fingerprints.quill"
    finish_entries "a .quill list" check "$count" \
        "$(awk -F"$us" '{ print $1 " | OK | " $3 }' "$names" | LC_ALL=C sort)" \
        "$program \"$case_dir_w\\fingerprints.quill\""
    rm -rf "$case_dir"
}

run_in_wine() { # run_in_wine <target> <msi> <unzipped folder>
    local target=$1 msi=$2 files=$3 name=${2##*/} lower=$work/quill-$lower_version-$1.msi
    local prefix=$root/build/msi-test-$target
    rm -rf "$prefix"
    mkdir -p "$prefix"
    # shellcheck source=scripts/wine-env.sh
    QUILL_WINEPREFIX=$prefix QUILL_WINEPREFIX64=$prefix source scripts/wine-env.sh "$target"
    # shellcheck disable=SC2064 # the prefix is fixed now
    trap "wineserver -k 2>/dev/null || true; rm -rf '$prefix' '$prefix.boot.log'" EXIT
    # The prefix's desktop, and with it every window below (msiexec's
    # message boxes, quill.exe's), is on the X display the test was given.
    quill_wine_boot
    wineserver -p 2>/dev/null || true

    local appdata folder unix_folder programs_before status profile
    appdata=$(wine_ cmd /c 'echo %LOCALAPPDATA%' 2>/dev/null | tr -d '\r')
    profile=$(wine_ winepath -u "$(wine_ cmd /c 'echo %USERPROFILE%' 2>/dev/null | tr -d '\r')" 2>/dev/null)
    # winepath answers through dosdevices/c:, find walks drive_c.
    profile=$(realpath "$profile")
    # outside_profile: every file of the prefix's C: drive outside the
    # user's profile.
    outside_profile() {
        find "$WINEPREFIX/drive_c" -path "$profile" -prune -o -type f -printf '%P\n' | LC_ALL=C sort
    }
    outside_profile >"$work/outside-before"
    folder="$appdata\\Programs\\quill"
    unix_folder=$(wine_ winepath -u "$folder" 2>/dev/null)
    unix_folder=${unix_folder%/}
    programs_before=no
    [ ! -d "${unix_folder%/*}" ] || programs_before=yes
    local classes='HKCU\Software\Classes' icon_file=
    local verb="$classes\\*\\shell\\quill" folder_verb="$classes\\Directory\\shell\\quill"
    local list_class="$classes\\quill.list"
    # The user's Send To and Start menu folders, as the shell has them.
    local shell_folders='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders'
    local send_to start_menu
    send_to="$(reg_value "$shell_folders" SendTo)\\quill.lnk"
    start_menu="$(reg_value "$shell_folders" Programs)\\quill.lnk"
    local unix_send_to unix_start_menu
    unix_send_to=$(wine_ winepath -u "$send_to" 2>/dev/null)
    unix_start_menu=$(wine_ winepath -u "$start_menu" 2>/dev/null)
    # leftovers: what an install has left in the prefix.
    leftovers() {
        local left=()
        [ ! -e "$unix_folder" ] || left+=("the folder $folder")
        [ $programs_before = yes ] || [ ! -e "${unix_folder%/*}" ] || left+=("the Programs folder it made")
        ! key_exists "$verb" || left+=("the verb on files")
        ! key_exists "$folder_verb" || left+=("the verb on folders")
        ! key_exists "$classes\\.quill" || left+=(".quill")
        ! key_exists "$list_class" || left+=("the .quill files' class")
        [ ! -e "$unix_send_to" ] || left+=("the Send To shortcut")
        [ ! -e "$unix_start_menu" ] || left+=("the Start menu shortcut")
        ! key_exists 'HKCU\Software\quill' || left+=('HKCU\Software\quill')
        [ -z "$(installed_products)" ] || left+=("an uninstall entry")
        wine_ reg query 'HKCU\Software\Microsoft\Installer\Products' /s 2>/dev/null | tr -d '\r' |
            awk '$1 == "ProductName" && $3 == "quill" { found = 1 } END { exit !found }' &&
            left+=("the product's registration")
        [ -z "$icon_file" ] || [ ! -e "$icon_file" ] || left+=("the Apps icon")
        echo "${left[*]}"
    }
    local compiler=i686-w64-mingw32-gcc-posix
    [ "$target" = win32 ] || compiler=x86_64-w64-mingw32-gcc-posix

    # ALLUSERS would make the package a per-machine one: refused with the
    # package's message, which Wine's msiexec shows in a message box only
    # (so not with /qn).
    local boxes=$work/message_boxes-$target.exe refusal output value
    "$compiler" -municode -Wall -Wextra -Werror -O2 tests/release/message_boxes.c -o "$boxes"
    refusal=$(table "$msi" LaunchCondition | awk -F'\t' '$1 == "NOT ALLUSERS" { print $2 }')
    for value in 1 2; do
        output=$(wine_ "$boxes" msiexec /i "$(wine_ winepath -w "$msi" 2>/dev/null)" "ALLUSERS=$value" /qb \
            </dev/null | tr -d '\r')
        # Each box's line without its title, which is Wine's.
        expect "$name: msiexec /i ... ALLUSERS=$value shows the package's message and fails" \
            "$(printf '%s\n' "$refusal" 'status 1603')" "$(sed '/^status /!s/^[^:]*: //' <<<"$output")"
    done
    expect "$name: refused, it installed nothing" "" "$(leftovers)"
    expect "$name: refused, it wrote nothing outside the user's profile" "" \
        "$(outside_profile | LC_ALL=C comm -3 "$work/outside-before" -)"

    status=0
    msiexec_ /i "$lower" || status=$?
    expect "$target: the $lower_version package installs" "0 $lower_version The quill developers" \
        "$status $(installed_products)"
    status=0
    msiexec_ /i "$msi" || status=$?
    expect "$name: installs over $lower_version, which it replaces: one product left" \
        "0 $version The quill developers" "$status $(installed_products)"

    expect "$name: the files in $folder" "$(printf '%s\n' "${msi_files[@]}")" \
        "$(find "$unix_folder" -type f -printf '%P\n' 2>/dev/null | LC_ALL=C sort)"
    local file bad=0
    for file in "${msi_files[@]}"; do
        cmp -s "$unix_folder/$file" "$files/$file" || { fail "$name: installed $file is not the zip's"; bad=1; }
    done
    [ $bad = 1 ] || ok "$name: the installed files are the zip's, the upgrade's and not the $lower_version package's"
    expect "$name: every link of the installed README.md and docs/ leads to a file in $folder" "" \
        "$(broken_links "$unix_folder")"
    # Windows Installer keeps a copy of each package it installs in
    # C:\windows\Installer; nothing else may appear outside the profile.
    expect "$name: no file outside the user's profile but the installer's own copy of the package" "" \
        "$(outside_profile | LC_ALL=C comm -13 "$work/outside-before" - | grep -v '^windows/Installer/[^/]*\.msi$')"

    # Read back as Explorer reads them: both verbs start quill.exe with the
    # item's path, and so does opening a .quill file.
    local command="\"$folder\\quill.exe\" \"%1\"" key
    for key in "$verb" "$folder_verb"; do
        expect "$name: ${key#"$classes\\"}: label, icon, selection model, command (reg query)" \
            "Fingerprint with quill|$folder\\quill.exe|Player|$command" \
            "$(reg_value "$key" "")|$(reg_value "$key" Icon)|$(reg_value "$key" MultiSelectModel)|$(
                reg_value "$key\\command" "")"
    done
    expect "$name: .quill files: their class, its name, icon and command (reg query)" \
        "quill.list|quill fingerprint list|$folder\\quill.exe,0|$command" \
        "$(reg_value "$classes\\.quill" "")|$(reg_value "$list_class" "")|$(
            reg_value "$list_class\\DefaultIcon" "")|$(reg_value "$list_class\\shell\\open\\command" "")"
    # Drives are Drive; Folder and AllFilesystemObjects take them in too.
    bad=0
    for key in Drive Folder AllFilesystemObjects; do
        if key_exists "$classes\\$key\\shell\\quill" || key_exists "HKCR\\$key\\shell\\quill"; then
            fail "$name: a verb on $key"
            bad=1
        fi
    done
    [ $bad = 1 ] || ok "$name: no verb on drives"
    if [ -f "$unix_send_to" ] && [ -f "$unix_start_menu" ]; then
        ok "$name: shortcuts $send_to and $start_menu"
    else
        fail "$name: no shortcut $send_to or $start_menu"
    fi
    local products
    products=$(wine_ reg query 'HKCU\Software\Microsoft\Installer\Products' /s 2>/dev/null | tr -d '\r')
    local icon
    icon=$(awk '$1 == "ProductIcon" { print substr($0, index($0, "REG_SZ") + 10) }' <<<"$products")
    icon_file=$(wine_ winepath -u "$icon" 2>/dev/null)
    if [[ $icon == *.ico ]] && [ -f "$icon_file" ] && PYTHONPATH=tests/support /usr/bin/python3 \
        tests/support/icon.py "$icon_file" "$unix_folder/quillsum.exe" >/dev/null; then
        ok "$name: Apps shows the program's icon, from an icon file ($icon)"
    else
        fail "$name: no icon file for Apps, or one without the program's icon (${icon:-none})"
    fi
    # Each program lies in the profile once, where it is installed.
    for file in quill.exe quillsum.exe; do
        expect "$name: no copy of $file in the profile but the installed one" \
            "$(realpath "$unix_folder/$file")" \
            "$(find "$profile" -type f -size "$(stat -c %s "$files/$file")c" \
                -exec cmp -s {} "$files/$file" \; -print)"
    done

    check_entries "$target" "$name" "$folder" "$send_to" "$start_menu"

    status=0
    msiexec_ /i "$lower" || status=$?
    if [ $status != 0 ] && [ "$(installed_products)" = "$version The quill developers" ] &&
        cmp -s "$unix_folder/quillsum.exe" "$files/quillsum.exe"; then
        ok "$name: the $lower_version package is refused (status $status); $version stays"
    else
        fail "$name: the $lower_version package, status $status, left: $(installed_products)"
    fi
    local other_msi
    other_msi=$dist/quill-$version-$(other_target "$target").msi
    if [ "$target" = win64 ] && [ -f "$other_msi" ]; then
        status=0
        msiexec_ /i "$other_msi" || status=$?
        if [ $status != 0 ] && [ "$(installed_products)" = "$version The quill developers" ]; then
            ok "$name: the win32 package of the same version is refused (status $status)"
        else
            fail "$name: the win32 package over it: status $status, installed: $(installed_products)"
        fi
    fi

    # Removed as Settings > Apps removes it: its uninstall entry's command.
    local uninstall
    uninstall=$(uninstall_entries UninstallString)
    status=0
    # shellcheck disable=SC2086 # the command is program and arguments
    wine_ $uninstall /qn || status=$?
    expect "$name: its uninstall entry's command ($uninstall /qn)" 0 "$status"
    if [ "$target" = win64 ] && [ -f "$work/quill-$lower_version-win32.msi" ]; then
        status=0
        msiexec_ /i "$work/quill-$lower_version-win32.msi" || status=$?
        msiexec_ /i "$msi" || status=$((status + $?))
        expect "$name: replaces the win32 package of version $lower_version: one product left" \
            "0 $version The quill developers" "$status $(installed_products)"
        status=0
        msiexec_ /x "$msi" || status=$?
        expect "$name: msiexec /x, again" 0 "$status"
    fi
    expect "$name: uninstalled, nothing left" "" "$(leftovers)"
}

targets=(win32)
if cmake --list-presets | grep -q '"win64"'; then targets+=(win64); fi
present=()
for target in "${targets[@]}"; do
    msi=$dist/quill-$version-$target.msi zip=$dist/quill-$version-$target.zip
    [ -f "$msi" ] || { fail "${msi##*/} is missing"; continue; }
    present+=("$target")
    unzip -q "$zip" -d "$work/$target"
    files=$work/$target/quill-$version-$target
    check_tables "$target" "$msi" "$files"
    check_reproducible "$target" "$msi" "$files"
    # The lower version's README differs, so that the upgrade's own files
    # can be told from it.
    cp -a "$files" "$work/lower-$target"
    printf '\nThe package of version %s.\n' "$lower_version" >>"$work/lower-$target/README.md"
    bash scripts/make-msi.sh "$target" "$lower_version" "$work/lower-$target" \
        "$work/quill-$lower_version-$target.msi"
    check_package_codes "$target" "$msi" "$files" "$work/quill-$lower_version-$target.msi"
done
for target in "${present[@]}"; do
    # The subshell keeps the prefix's environment to itself; its failures
    # come back as its status.
    before=$failures
    (
        failures=0
        run_in_wine "$target" "$dist/quill-$version-$target.msi" "$work/$target/quill-$version-$target"
        exit "$failures"
    ) || failures=$((before + $?))
done
echo "msi install test: $failures failures"
exit $((failures > 0))
