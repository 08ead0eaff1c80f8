# shellcheck shell=bash
# Sourced by the test scripts, which run from the repository's root: the
# tables of tests/vectors/ as shell reads them. Fields are read with the unit
# separator (0x1F) between them, not the tab: `read` runs two tabs together,
# which would drop the empty message's empty field.
us=$'\037'
fields() { tr '\t' "$us" <"$1"; }

# write_names_table <file>: "name hex fingerprint" for each row of
# file_names.tsv, the contents those of the chain12.tsv case it names. Fails,
# with a message, when the table comes out shorter than it is.
write_names_table() {
    local name case_name
    while IFS=$us read -r name case_name _; do
        awk -F"$us" -v OFS="$us" -v name="$name" -v c="$case_name" \
            '$1 == c && $4 == "hex" { print name, $3, $5 }' <(fields tests/vectors/chain12.tsv)
    done < <(fields tests/vectors/file_names.tsv | tail -n +2) >"$1"
    [ "$(wc -l <"$1")" -ge 9 ] || { echo "${0##*/}: too few names" >&2; return 1; }
}

# write_case_files <folder> <table>: one file per row of a "name hex ..."
# table, named after it, holding the bytes the hex spells.
write_case_files() {
    local name hex
    while IFS=$us read -r name hex _; do
        # The format is the bytes as \xHH escapes.
        # shellcheck disable=SC2059,SC2001
        printf "$(sed 's/../\\x&/g' <<<"$hex")" >"$1/$name"
    done <"$2"
}
